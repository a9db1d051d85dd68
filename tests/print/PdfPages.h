#pragma once
// The number of pages of a PDF, counted from its page objects; -1 when it is no PDF.

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>

inline int PdfPageCount(const QByteArray& pdf)
{
    if (!pdf.startsWith("%PDF")) {
        return -1;
    }
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    int count = 0;
    auto it = page.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

inline int PdfFilePageCount(const QString& fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? PdfPageCount(f.readAll()) : -1;
}
