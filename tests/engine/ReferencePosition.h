#pragma once
// A position built the plain way, as a yardstick for TMngMove: every Replay starts from an
// empty board, every placement copies the board into a bordered scratch grid and collects
// the whole of every neighbouring group, and ResetCells visits all 19 x 19 cells.

#include <cstring>
#include <vector>

#include "engine/MngMove.h"

class TReferencePosition {
public:
    explicit TReferencePosition(int size) : size_(size) { ResetCells(123); }

    bool PrintNumber = true;

    TBoardCell& At(int x, int y) { return cells_[x][y]; }
    int Captured(int stoneColor) const { return captures_[stoneColor]; }

    void ResetCells(int flags)
    {
        for (int x = 1; x <= MaxBoardSize; ++x) {
            for (int y = 1; y <= MaxBoardSize; ++y) {
                TBoardCell& c = cells_[x][y];
                if (flags & rcColor) {
                    c.Color = 0;
                }
                if (flags & rcMoveno) {
                    c.Moveno = 0;
                    c.PrintNo = 0;
                }
                if (flags & rcPrintNo) {
                    c.PrintNo = 0;
                }
                if (flags & rcMark) {
                    c.Mark = 0;
                }
                if (flags & rcLabel) {
                    c.Label.clear();
                }
                if (flags & rcUnchanged) {
                    c.Changed = false;
                }
                if (flags & rcCompare) {
                    c.Changed = c.Snapshot != c.Look();
                }
                if (flags & rcSnapshot) {
                    c.Snapshot = c.Look();
                }
            }
        }
    }

    bool PutStone(int x, int y, int color, int moveno)
    {
        if (x < 1 || x > size_ || y < 1 || y > size_) {
            return false;
        }
        const int s = StoneColor(color);
        if (s == 0 || cells_[x][y].Color != 0) {
            return false;
        }
        for (auto& column : cells_) {
            for (TBoardCell& c : column) {
                c.TakenMoveno = 0;
            }
        }
        unsigned char scratch[421];
        std::memset(scratch, 100, sizeof scratch);
        for (int i = 1; i <= size_; ++i) {
            for (int j = 1; j <= size_; ++j) {
                scratch[i * 20 + j] = static_cast<unsigned char>(StoneColor(cells_[i][j].Color));
            }
        }
        const int p = x * 20 + y;
        scratch[p] = static_cast<unsigned char>(s);
        int captured = 0;
        for (int d : {-1, 1, -20, 20}) {
            if (scratch[p + d] != OtherColor(s)) {
                continue;
            }
            bool liberty = false;
            const std::vector<int> group = Collect(scratch, p + d, OtherColor(s), liberty);
            if (liberty) {
                continue;
            }
            captured += static_cast<int>(group.size());
            for (int q : group) {
                TBoardCell& c = cells_[q / 20][q % 20];
                c.TakenMoveno = c.Moveno;
                c.Color = 0;
                c.Moveno = 0;
                c.PrintNo = 0;
                c.Label.clear();
            }
        }
        if (captured == 0) {
            bool liberty = false;
            Collect(scratch, p, s, liberty);
            if (!liberty) {
                return false;
            }
        }
        TBoardCell& c = cells_[x][y];
        c.Color = color;
        c.Moveno = moveno;
        c.PrintNo = moveno;
        captures_[s] += captured;
        return true;
    }

    void Replay(const TMoveList& list, int n)
    {
        ResetCells(rcColor | rcMoveno | rcLabel);
        captures_[1] = 0;
        captures_[2] = 0;
        list.ForEach([&](const TMoveInfo& m) {
            if (m.Moveno <= 0 && !m.Label.empty()) {
                if (m.X >= 1 && m.X <= size_ && m.Y >= 1 && m.Y <= size_) {
                    cells_[m.X][m.Y].Color = m.Color;
                    cells_[m.X][m.Y].Label = m.Label;
                }
            } else if (m.Moveno <= 0 || m.Moveno <= n) {
                PutStone(m.X, m.Y, m.Color, m.Moveno);
            }
        });
        if (!PrintNumber) {
            ResetCells(rcPrintNo);
        }
    }

private:
    std::vector<int> Collect(unsigned char* scratch, int start, int colour, bool& liberty)
    {
        std::vector<int> group{start};
        std::vector<int> stack{start};
        scratch[start] += 10;
        liberty = false;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            for (int d : {-1, 1, -20, 20}) {
                if (scratch[p + d] == 0) {
                    liberty = true;
                } else if (scratch[p + d] == colour) {
                    scratch[p + d] += 10;
                    stack.push_back(p + d);
                    group.push_back(p + d);
                }
            }
        }
        return group;
    }

    int size_;
    TBoardCell cells_[MaxBoardSize + 1][MaxBoardSize + 1];
    int captures_[3] = {0, 0, 0};
};
