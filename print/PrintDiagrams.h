#pragma once
// The diagrams of a record in print: after the game figure, each diagram of the record is
// a small figure of its own, cropped to its bounds, with a title that names it and its
// move ("Diagram 1 (after move 35)"), its own overlap list and its text beneath. Figures
// follow each other down the pages; a page breaks between two figures, never through
// one (a text too long for a page is cut at the page's end).

#include <QString>
#include <QStringList>
#include <vector>

#include "engine/Diagram.h"
#include "engine/MngMove.h"
#include "engine/movelist.h"

class QPainter;
class TVRKFig;
class TVRKFile;

// The graph of a game's score printed before the diagrams (an engine's review): Black's lead
// after each move, move numbers across, the marked moves (the mistakes shown) as dots.
struct TPrintScoreGraph {
    QString Title;
    std::vector<double> Scores;  // index: the move number; NaN where there is no score
    std::vector<int> Marked;

    bool Empty() const;
};

class TPrintDiagrams {
public:
    // The diagrams of record in store order. The record must outlive this.
    explicit TPrintDiagrams(const TVRKFile& record);

    int Count() const { return static_cast<int>(diagrams_.size()); }
    // The score graph printed after the game figure, before the first diagram.
    void SetScoreGraph(const TPrintScoreGraph& graph) { graph_ = graph; }
    const TPrintScoreGraph& ScoreGraph() const { return graph_; }
    // Turns the printed diagrams and numbers their rows as the game figure (the default: as
    // stored, rows numbered from the top).
    void SetOrientation(TMapAngle angle, TMapMirror mirror, TRowNumbering rows)
    {
        angle_ = angle;
        mirror_ = mirror;
        rows_ = rows;
    }

    // One diagram as printed: the stones before its first move without numbers, its moves
    // numbered on their points without captures, and the moves whose point was taken.
    struct TBuilt {
        TMngMove Position;
        TMoveList Overlap;
    };
    TBuilt Build(int index) const;

    // Where each diagram goes when the game figure takes gamePages pages.
    struct TPlaced {
        int Page = 0;    // from 1
        int Top = 0;     // logical y on the document (pages stacked downwards)
        int Height = 0;  // the figure's block, title to text
        QString Title;
    };
    std::vector<TPlaced> Layout(int gamePages) const;
    // Where the score graph goes when the game figure takes gamePages pages (Page 0 when
    // there is none).
    TPlaced GraphPlace(int gamePages) const;

    // The page count of the whole document when the game figure takes gamePages pages.
    int PageCount(int gamePages) const;
    // Draws the diagrams after gamePages pages of the game figure: those on page (from 0),
    // or with a negative page those that meet the painter's visible area. Returns the page
    // count of the whole document.
    int Draw(QPainter& painter, int gamePages, int page = -1) const;

private:
    struct TEntry {
        const TVRKFig* Figure;
        int Number;  // among the record's diagrams, from 1
        TBoardArea Area;
        int OverlapCount;
        QStringList Text;
    };
    int BlockHeight(const TEntry& e) const;
    void DrawGraph(QPainter& painter, const TPlaced& at) const;
    void DrawOne(QPainter& painter, const TEntry& e, int index, const TPlaced& at) const;

    const TVRKFile& record_;
    int size_;
    TMapAngle angle_ = mapaNone;
    TMapMirror mirror_ = 0;
    TRowNumbering rows_ = rnDown;
    std::vector<TEntry> diagrams_;
    TPrintScoreGraph graph_;
};
