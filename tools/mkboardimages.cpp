// mkboardimages FOLDER: writes the default board images into FOLDER (the editor's
// "bmp256" folder): a wood board "Board.BMP", the palette picture "Pal.BMP" whose presence
// switches the pictures on, and shaded stones "Stones/StnNNB.BMP" and "Stones/StnNNW.BMP"
// for every even size NN from 2 to 98, each also as "Stones/StnNNB.png" and
// "Stones/StnNNW.png" with an alpha channel, which the board prefers.
//
// In the BMP files each stone lies on pure red (255, 0, 0), and no pixel of its edge is
// blended with the red: the board cuts the stone out by flood-filling the red from the
// corners, so any reddish pixel would be left around the stone. The PNG files carry the
// share of each edge pixel that the stone covers as its alpha, so that the board blends
// the edge smoothly.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <QImage>
#include <QString>

namespace {

struct TRgb {
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
};

class TPicture {
public:
    TPicture(int width, int height) : width_(width), height_(height), pixels_(width * height) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    TRgb& At(int x, int y) { return pixels_[y * width_ + x]; }
    const TRgb& At(int x, int y) const { return pixels_[y * width_ + x]; }

private:
    int width_;
    int height_;
    std::vector<TRgb> pixels_;
};

void Put16(std::string& out, uint16_t v)
{
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}

void Put32(std::string& out, uint32_t v)
{
    Put16(out, static_cast<uint16_t>(v & 0xffff));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

// A 24-bit uncompressed BMP, rows bottom-up.
bool WriteBmp(const std::filesystem::path& file, const TPicture& picture)
{
    const int rowBytes = (picture.Width() * 3 + 3) / 4 * 4;
    const uint32_t dataSize = static_cast<uint32_t>(rowBytes * picture.Height());
    std::string out;
    out += "BM";
    Put32(out, 54 + dataSize);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(picture.Width()));
    Put32(out, static_cast<uint32_t>(picture.Height()));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, dataSize);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = picture.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const TRgb& c = picture.At(x, y);
            out += static_cast<char>(c.B);
            out += static_cast<char>(c.G);
            out += static_cast<char>(c.R);
        }
        out.append(static_cast<size_t>(rowBytes - picture.Width() * 3), '\0');
    }
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(stream);
}

uint8_t Byte(double v)
{
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Smooth value noise from a fixed hash, so that every build makes the same pictures.
double Hash(int x, int y)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0;
}

double Noise(double x, double y)
{
    const int xi = static_cast<int>(std::floor(x));
    const int yi = static_cast<int>(std::floor(y));
    const double fx = x - xi;
    const double fy = y - yi;
    const double sx = fx * fx * (3 - 2 * fx);
    const double sy = fy * fy * (3 - 2 * fy);
    const double top = Hash(xi, yi) + (Hash(xi + 1, yi) - Hash(xi, yi)) * sx;
    const double bottom = Hash(xi, yi + 1) + (Hash(xi + 1, yi + 1) - Hash(xi, yi + 1)) * sx;
    return top + (bottom - top) * sy;
}

double Fbm(double x, double y)
{
    double sum = 0;
    double amplitude = 0.5;
    for (int octave = 0; octave < 5; ++octave) {
        sum += amplitude * Noise(x, y);
        x *= 2.03;
        y *= 2.03;
        amplitude *= 0.5;
    }
    return sum;
}

// Straight-grained light wood: long streaks down the board, darker late-wood lines, fine
// fibres.
TPicture MakeBoard(int size)
{
    TPicture picture(size, size);
    const double light[3] = {240, 200, 128};
    const double dark[3] = {214, 166, 94};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Rings of uneven width, bent a little along the board.
            const double warp = 30 * Fbm(x / 140.0, y / 700.0);
            const double phase = (x + warp) * 0.075 + 7 * Fbm(x / 260.0 + 3.1, 0.5);
            const double ring = 0.5 + 0.5 * std::sin(phase);
            const double lines = std::pow(ring, 14) + 0.35 * std::pow(ring, 3);
            const double fibre = Noise(x * 0.7, y / 18.0) - 0.5;
            const double cloud = Fbm(x / 220.0 + 11, y / 220.0 + 5) - 0.5;
            const double t = std::clamp(0.5 * lines + 0.35 * cloud + 0.10 * fibre + 0.18, 0.0, 1.0);
            TRgb& c = picture.At(x, y);
            c.R = Byte(light[0] + (dark[0] - light[0]) * t);
            c.G = Byte(light[1] + (dark[1] - light[1]) * t);
            c.B = Byte(light[2] + (dark[2] - light[2]) * t);
        }
    }
    return picture;
}

// The colour of a stone at (dx, dy), in units of its radius from its centre (inside the
// disk).
TRgb StoneShade(double dx, double dy, bool white)
{
    // Light from the upper left, in front of the board.
    const double lx = -0.45;
    const double ly = -0.55;
    const double lz = 0.70;
    const double r2 = std::min(1.0, dx * dx + dy * dy);
    // A lens rather than a sphere: the stone is flatter than it is wide.
    const double nz = std::sqrt(1.0 - r2) * 0.8 + 0.2;
    const double len = std::sqrt(dx * dx + dy * dy + nz * nz);
    const double diffuse = std::max(0.0, (dx * lx + dy * ly + nz * lz) / len);
    // Highlight: reflection of the light towards the viewer (0, 0, 1).
    const double hx = lx;
    const double hy = ly;
    const double hz = lz + 1.0;
    const double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    const double shine = std::max(0.0, (dx * hx + dy * hy + nz * hz) / (len * hl));
    const double edge = std::sqrt(r2);
    double v;
    if (white) {
        v = 178 + 72 * diffuse + 20 * std::pow(shine, 30);
        if (edge > 0.9) {
            v -= (edge - 0.9) * 220;  // a soft grey rim that reads on light wood
        }
        return {Byte(v - 2), Byte(v - 1), Byte(v + 2)};
    }
    v = 14 + 42 * std::pow(diffuse, 3) + 150 * std::pow(shine, 40);
    return {Byte(v), Byte(v), Byte(v + 3)};
}

// A shaded stone of d x d pixels on pure red. A pixel belongs to the stone when its centre
// lies within the disk; the rest stays pure red.
TPicture MakeStone(int d, bool white)
{
    TPicture picture(d, d);
    const double c = d / 2.0;
    const double radius = d / 2.0 - 0.15;
    for (int y = 0; y < d; ++y) {
        for (int x = 0; x < d; ++x) {
            const double dx = (x + 0.5 - c) / radius;
            const double dy = (y + 0.5 - c) / radius;
            picture.At(x, y) =
                dx * dx + dy * dy > 1.0 ? TRgb{255, 0, 0} : StoneShade(dx, dy, white);
        }
    }
    return picture;
}

// The same stone with an alpha channel: each pixel's alpha is the share of it that the
// disk covers (4 x 4 samples), its colour the shade of the stone at its centre.
QImage MakeStoneWithAlpha(int d, bool white)
{
    QImage picture(d, d, QImage::Format_ARGB32);
    const double c = d / 2.0;
    const double radius = d / 2.0 - 0.15;
    for (int y = 0; y < d; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < d; ++x) {
            int covered = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const double dx = (x + (sx + 0.5) / 4 - c) / radius;
                    const double dy = (y + (sy + 0.5) / 4 - c) / radius;
                    covered += dx * dx + dy * dy <= 1.0;
                }
            }
            const TRgb shade = StoneShade((x + 0.5 - c) / radius, (y + 0.5 - c) / radius, white);
            line[x] = qRgba(shade.R, shade.G, shade.B, covered * 255 / 16);
        }
    }
    return picture;
}

// A small picture of the colours in use; only its presence matters to the board.
TPicture MakePalette()
{
    TPicture picture(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int i = y * 16 + x;
            picture.At(x, y) = {Byte(i), Byte(i * 0.8), Byte(i * 0.5)};
        }
    }
    return picture;
}

}  // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    if (argc != 2) {
        std::cerr << "usage: mkboardimages FOLDER\n";
        return 2;
    }
    const fs::path folder(argv[1]);
    std::error_code ec;
    fs::create_directories(folder / "Stones", ec);
    if (ec) {
        std::cerr << "mkboardimages: cannot create '" << (folder / "Stones").string()
                  << "': " << ec.message() << "\n";
        return 1;
    }
    bool ok = WriteBmp(folder / "Board.BMP", MakeBoard(720));
    for (int d = 2; d <= 98 && ok; d += 2) {
        char name[32];
        std::snprintf(name, sizeof name, "Stn%02dB.BMP", d);
        ok = WriteBmp(folder / "Stones" / name, MakeStone(d, false));
        std::snprintf(name, sizeof name, "Stn%02dW.BMP", d);
        ok = ok && WriteBmp(folder / "Stones" / name, MakeStone(d, true));
        for (const bool white : {false, true}) {
            std::snprintf(name, sizeof name, "Stn%02d%c.png", d, white ? 'W' : 'B');
            const std::string file = (folder / "Stones" / name).string();
            ok = ok && MakeStoneWithAlpha(d, white).save(QString::fromStdString(file), "PNG");
        }
    }
    // Written last: its presence tells the board that the set is complete.
    ok = ok && WriteBmp(folder / "Pal.BMP", MakePalette());
    if (!ok) {
        std::cerr << "mkboardimages: cannot write the images into '" << folder.string() << "'\n";
        return 1;
    }
    return 0;
}
