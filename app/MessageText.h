#pragma once
// The messages of the code below the windows (TMessage) in the user's language: the English
// text is looked up in the translation (context "Messages", where lupdate files the texts
// marked with VRK_MESSAGE), then its places are filled. A text without a translation, such
// as a system's reason, stays as it is.

#include <QCoreApplication>
#include <QString>

#include "app/QtPaths.h"
#include "base/Message.h"

inline QString MessageText(const TMessage& message)
{
    const QString text = QCoreApplication::translate("Messages", message.Text.c_str());
    return Utf8(TMessage::FillPlaces(text.toStdString(), message.Args));
}
