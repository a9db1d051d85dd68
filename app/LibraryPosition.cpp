// The small board that shows the selected game's final position in the library window.
#include "app/LibraryWindow.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <algorithm>

QImage LibraryPositionImage(const std::string& position, int size, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(222, 180, 100));
    size = std::clamp(size, 2, 19);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double cell = static_cast<double>(side) / size;
    const double half = cell / 2;
    p.setPen(QPen(QColor(60, 40, 20), 1));
    for (int i = 0; i < size; ++i) {
        const double at = half + i * cell;
        p.drawLine(QPointF(half, at), QPointF(side - half, at));
        p.drawLine(QPointF(at, half), QPointF(at, side - half));
    }
    if (position.size() != static_cast<size_t>(size * size)) {
        return image;
    }
    const double radius = cell * 0.47;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const char c = position[static_cast<size_t>(y * size + x)];
            if (c != 'X' && c != 'O') {
                continue;
            }
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(c == 'X' ? Qt::black : Qt::white);
            p.drawEllipse(QPointF(half + x * cell, half + y * cell), radius, radius);
        }
    }
    return image;
}
