#pragma once
// The printed figure of a record: one board diagram of a range of moves, with the moves
// that could not be shown on the board (their point was already taken in the diagram)
// collected in an overlap list beneath it. Building the figure and laying out the overlap
// list are plain data; drawing works on any QPainter in the page model: a page is 5000
// logical units wide and 7070 high, and the pages of a document are stacked downwards.

#include <QFont>
#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "engine/MngMove.h"
#include "engine/movelist.h"

class QPainter;

inline constexpr int PageWidth = 5000;
inline constexpr int PageHeight = 7070;

// The overlap list of a printed figure lists at most this many entries (about 70 pages);
// a line under the last one says how many were left out. A record of a million moves on a
// 19 x 19 board would otherwise print some 7,000 pages.
inline constexpr int MaxOverlapEntries = 10000;

// Stone kinds of DrawStone beyond the colour codes 1 to 4.
enum TStoneKind : int {
    skText = 0,            // no stone, text on a white box
    skBlackBracketed = 5,  // black stone between brackets
    skWhiteBracketed = 6,  // white stone between brackets
    skCoordinates = 8,     // no stone, text on a white box
};

// Where column 1, row 1 of a grid lies (the centre of that point) and how large things are.
struct TGridContext {
    int OriginX = 0;
    int OriginY = 0;
    double Spacing = 0;
    int StoneSize = 0;
};

// The layout quantities of the figure for a board size, in logical units.
struct TFigureLayout {
    int Size = 19;              // N, the board size laid out
    int GridLeft = 0;           // X0
    int GridWidth = 0;          // W
    double Spacing = 0;         // s
    int StoneSize = 0;          // d
    int GridTop = 0;            // Y0
    int LineLength = 0;         // L
    int FontHeight = 0;         // labels and numbers on the board
    double OverlapSpacing = 0;  // s2
    int OverlapStoneSize = 0;   // d2
    int OverlapTop = 0;         // T on the first page

    int ColumnX(int k) const { return GridLeft + static_cast<int>((k - 1) * Spacing); }
    int RowY(int k) const { return GridTop + static_cast<int>((k - 1) * Spacing); }
    TGridContext Board() const { return {GridLeft, GridTop, Spacing, StoneSize}; }
};

// The layout of a board of size (2..19) whose figure starts under the logical y top.
// Boards below 4 points, where the general rules give a negative or tiny grid, keep the
// left edge, spacing, stone size and overlap list of a 4 x 4 board; their grid covers
// only their own lines.
TFigureLayout FigureLayout(int size, int top);

// The star points (column, row) of a board: 9 the centre, 13 five, 19 nine, others none.
std::vector<std::pair<int, int>> StarPoints(int size);

// The text of an overlap entry whose point holds a stone without a number: the point named
// as the labels of the printed board name it, "at D16".
std::string CoordinatesText(const TMngMove& position, int x, int y);

// One entry of the overlap list: the move that was played beside what occupies its point.
struct TOverlapEntry {
    TMoveInfo Move;          // as played, under its own number
    int Column = 0;          // H of the played stone; the occupant stands at Column + 2
    int Row = 0;             // C
    int OriginY = 0;         // T of the overlap context at this entry
    int Page = 1;            // the page (from 1) the entry is printed on
    int OccupantKind = 0;    // skBlackBracketed, skWhiteBracketed or skCoordinates
    int OccupantNumber = 0;  // number of the occupying stone; 0 with the coordinates
    std::string OccupantText;
};

struct TOverlapLayout {
    std::vector<TOverlapEntry> Entries;  // in ascending order of pages
    int PageCount = 1;
    // Entries beyond MaxOverlapEntries, not listed; when there are any, the note that says
    // so stands in a row of its own after the last entry.
    int LeftOut = 0;
    int NoteRow = 0;
    int NoteOriginY = 0;
    int NotePage = 1;
};

// The note under a cut overlap list: "1234 more moves on taken points are not listed".
std::string LeftOutText(int leftOut);

// The figure of a preview: the diagram, the copy of the record's moves it is built from,
// and the overlap list.
class TPrintFigure {
public:
    // A figure for a board of the given size, limited to 2..19.
    explicit TPrintFigure(int boardSize);

    // Its MapAngle, MapMirror and RowNumbering turn and name the printed board as the screen
    // shows it.
    TMngMove PrintPosition;
    TMoveList MoveCopy;
    TMoveList OverlapList;
    // Moves on taken points that BuildFigure did not keep in OverlapList, beyond
    // MaxOverlapEntries.
    int OverlapLeftOut = 0;

    // Fills PrintPosition and OverlapList from MoveCopy for the moves firstMove to lastMove:
    // the position before firstMove without numbers, then each move numbered on its point,
    // or into the overlap list when the point is taken (the first MaxOverlapEntries; the
    // rest are counted in OverlapLeftOut). No captures are made. Passes and missing numbers
    // are skipped. Time goes with the moves held, not with the range of numbers. Call
    // once, after MoveCopy is filled.
    void BuildFigure(int firstMove, int lastMove);

    // Where every overlap entry goes, with the page breaks, for a figure under top: the
    // first MaxOverlapEntries entries, and the note on those left out.
    TOverlapLayout LayoutOverlap(int top) const;

    // Draws grid, labels, star points, stones and the overlap list under the logical y top;
    // returns the number of pages of the document.
    int DrawFigure(QPainter& painter, int top) const;
    // Draws only what lies on page (counted from 1) of the document laid out in overlap
    // (LayoutOverlap of the same top): the board on page 1, the overlap entries and the
    // note of that page. Returns the page count. Each page costs only its own entries.
    int DrawFigurePage(QPainter& painter, int top, const TOverlapLayout& overlap, int page) const;
};

// Draws one stone, number or text at a grid point (see TStoneKind; 1 to 4 are the colour
// codes). A number above 0 replaces text. The stone's outline is the painter's pen.
void DrawStone(QPainter& painter, int column, int row, int stoneKind, int number,
               const QString& text, const TGridContext& grid);

// Writes text in the painter's font with its extent centred on (x, y). With opaque set the
// extent is first filled white, hiding what lies under it.
void DrawCentred(QPainter& painter, int x, int y, const QString& text, bool opaque = false);

// A font of the family whose cell height (ascent plus descent) is cellHeight units.
QFont CellHeightFont(const QString& family, int cellHeight, bool bold);
