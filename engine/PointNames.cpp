#include "engine/PointNames.h"

#include <cctype>

namespace {

const char LatinColumns[] = "A B C D E F G H J K L M N O P Q R S T ";
const char LatinRows[] = " 1 2 3 4 5 6 7 8 910111213141516171819";

// Two-character units without their blanks.
std::vector<std::string> Units(const std::string& text)
{
    std::vector<std::string> units;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        std::string unit = text.substr(i, 2);
        unit.erase(0, unit.find_first_not_of(' '));
        unit.erase(unit.find_last_not_of(' ') + 1);
        units.push_back(unit);
    }
    return units;
}

}  // namespace

const char* CoordinateSystemText(TCoordinateSystem system)
{
    return system == TCoordinateSystem::TopDown ? "TopDown" : "Western";
}

TCoordinateSystem CoordinateSystemFromText(const std::string& text)
{
    std::string key;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return key == "topdown" ? TCoordinateSystem::TopDown : TCoordinateSystem::Western;
}

void LatinViewLabels(const TMngMove& position, std::vector<std::string>& h,
                     std::vector<std::string>& v)
{
    std::string hText;
    std::string vText;
    ArrangeLabels(LatinColumns, LatinRows, position.Size(), position.MapAngle, position.MapMirror,
                  hText, vText, position.RowNumbering);
    h = Units(hText);
    v = Units(vText);
}

std::string PointName(const TMngMove& position, int x, int y)
{
    const int size = position.Size();
    if (x < 1 || x > size || y < 1 || y > size) {
        return std::string();
    }
    std::vector<std::string> h;
    std::vector<std::string> v;
    LatinViewLabels(position, h, v);
    int vx = x;
    int vy = y;
    position.MapToView(vx, vy);
    const std::string across = h.at(static_cast<size_t>(vx - 1));
    const std::string down = v.at(static_cast<size_t>(vy - 1));
    // A quarter turn puts the row numbers along the top and the letters down the side.
    const bool quarter = position.MapAngle == mapaLeft || position.MapAngle == mapaRight;
    return quarter ? down + across : across + down;
}
