#pragma once
// Small datasets for the control tests: a plain item model whose header
// texts are the field names.
#include <QApplication>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTest>
#include <QStringList>
#include <memory>
#include <vector>

// A model with the given fields and rows of texts.
inline std::unique_ptr<QStandardItemModel> MakeRows(const QStringList& fields, const std::vector<QStringList>& rows)
{
    auto model = std::make_unique<QStandardItemModel>(int(rows.size()), int(fields.size()));
    model->setHorizontalHeaderLabels(fields);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(fields.size()) && c < rows[size_t(r)].size(); ++c)
            model->setItem(r, c, new QStandardItem(rows[size_t(r)][c]));
    return model;
}

// Types a text into a widget; letters beyond ASCII (č, š, ž) travel as the
// key event's text, as a keyboard layout delivers them.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, char(c.unicode()));
        } else {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
            QApplication::sendEvent(widget, &release);
        }
    }
}
