#pragma once
// The review's views: the score graph under the board and the list of mistakes. Both draw
// what the review holds; neither asks an engine.

#include <QWidget>
#include <functional>
#include <vector>

#include "review/Review.h"

class QDoubleSpinBox;
class QLabel;
class QListWidget;

// Black's score (up) against the move number (across), from the review's kept positions:
// the shown move is a vertical line, out-of-date positions are greyed. A click or a drag
// goes to the move under the mouse.
class TScoreGraph : public QWidget {
    Q_OBJECT

public:
    explicit TScoreGraph(QWidget* parent = nullptr);

    // The review to draw (held by the caller, read at every paint) and the game's last move.
    void SetReview(const TReview* review, int lastMoveno);
    void SetCurrent(int moveno);
    int Current() const { return current_; }
    // The move under x (pixels of the widget).
    int MovenoAt(int x) const;
    QSize sizeHint() const override;

    // Called with the move clicked or dragged to.
    std::function<void(int moveno)> OnGotoMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QRect PlotRect() const;
    double XOf(int moveno) const;

    const TReview* review_ = nullptr;
    int last_ = 0;
    int current_ = 0;
};

// The mistakes: move, player, loss and the engine's move, in move order; a threshold box
// above. Choosing a line goes to the move.
class TMistakesPanel : public QWidget {
    Q_OBJECT

public:
    explicit TMistakesPanel(QWidget* parent = nullptr);

    void SetMistakes(const std::vector<TMistake>& mistakes);
    const std::vector<TMistake>& Mistakes() const { return mistakes_; }
    double Threshold() const;
    void SetThreshold(double points);
    // The first mistake after moveno (forward) or before it, or -1.
    int NextMistake(int moveno, bool forward) const;
    QListWidget* List() const { return list_; }

    // Called with the move of the line chosen.
    std::function<void(int moveno)> OnGotoMove;
    // Called when the user changes the threshold.
    std::function<void(double points)> OnThresholdChanged;

private:
    QDoubleSpinBox* threshold_;
    QListWidget* list_;
    std::vector<TMistake> mistakes_;
};
