#include "board/BmpFile.h"

#include <QFile>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr qint64 FileHeaderSize = 14;
constexpr int MaxSide = 32767;  // larger pictures are left to Qt's reader

quint16 Word(const uchar* p)
{
    return static_cast<quint16>(p[0] | p[1] << 8);
}

qint32 Long(const uchar* p)
{
    return static_cast<qint32>(static_cast<quint32>(p[0]) | static_cast<quint32>(p[1]) << 8 |
                               static_cast<quint32>(p[2]) << 16 | static_cast<quint32>(p[3]) << 24);
}

}  // namespace

QImage DecodePlainBmp(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    const qint64 size = bytes.size();
    if (size < FileHeaderSize + 40 || data[0] != 'B' || data[1] != 'M') {
        return QImage();
    }
    const qint64 offBits = static_cast<quint32>(Long(data + 10));
    const uchar* info = data + FileHeaderSize;
    const qint64 infoSize = static_cast<quint32>(Long(info));
    const qint64 width = Long(info + 4);
    const qint64 height = Long(info + 8);
    const int planes = Word(info + 12);
    const int bitCount = Word(info + 14);
    const qint32 compression = Long(info + 16);
    const qint32 xPelsPerMeter = Long(info + 24);
    const qint32 yPelsPerMeter = Long(info + 28);
    const qint64 clrUsed = static_cast<quint32>(Long(info + 32));
    if ((infoSize != 40 && infoSize != 108 && infoSize != 124) ||
        size < FileHeaderSize + infoSize || planes != 1 || compression != 0 ||
        (bitCount != 8 && bitCount != 24) || width < 1 || width > MaxSide || height == 0 ||
        std::llabs(height) > MaxSide || xPelsPerMeter < 0 || yPelsPerMeter < 0) {
        return QImage();
    }
    const qint64 colors = bitCount == 8 ? (clrUsed == 0 ? 256 : clrUsed) : 0;
    if (colors > 256) {
        return QImage();
    }
    const qint64 paletteAt = FileHeaderSize + infoSize;
    const qint64 rows = std::llabs(height);
    // Each row is padded to a multiple of four bytes.
    const qint64 stride = (width * bitCount + 31) / 32 * 4;
    if (offBits < paletteAt + colors * 4 || offBits > size || (size - offBits) / stride < rows) {
        return QImage();
    }
    QRgb palette[256];
    for (qint64 i = 0; i < colors; ++i) {
        const uchar* c = data + paletteAt + i * 4;  // blue, green, red, reserved
        palette[i] = qRgb(c[2], c[1], c[0]);
    }

    QImage image(static_cast<int>(width), static_cast<int>(rows), QImage::Format_RGB32);
    if (image.isNull()) {
        return image;
    }
    const bool bottomUp = height > 0;
    for (qint64 y = 0; y < rows; ++y) {
        const uchar* in = data + offBits + (bottomUp ? rows - 1 - y : y) * stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        if (bitCount == 24) {
            for (qint64 x = 0; x < width; ++x, in += 3) {
                out[x] = qRgb(in[2], in[1], in[0]);
            }
        } else {
            for (qint64 x = 0; x < width; ++x) {
                if (in[x] >= colors) {
                    return QImage();  // an index beyond the palette: Qt's reader decides
                }
                out[x] = palette[in[x]];
            }
        }
    }
    if (xPelsPerMeter > 0) {
        image.setDotsPerMeterX(xPelsPerMeter);
    }
    if (yPelsPerMeter > 0) {
        image.setDotsPerMeterY(yPelsPerMeter);
    }
    return image;
}

QImage ReadPlainBmp(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() < FileHeaderSize) {
        return QImage();
    }
    const qint64 size = file.size();
    if (const uchar* mapped = file.map(0, size)) {
        const QImage image = DecodePlainBmp(QByteArrayView(mapped, size));
        file.unmap(const_cast<uchar*>(mapped));
        return image;
    }
    return DecodePlainBmp(file.readAll());
}
