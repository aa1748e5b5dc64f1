/*
 * Keeps the client's name, description and first picture in one process-wide record that the
 * setters write and the getters copy out. When no picture was set, one is painted from the current
 * name and description.
 */
#include "UISettings.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace {
struct TSettings {
    QString AppName;
    QString AppDesc;
    QPixmap FirstChildImage;
};
TSettings& Settings()
{
    // Built on the first call, not at program start, because a QPixmap needs the GUI application
    // to exist first.
    static TSettings settings;
    return settings;
}
} // namespace

void TIUISettings::SetAppName(const QString& name)
{
    Settings().AppName = name;
}

void TIUISettings::SetAppDesc(const QString& description)
{
    Settings().AppDesc = description;
}

QString TIUISettings::GetAppName()
{
    return Settings().AppName;
}

QString TIUISettings::GetAppDesc()
{
    return Settings().AppDesc;
}

void TIUISettings::Set1stChildImage(const QPixmap& picture)
{
    Settings().FirstChildImage = picture;
}

QPixmap TIUISettings::Get1stChildImage()
{
    // A drawn picture is not stored, so a later call shows a name or description changed in
    // between.
    if (!Settings().FirstChildImage.isNull())
        return Settings().FirstChildImage;
    QPixmap picture(520, 300);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 520, 300);
    gradient.setColorAt(0, QColor(0x1F, 0x4E, 0x79));
    gradient.setColorAt(1, QColor(0x5B, 0x9B, 0xD5));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(40);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(24, 150, 480, 56), Qt::AlignLeft | Qt::AlignVCenter, GetAppName());
    font.setPixelSize(20);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRect(24, 206, 480, 32), Qt::AlignLeft | Qt::AlignVCenter, GetAppDesc());
    return picture;
}

QColor TIUISettingsDF::GetNormalFontColor()
{
    return QColor(0x1F, 0x4E, 0x79);
}
