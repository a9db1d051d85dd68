#include "app/WindowPlacement.h"

#include <algorithm>

bool FitPlacement(long long left, long long top, long long width, long long height,
                  const std::vector<QRect>& screens, QRect& fitted)
{
    if (width < 1 || height < 1) {
        return false;
    }
    // The share of each screen, in 64 bits: the saved numbers may be anything.
    const QRect* best = nullptr;
    long long bestArea = 0;
    for (const QRect& s : screens) {
        const long long w = std::min<long long>(left + width, s.left() + s.width()) -
                            std::max<long long>(left, s.left());
        const long long h = std::min<long long>(top + height, s.top() + s.height()) -
                            std::max<long long>(top, s.top());
        if (w > 0 && h > 0 && w * h > bestArea) {
            bestArea = w * h;
            best = &s;
        }
    }
    if (best == nullptr) {
        return false;
    }
    const QRect& s = *best;
    const long long w = std::min<long long>(width, s.width());
    const long long h = std::min<long long>(height, s.height());
    const long long reachX = std::min<long long>(PlacementReach, w);
    const long long reachY = std::min<long long>(PlacementReach, h);
    const long long x =
        std::clamp<long long>(left, s.left() + reachX - w, s.left() + s.width() - reachX);
    const long long y = std::clamp<long long>(top, s.top(), s.top() + s.height() - reachY);
    fitted =
        QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
    return true;
}
