#pragma once
// File names and UTF-8 texts between the core (bytes in std::string) and Qt (QString). The
// record's own texts are CP932 and go through the one converter instead.

#include <QFile>
#include <QString>
#include <string>

// The path as the file system takes it.
inline std::string LocalPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// A path of the file system as the user reads it.
inline QString DisplayPath(const std::string& path)
{
    return QFile::decodeName(path.c_str());
}

// A UTF-8 text of the core (the library's index, messages) as Qt's text.
inline QString Utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
