// Draws the program's icon: the corner of a wooden board with its star point and two
// stones. Writes vrkedit.svg and vrkedit-SIZE.png (16 to 256 pixels) into the given
// folder; both come from the one list of shapes below, so they always agree.
//
//   mkicon FOLDER
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QString>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double Canvas = 256;  // the drawing's units; one unit is one pixel at 256

struct TLine {
    double X1, Y1, X2, Y2;
};

struct TStone {
    double X, Y, R;
    bool Black;
};

// The board: a rounded square; the lines of its top-left corner, the edge lines a little
// thicker; the star point of the corner; a black and a white stone.
constexpr double BoardInset = 12;
constexpr double BoardRadius = 28;
constexpr double Spacing = 52;
constexpr double Origin = 48;  // the corner point of the lines
constexpr double LineWidth = 5;
constexpr double EdgeWidth = 8;
const char* const WoodLight = "#e8c27a";
const char* const WoodDark = "#c8913e";
const char* const Ink = "#3b2a14";

std::vector<TLine> Lines()
{
    std::vector<TLine> lines;
    const double end = Canvas - BoardInset - EdgeWidth / 2;
    for (int i = 0; i < 4; ++i) {
        const double at = Origin + i * Spacing;
        lines.push_back({at, Origin, at, end});
        lines.push_back({Origin, at, end, at});
    }
    return lines;
}

std::vector<TStone> Stones()
{
    return {{Origin + 2 * Spacing, Origin + Spacing, Spacing * 0.47, true},
            {Origin + Spacing, Origin + 2 * Spacing, Spacing * 0.47, false}};
}

const TLine Star = {Origin + 2 * Spacing, Origin + 2 * Spacing, 0, 0};
constexpr double StarRadius = 9;

std::string Number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string Svg()
{
    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
         "viewBox=\"0 0 256 256\">\n";
    s += "  <defs>\n";
    s += std::string("    <linearGradient id=\"wood\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">") +
         "<stop offset=\"0\" stop-color=\"" + WoodLight + "\"/><stop offset=\"1\" stop-color=\"" +
         WoodDark + "\"/></linearGradient>\n";
    s += "    <radialGradient id=\"black\" cx=\"0.35\" cy=\"0.3\" r=\"0.75\">"
         "<stop offset=\"0\" stop-color=\"#6a6a6a\"/><stop offset=\"1\" stop-color=\"#0a0a0a\"/>"
         "</radialGradient>\n";
    s += "    <radialGradient id=\"white\" cx=\"0.35\" cy=\"0.3\" r=\"0.75\">"
         "<stop offset=\"0\" stop-color=\"#ffffff\"/><stop offset=\"1\" stop-color=\"#c9c9c9\"/>"
         "</radialGradient>\n";
    s += "  </defs>\n";
    const double side = Canvas - 2 * BoardInset;
    s += "  <rect x=\"" + Number(BoardInset) + "\" y=\"" + Number(BoardInset) + "\" width=\"" +
         Number(side) + "\" height=\"" + Number(side) + "\" rx=\"" + Number(BoardRadius) +
         "\" fill=\"url(#wood)\" stroke=\"" + WoodDark + "\" stroke-width=\"2\"/>\n";
    for (const TLine& l : Lines()) {
        const bool edge = (l.X1 == Origin && l.X2 == Origin) || (l.Y1 == Origin && l.Y2 == Origin);
        s += "  <line x1=\"" + Number(l.X1) + "\" y1=\"" + Number(l.Y1) + "\" x2=\"" +
             Number(l.X2) + "\" y2=\"" + Number(l.Y2) + "\" stroke=\"" + Ink +
             "\" stroke-width=\"" + Number(edge ? EdgeWidth : LineWidth) +
             "\" stroke-linecap=\"square\"/>\n";
    }
    s += "  <circle cx=\"" + Number(Star.X1) + "\" cy=\"" + Number(Star.Y1) + "\" r=\"" +
         Number(StarRadius) + "\" fill=\"" + Ink + "\"/>\n";
    for (const TStone& st : Stones()) {
        s += "  <circle cx=\"" + Number(st.X) + "\" cy=\"" + Number(st.Y) + "\" r=\"" +
             Number(st.R) + "\" fill=\"url(#" + (st.Black ? "black" : "white") + ")\" stroke=\"" +
             (st.Black ? "#000000" : "#8a8a8a") + "\" stroke-width=\"2\"/>\n";
    }
    s += "</svg>\n";
    return s;
}

QRadialGradient StoneGradient(const TStone& st)
{
    QRadialGradient g(QPointF(st.X - 0.3 * st.R, st.Y - 0.4 * st.R), 1.5 * st.R);
    g.setColorAt(0, QColor(st.Black ? "#6a6a6a" : "#ffffff"));
    g.setColorAt(1, QColor(st.Black ? "#0a0a0a" : "#c9c9c9"));
    return g;
}

QImage Png(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / Canvas, size / Canvas);
    const double side = Canvas - 2 * BoardInset;
    QLinearGradient wood(BoardInset, BoardInset, BoardInset + side, BoardInset + side);
    wood.setColorAt(0, QColor(WoodLight));
    wood.setColorAt(1, QColor(WoodDark));
    p.setPen(QPen(QColor(WoodDark), 2));
    p.setBrush(wood);
    p.drawRoundedRect(QRectF(BoardInset, BoardInset, side, side), BoardRadius, BoardRadius);
    for (const TLine& l : Lines()) {
        const bool edge = (l.X1 == Origin && l.X2 == Origin) || (l.Y1 == Origin && l.Y2 == Origin);
        p.setPen(QPen(QColor(Ink), edge ? EdgeWidth : LineWidth, Qt::SolidLine, Qt::SquareCap));
        p.drawLine(QPointF(l.X1, l.Y1), QPointF(l.X2, l.Y2));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(Ink));
    p.drawEllipse(QPointF(Star.X1, Star.Y1), StarRadius, StarRadius);
    for (const TStone& st : Stones()) {
        p.setPen(QPen(QColor(st.Black ? "#000000" : "#8a8a8a"), 2));
        p.setBrush(StoneGradient(st));
        p.drawEllipse(QPointF(st.X, st.Y), st.R, st.R);
    }
    p.end();
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkicon FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::ofstream svg(folder + "/vrkedit.svg", std::ios::binary | std::ios::trunc);
    svg << Svg();
    svg.close();
    if (!svg) {
        std::fprintf(stderr, "mkicon: cannot write %s/vrkedit.svg\n", folder.c_str());
        return 1;
    }
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString name =
            QString::fromStdString(folder) + QStringLiteral("/vrkedit-%1.png").arg(size);
        if (!Png(size).save(name, "PNG")) {
            std::fprintf(stderr, "mkicon: cannot write %s\n", name.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
