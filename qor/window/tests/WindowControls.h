#pragma once
// The window's controls by their objectName, wherever the part that owns
// them put them.
#include <QObject>
#include <QString>
#include <gtest/gtest.h>

template <class T> T* Control(const QObject& window, const char* name)
{
    T* control = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

template <class T> T* Control(const QObject* window, const char* name)
{
    return Control<T>(*window, name);
}
