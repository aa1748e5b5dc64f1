#pragma once
// What the client shows of itself: its name and description on the login
// dialog, the picture of the first child window and the normal font colour.
#include <QColor>
#include <QPixmap>
#include <QString>

class TIUISettings {
public:
    static void SetAppName(const QString& name);
    static void SetAppDesc(const QString& description);
    static QString GetAppName();
    static QString GetAppDesc();
    // The picture of the first child window: the one set, else one drawn from
    // the application's name and description.
    static void Set1stChildImage(const QPixmap& picture);
    static QPixmap Get1stChildImage();
};

// Default font settings of the client's windows.
class TIUISettingsDF {
public:
    static QColor GetNormalFontColor();
};
