#include "board/BoardImages.h"

#include "board/BmpFile.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <vector>

QString FindFileNoCase(const QString& folder, const QString& relative)
{
    QString exact = folder + relative;
    if (QFileInfo(exact).isFile()) {
        return exact;
    }
    QString current = folder;
    const QStringList parts = relative.split('/', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const bool last = i == parts.size() - 1;
        QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
        const QStringList entries = dir.entryList((last ? QDir::Files : QDir::Dirs) | QDir::Hidden |
                                                  QDir::System | QDir::NoDotAndDotDot);
        QString found;
        for (const QString& entry : entries) {
            if (entry == parts[i]) {
                found = entry;
                break;
            }
            if (found.isEmpty() && entry.compare(parts[i], Qt::CaseInsensitive) == 0) {
                found = entry;
            }
        }
        if (found.isEmpty()) {
            return QString();
        }
        current += found;
        if (!last) {
            current += '/';
        }
    }
    return parts.isEmpty() ? QString() : current;
}

namespace {

// The folder folder + name ("/" at the end), matched without regard to case; empty when
// there is none.
QString FindFolderNoCase(const QString& folder, const QString& name)
{
    if (QFileInfo(folder + name).isDir()) {
        return folder + name + '/';
    }
    const QStringList entries =
        QDir(folder.isEmpty() ? QStringLiteral(".") : folder)
            .entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return folder + entry + '/';
        }
    }
    return QString();
}

// Fills every 4-connected pixel around (x, y) that inside() accepts, a run of a scan line
// at a time.
template <class Inside>
void FloodFill(QImage& image, int x, int y, QRgb fill, Inside inside)
{
    const int w = image.width();
    const int h = image.height();
    if (x < 0 || y < 0 || x >= w || y >= h) {
        return;
    }
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32) {
        image.convertTo(QImage::Format_RGB32);
    }
    std::vector<char> done(static_cast<size_t>(w) * h, 0);
    std::vector<std::pair<int, int>> seeds{{x, y}};
    while (!seeds.empty()) {
        const auto [sx, sy] = seeds.back();
        seeds.pop_back();
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(sy));
        char* lineDone = done.data() + static_cast<size_t>(sy) * w;
        if (lineDone[sx] || !inside(line[sx])) {
            continue;
        }
        int left = sx;
        while (left > 0 && !lineDone[left - 1] && inside(line[left - 1])) {
            --left;
        }
        int right = sx;
        while (right < w - 1 && !lineDone[right + 1] && inside(line[right + 1])) {
            ++right;
        }
        for (int i = left; i <= right; ++i) {
            line[i] = fill;
            lineDone[i] = 1;
        }
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= h) {
                continue;
            }
            const QRgb* next = reinterpret_cast<const QRgb*>(image.constScanLine(ny));
            const char* nextDone = done.data() + static_cast<size_t>(ny) * w;
            bool inRun = false;
            for (int i = left; i <= right; ++i) {
                const bool open = !nextDone[i] && inside(next[i]);
                if (open && !inRun) {
                    seeds.emplace_back(i, ny);
                }
                inRun = open;
            }
        }
    }
}

bool SameColor(QRgb a, QRgb b)
{
    return (a & 0xffffff) == (b & 0xffffff);
}

const QRgb PureRed = qRgb(255, 0, 0);
const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);

QImage ReadPicture(const QString& fileName)
{
    if (fileName.isEmpty()) {
        return QImage();
    }
    // The usual plain bitmaps directly, anything else through Qt's readers.
    QImage image = ReadPlainBmp(fileName);
    if (image.isNull()) {
        image.load(fileName);
    }
    if (image.isNull()) {
        return image;
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

// Stone picture (1, 2): the red around the stone turns black. Mask (3, 4): the stone turns
// black, the red around it white.
QImage MakeStonePicture(const QImage& file, bool mask)
{
    QImage picture = file;
    const int w = picture.width() - 1;
    if (mask) {
        FloodFillBorder(picture, w / 2, w / 2, PureRed, Black);
    }
    const int corners[4][2] = {{0, 0}, {w, 0}, {0, w}, {w, w}};
    for (const auto& c : corners) {
        FloodFillSurface(picture, c[0], c[1], PureRed, mask ? White : Black);
    }
    return picture;
}

// The stone with its mask as alpha. The mask of a picture file is cut at the pixel: a
// pixel of the stone's edge gets the share of its 3 x 3 neighbourhood that belongs to the
// stone as its alpha, so that the edge is blended into the board, not cut.
QImage SpriteFromMask(const QImage& stone, const QImage& mask)
{
    const int w = stone.width();
    const int h = stone.height();
    std::vector<uint8_t> inside(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* mk = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            inside[static_cast<size_t>(y) * w + x] = qGray(mk[x]) < 128 ? 1 : 0;
        }
    }
    QImage sprite(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        const QRgb* st = reinterpret_cast<const QRgb*>(stone.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(sprite.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int alpha = 0;
            if (inside[static_cast<size_t>(y) * w + x]) {
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        count += nx >= 0 && ny >= 0 && nx < w && ny < h &&
                                 inside[static_cast<size_t>(ny) * w + nx];
                    }
                }
                alpha = 255 * count / 9;
            }
            out[x] = qRgba(qRed(st[x]) * alpha / 255, qGreen(st[x]) * alpha / 255,
                           qBlue(st[x]) * alpha / 255, alpha);
        }
    }
    return sprite;
}

// The four pictures of a stone that comes with its own alpha: on black, and its shape
// as a mask (black where it covers, white where it does not).
void PicturesFromSprite(const QImage& sprite, QImage& stone, QImage& mask)
{
    stone = QImage(sprite.size(), QImage::Format_RGB32);
    mask = QImage(sprite.size(), QImage::Format_RGB32);
    for (int y = 0; y < sprite.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(sprite.constScanLine(y));
        QRgb* st = reinterpret_cast<QRgb*>(stone.scanLine(y));
        QRgb* mk = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < sprite.width(); ++x) {
            st[x] = qRgb(qRed(in[x]), qGreen(in[x]), qBlue(in[x]));
            const int cover = 255 - qAlpha(in[x]);
            mk[x] = qRgb(cover, cover, cover);
        }
    }
}

// The picture moved by one pixel onto a frame of the background, one pixel larger.
QImage Framed(const QImage& picture, QRgb background)
{
    QImage odd(picture.width() + 1, picture.height() + 1, picture.format());
    odd.fill(background);
    QPainter painter(&odd);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(1, 1, picture);
    return odd;
}

}  // namespace

void FloodFillSurface(QImage& image, int x, int y, QRgb surface, QRgb fill)
{
    if (SameColor(surface, fill)) {
        return;
    }
    FloodFill(image, x, y, fill, [surface](QRgb c) { return SameColor(c, surface); });
}

void FloodFillBorder(QImage& image, int x, int y, QRgb border, QRgb fill)
{
    FloodFill(image, x, y, fill, [border](QRgb c) { return !SameColor(c, border); });
}

TBoardImages& TBoardImages::Shared()
{
    static TBoardImages images;
    return images;
}

bool TBoardImages::SetFolder(const QString& path)
{
    QString folder = path.trimmed();
    if (!folder.endsWith('/')) {
        folder += '/';
    }
    // Folders that differ in case are different folders on this system.
    if (folder == folder_) {
        return false;
    }
    folder_ = folder;
    Free();
    Load();
    return true;
}

void TBoardImages::Free()
{
    loaded_ = false;
    useImages_ = false;
    board_ = QImage();
    stoneFiles_.clear();
    for (int d = 0; d <= MaxStoneSize; ++d) {
        tried_[d] = false;
        for (QImage& picture : stones_[d]) {
            picture = QImage();
        }
        for (QImage& sprite : sprites_[d]) {
            sprite = QImage();
        }
    }
    ++generation_;
}

void TBoardImages::Load()
{
    if (loaded_) {
        return;
    }
    loaded_ = true;
    ++generation_;
    useImages_ = !FindFileNoCase(folder_, QStringLiteral("pal.bmp")).isEmpty();
    if (!useImages_) {
        return;
    }
    // The palette picture only matters on displays of 256 colours; it is not read.
    board_ = ReadPicture(FindFileNoCase(folder_, QStringLiteral("Board.BMP")));
    // The stone files are only listed here; a size is read when it is asked for.
    const QString dir = FindFolderNoCase(folder_, QStringLiteral("Stones"));
    if (!dir.isEmpty()) {
        const QStringList entries = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& entry : entries) {
            const QString key = entry.toLower();
            // The usual spelling ("Stn20B.BMP") wins over another case.
            if (!stoneFiles_.contains(key) || entry.startsWith(QStringLiteral("Stn"))) {
                stoneFiles_.insert(key, dir + entry);
            }
        }
    }
}

void TBoardImages::LoadStoneSize(int d) const
{
    if (d < 2 || d + 1 > MaxStoneSize || tried_[d]) {
        return;
    }
    tried_[d] = true;
    auto file = [this, d](const char* color, const char* extension) {
        return stoneFiles_.value(
            QStringLiteral("stn%1%2.%3").arg(d, 2, 10, QChar('0')).arg(color, extension));
    };
    const QString png[2] = {file("b", "png"), file("w", "png")};
    if (!png[0].isEmpty() && !png[1].isEmpty()) {
        QImage sprites[2];
        for (int i = 0; i < 2; ++i) {
            sprites[i] = QImage(png[i]).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
        if (!sprites[0].isNull() && !sprites[1].isNull()) {
            for (int i = 0; i < 2; ++i) {
                sprites_[d][i + 1] = sprites[i];
                sprites_[d + 1][i + 1] = Framed(sprites[i], qRgba(0, 0, 0, 0));
                PicturesFromSprite(sprites[i], stones_[d][i + 1], stones_[d][i + 3]);
                stones_[d + 1][i + 1] = Framed(stones_[d][i + 1], Black);
                stones_[d + 1][i + 3] = Framed(stones_[d][i + 3], White);
            }
            return;
        }
    }
    const QString bmp[2] = {file("b", "bmp"), file("w", "bmp")};
    if (bmp[0].isEmpty()) {
        return;
    }
    const QImage files[2] = {ReadPicture(bmp[0]), ReadPicture(bmp[1])};
    if (files[0].isNull() || files[1].isNull()) {
        return;  // a size with an unreadable colour is not used at all
    }
    for (int i = 1; i <= 4; ++i) {
        const bool mask = i >= 3;
        const QImage picture = MakeStonePicture(files[(i - 1) % 2], mask);
        stones_[d][i] = picture;
        stones_[d + 1][i] = Framed(picture, mask ? White : Black);
    }
    for (int s = 1; s <= 2; ++s) {
        sprites_[d][s] = SpriteFromMask(stones_[d][s], stones_[d][s + 2]);
        sprites_[d + 1][s] = SpriteFromMask(stones_[d + 1][s], stones_[d + 1][s + 2]);
    }
}

bool TBoardImages::HasStones(int size) const
{
    if (size < 2 || size > MaxStoneSize || !useImages_) {
        return false;
    }
    LoadStoneSize(size % 2 == 0 ? size : size - 1);
    return !stones_[size][spBlack].isNull() && !stones_[size][spWhite].isNull();
}

const QImage& TBoardImages::Stone(int size, int picture) const
{
    static const QImage none;
    if (picture < 1 || picture > 4 || !HasStones(size)) {
        return none;
    }
    return stones_[size][picture];
}

const QImage& TBoardImages::Sprite(int size, int color) const
{
    static const QImage none;
    if (color < 1 || color > 2 || !HasStones(size)) {
        return none;
    }
    return sprites_[size][color];
}

int TBoardImages::ChooseSize(int e) const
{
    auto usable = [this](int d) { return d >= 2 && d <= MaxStoneSize && HasStones(d); };
    if (usable(e)) {
        return e;
    }
    for (int k = 1; k <= MaxStoneSize; ++k) {
        if (usable(e + k)) {
            return e + k;
        }
        if (usable(e - k)) {
            return e - k;
        }
    }
    return 0;
}
