#pragma once
// The plain Windows bitmaps of the board pictures, decoded a scan line at a time straight
// from the file's bytes. Qt's own image reader gives the same pixels, but asking it to
// read a file first loads and queries every image format plugin and decodes pixel by
// pixel through a device; the board picture alone is read at every start.

#include <QByteArrayView>
#include <QImage>
#include <QString>

// The picture in bytes when they are an uncompressed bitmap of 8 bits per pixel with a
// palette (every index in it) or of 24 bits per pixel, stored bottom-up or top-down, with
// a header of 40, 108 or 124 bytes: Format_RGB32, opaque, with the file's resolution.
// A null image for any other content (other depths, compression, a short or damaged
// file); the caller then hands the file to Qt's reader.
QImage DecodePlainBmp(QByteArrayView bytes);

// DecodePlainBmp of the file's bytes (mapped, not copied); null when it cannot be opened.
QImage ReadPlainBmp(const QString& fileName);
