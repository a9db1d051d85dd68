#pragma once
// A paint device for tests that records what is drawn on it: texts with their top-left
// corner, ellipses, lines and filled rectangles, all in device coordinates. A text that
// needs several fonts (Latin and Japanese) arrives as one piece per font.

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

struct TRecordedText {
    QString Text;
    QPointF TopLeft;  // device coordinates of the text's cell, top-left corner
    QPointF Baseline; // device coordinates of the start of the baseline
    QFont Font;
    QColor Color;
};

struct TRecordedShape {
    QRectF Rect;  // device coordinates
    QColor Pen;
    QColor Brush;  // transparent for no fill
};

struct TRecordedLine {
    QLineF Line;
    qreal PenWidth = 0;  // in logical units
};

class TRecordingEngine : public QPaintEngine {
public:
    TRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    std::vector<TRecordedText> Texts;
    std::vector<TRecordedShape> Ellipses;
    std::vector<TRecordedShape> Rects;
    std::vector<TRecordedLine> Lines;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform) {
            transform_ = state.transform();
        }
        if (state.state() & QPaintEngine::DirtyPen) {
            pen_ = state.pen();
        }
        if (state.state() & QPaintEngine::DirtyBrush) {
            brush_ = state.brush();
        }
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QFontMetricsF fm(item.font());
        Texts.push_back({item.text(), transform_.map(QPointF(p.x(), p.y() - fm.ascent())),
                         transform_.map(p), item.font(), pen_.color()});
    }
    void drawEllipse(const QRectF& r) override
    {
        Ellipses.push_back({transform_.mapRect(r), pen_.color(), BrushColor()});
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            Rects.push_back({transform_.mapRect(rects[i]), pen_.color(), BrushColor()});
        }
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            Lines.push_back({transform_.map(lines[i]), pen_.widthF()});
        }
    }
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

    // The texts that equal text.
    std::vector<TRecordedText> Find(const QString& text) const
    {
        std::vector<TRecordedText> found;
        for (const TRecordedText& t : Texts) {
            if (t.Text == text) {
                found.push_back(t);
            }
        }
        return found;
    }

    // The pieces of text whose baseline lies at y (within a unit) and whose start lies
    // from x0 up to x1, joined from left to right.
    QString LineAt(qreal y, qreal x0, qreal x1) const
    {
        std::vector<const TRecordedText*> pieces;
        for (const TRecordedText& t : Texts) {
            if (std::abs(t.Baseline.y() - y) <= 1 && t.Baseline.x() >= x0 &&
                t.Baseline.x() < x1) {
                pieces.push_back(&t);
            }
        }
        std::sort(pieces.begin(), pieces.end(), [](const auto* a, const auto* b) {
            return a->Baseline.x() < b->Baseline.x();
        });
        QString line;
        for (const TRecordedText* t : pieces) {
            line += t->Text;
        }
        return line;
    }

private:
    QColor BrushColor() const
    {
        return brush_.style() == Qt::NoBrush ? QColor(Qt::transparent) : brush_.color();
    }

    QTransform transform_;
    QPen pen_;
    QBrush brush_;
};

class TRecordingDevice : public QPaintDevice {
public:
    TRecordingDevice(int width, int height) : width_(width), height_(height) {}

    TRecordingEngine Engine;

    QPaintEngine* paintEngine() const override
    {
        return const_cast<TRecordingEngine*>(&Engine);
    }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return width_;
        case PdmHeight: return height_;
        case PdmWidthMM: return width_ / 4;
        case PdmHeightMM: return height_ / 4;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return 1 * QPaintDevice::devicePixelRatioFScale();
        default: return 0;
        }
    }

private:
    int width_;
    int height_;
};
