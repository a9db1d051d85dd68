// The plain bitmap decoder of the board pictures: the pixels Qt's reader gives for the
// bitmaps it takes, and nothing for the others, which go to Qt's reader.
#include "board/BmpFile.h"

#include <QByteArray>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Stores the low 16 bits of v, low byte first, so 24 becomes 18 00 in hex. Bytes() sizes the array
// before any call.
void PutWord(QByteArray& b, int at, int v)
{
    b[at] = static_cast<char>(v & 0xff);
    b[at + 1] = static_cast<char>((v >> 8) & 0xff);
}

// Stores the low 32 bits of v, low byte first. A negative value comes out in two's complement,
// which is how a top-down height is written: -4 becomes FC FF FF FF.
void PutLong(QByteArray& b, int at, qint64 v)
{
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    }
}

// The bytes of a bitmap file: width x |height| pixels, bottom-up for a positive height,
// each row padded to four bytes. pixel(x, y) gives the palette index (8 bits) or 0xRRGGBB
// (24 bits) of the pixel at (x, y) from the top.
struct TBmp {
    int Width = 3;
    int Height = 2;
    int BitCount = 24;
    int InfoSize = 40;
    int Compression = 0;
    int Planes = 1;
    int XPels = 2835;
    int YPels = 3780;
    std::vector<QRgb> Palette;
    // Kept apart from the palette so that the header can state a count the bytes do not hold.
    int ClrUsed = -1;  // -1: the palette's size
    // Gives each channel its own step, so swapped channels, rows or columns change the picture. In
    // the default size (0, 0) is 0x102030 and (2, 1) is 0x306090 + 0x050403 = 0x356493.
    std::function<unsigned(int x, int y)> Pixel = [](int x, int y) {
        return static_cast<unsigned>(0x102030 * (x + 1) + 0x050403 * y);
    };

    QByteArray Bytes() const
    {
        const int rows = Height < 0 ? -Height : Height;
        // Rounds the row's bits up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 +
        // 31) / 32 = 3 units, so 12 bytes, of which 3 are padding.
        const int stride = (Width * BitCount + 31) / 32 * 4;
        const int paletteAt = 14 + InfoSize;
        const int offBits = paletteAt + static_cast<int>(Palette.size()) * 4;
        // The zero fill supplies the row padding, the fourth byte of each palette entry and every
        // header field not written below.
        QByteArray b(offBits + stride * rows, '\0');
        b[0] = 'B';
        b[1] = 'M';
        PutLong(b, 2, b.size());
        PutLong(b, 10, offBits);
        // Only this field and the offsets of palette and pixels follow InfoSize; the other fields
        // stay at their places in a 40-byte header.
        PutLong(b, 14, InfoSize);
        PutLong(b, 18, Width);
        PutLong(b, 22, Height);
        PutWord(b, 26, Planes);
        PutWord(b, 28, BitCount);
        PutLong(b, 30, Compression);
        PutLong(b, 38, XPels);
        PutLong(b, 42, YPels);
        PutLong(b, 46, ClrUsed < 0 ? static_cast<qint64>(Palette.size()) : ClrUsed);
        for (size_t i = 0; i < Palette.size(); ++i) {
            const int at = paletteAt + static_cast<int>(i) * 4;
            b[at] = static_cast<char>(qBlue(Palette[i]));
            b[at + 1] = static_cast<char>(qGreen(Palette[i]));
            b[at + 2] = static_cast<char>(qRed(Palette[i]));
        }
        for (int y = 0; y < rows; ++y) {
            // A positive height stores the bottom row first: with 2 rows, y = 0 goes to file row
            // 1. A negative height keeps y as it is.
            const int fileRow = Height > 0 ? rows - 1 - y : y;
            char* row = b.data() + offBits + fileRow * stride;
            for (int x = 0; x < Width; ++x) {
                const unsigned v = Pixel(x, y);
                if (BitCount == 8) {
                    row[x] = static_cast<char>(v);
                } else {
                    // The colour is stored blue, green, red: 0x102030 becomes 30 20 10.
                    row[3 * x] = static_cast<char>(v & 0xff);
                    row[3 * x + 1] = static_cast<char>((v >> 8) & 0xff);
                    row[3 * x + 2] = static_cast<char>((v >> 16) & 0xff);
                }
            }
        }
        return b;
    }
};

// The entries are not grey: red rises, green falls and blue is half the red, as in entry 3 = (3,
// 252, 1). A wrong index or a swapped channel therefore shows. n may be at most 256, or the
// channels leave their range.
std::vector<QRgb> GreyPalette(int n)
{
    std::vector<QRgb> palette;
    for (int i = 0; i < n; ++i) {
        palette.push_back(qRgb(i, 255 - i, i / 2));
    }
    return palette;
}

struct TDecodedCase {
    const char* Name;
    TBmp Bmp;
};

// Starts from the default 3 x 2 bitmap of 24 bits, so a case names only what differs from it.
TBmp With(std::function<void(TBmp&)> change)
{
    TBmp bmp;
    change(bmp);
    return bmp;
}

}  // namespace

// Every kind the decoder takes gives exactly the pixels, size and resolution of Qt's reader.
TEST(PlainBmp, DecodesAsQtsReaderDoes)
{
    const TDecodedCase cases[] = {
        {"24 bits, bottom-up", TBmp()},
        {"24 bits, rows padded", With([](TBmp& b) { b.Width = 5, b.Height = 3; })},
        {"24 bits, top-down", With([](TBmp& b) { b.Height = -4; })},
        {"24 bits, one pixel", With([](TBmp& b) { b.Width = 1, b.Height = 1; })},
        {"24 bits, no resolution", With([](TBmp& b) { b.XPels = 0, b.YPels = 0; })},
        {"24 bits, version 5 header", With([](TBmp& b) { b.InfoSize = 124; })},
        {"8 bits, full palette", With([](TBmp& b) {
             b.BitCount = 8;
             b.Width = 7;
             b.Palette = GreyPalette(256);
             // Spreads the indices over the palette: in 7 x 2 pixels the highest is 6 * 37 + 11 =
             // 233.
             b.Pixel = [](int x, int y) { return static_cast<unsigned>(x * 37 + y * 11) % 256; };
         })},
        {"8 bits, short palette", With([](TBmp& b) {
             b.BitCount = 8;
             b.Height = -3;
             b.Palette = GreyPalette(4);
             b.Pixel = [](int x, int y) { return static_cast<unsigned>(x + y) % 4; };
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray bytes = c.Bmp.Bytes();
        // Converted because images of different formats never compare equal, and Qt's reader
        // returns palette pictures as indexed images.
        const QImage expected = QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_RGB32);
        // Two null images would compare equal, so both are checked before the comparison.
        ASSERT_FALSE(expected.isNull());
        const QImage decoded = DecodePlainBmp(bytes);
        ASSERT_FALSE(decoded.isNull());
        EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
        EXPECT_EQ(decoded, expected);
        // Comparing images does not cover the resolution, so it is checked on its own.
        EXPECT_EQ(decoded.dotsPerMeterX(), expected.dotsPerMeterX());
        EXPECT_EQ(decoded.dotsPerMeterY(), expected.dotsPerMeterY());
    }
}

// Anything else is left to Qt's reader: the decoder gives a null image, without reading
// beyond the bytes.
TEST(PlainBmp, LeavesOtherContentToQtsReader)
{
    // 54 bytes of headers and two rows of 12 make 78. The cut to 40 ends inside the headers; the
    // cut by one byte loses only padding, and even that must be refused.
    const QByteArray whole = TBmp().Bytes();
    const struct {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"not a bitmap", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, '\0')},
        {"header only", whole.left(40)},
        {"last row cut short", whole.left(whole.size() - 1)},
        {"32 bits", With([](TBmp& b) { b.BitCount = 32; }).Bytes()},
        {"4 bits", With([](TBmp& b) {
             b.BitCount = 4;
             b.Palette = GreyPalette(16);
         }).Bytes()},
        {"run-length coded", With([](TBmp& b) {
             b.BitCount = 8;
             // Only the header field changes; the pixel bytes stay uncoded.
             b.Compression = 1;
             b.Palette = GreyPalette(256);
         }).Bytes()},
        {"core header", With([](TBmp& b) { b.InfoSize = 12; }).Bytes()},
        {"two planes", With([](TBmp& b) { b.Planes = 2; }).Bytes()},
        {"index beyond the palette", With([](TBmp& b) {
             b.BitCount = 8;
             b.Palette = GreyPalette(2);
             // The row holds the indices 0, 1 and 2, and a palette of two colours ends at 1.
             b.Pixel = [](int x, int) { return static_cast<unsigned>(x); };
         }).Bytes()},
        {"more than 256 colours", With([](TBmp& b) {
             b.BitCount = 8;
             b.Palette = GreyPalette(256);
             // The bytes still hold 256 entries; only the stated count is too high.
             b.ClrUsed = 257;
         }).Bytes()},
        {"no width", With([](TBmp& b) { b.Width = 0; }).Bytes()},
        {"no height", With([](TBmp& b) { b.Height = 0; }).Bytes()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_TRUE(DecodePlainBmp(c.Bytes).isNull());
    }
}

TEST(PlainBmp, ReadsAFileAndNothingForAMissingOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("Board.BMP"));
    QImage picture(9, 4, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // The channels stay within 0 to 255: at most 160 red and 150 green, and blue from 200
            // down to 120.
            picture.setPixel(x, y, qRgb(x * 20, y * 50, 200 - x * 10));
        }
    }
    // Written by Qt, so the reader also meets a file that TBmp did not build.
    ASSERT_TRUE(picture.save(name, "BMP"));
    EXPECT_EQ(ReadPlainBmp(name), picture);
    EXPECT_TRUE(ReadPlainBmp(dir.filePath(QStringLiteral("missing.bmp"))).isNull());
}
