#include "board/BoardImages.h"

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

// Fills every 4-connected pixel around (x, y) that inside() accepts.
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
    std::vector<char> seen(static_cast<size_t>(w) * h, 0);
    std::vector<int> stack{y * w + x};
    seen[y * w + x] = 1;
    while (!stack.empty()) {
        const int index = stack.back();
        stack.pop_back();
        const int px = index % w;
        const int py = index / w;
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(py));
        if (!inside(line[px])) {
            continue;
        }
        line[px] = fill;
        const int next[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
        for (const auto& n : next) {
            if (n[0] >= 0 && n[1] >= 0 && n[0] < w && n[1] < h && !seen[n[1] * w + n[0]]) {
                seen[n[1] * w + n[0]] = 1;
                stack.push_back(n[1] * w + n[0]);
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
    QImage image(fileName);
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
    for (auto& size : stones_) {
        for (QImage& picture : size) {
            picture = QImage();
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
    for (int d = 2; d + 1 <= MaxStoneSize; d += 2) {
        const QString black =
            FindFileNoCase(folder_, QStringLiteral("Stones/Stn%1B.BMP").arg(d, 2, 10, QChar('0')));
        if (black.isEmpty()) {
            continue;
        }
        const QString white =
            FindFileNoCase(folder_, QStringLiteral("Stones/Stn%1W.BMP").arg(d, 2, 10, QChar('0')));
        LoadStoneSize(d, black, white);
    }
}

void TBoardImages::LoadStoneSize(int d, const QString& blackFile, const QString& whiteFile)
{
    const QImage files[2] = {ReadPicture(blackFile), ReadPicture(whiteFile)};
    if (files[0].isNull() || files[1].isNull()) {
        return;  // a size with an unreadable colour is not used at all
    }
    for (int i = 1; i <= 4; ++i) {
        const bool mask = i >= 3;
        QImage picture = MakeStonePicture(files[(i - 1) % 2], mask);
        QImage odd(picture.width() + 1, picture.height() + 1, QImage::Format_RGB32);
        odd.fill(mask ? White : Black);
        {
            QPainter painter(&odd);
            painter.drawImage(1, 1, picture);
        }
        stones_[d][i] = picture;
        stones_[d + 1][i] = odd;
    }
}

bool TBoardImages::HasStones(int size) const
{
    return size >= 1 && size <= MaxStoneSize && !stones_[size][spBlack].isNull() &&
           !stones_[size][spWhite].isNull();
}

const QImage& TBoardImages::Stone(int size, int picture) const
{
    static const QImage none;
    if (size < 1 || size > MaxStoneSize || picture < 1 || picture > 4) {
        return none;
    }
    return stones_[size][picture];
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
