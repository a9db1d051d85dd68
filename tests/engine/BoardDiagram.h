#pragma once
// Boards as ASCII diagrams in tests: "X" black, "O" white, "." empty, blanks ignored.
// Row 1 is the first line, column 1 the first point of a line.

#include <string>
#include <vector>

#include "engine/MngMove.h"

// A position of rows.size() points per side holding the stones of the diagram
// (placed directly, without the rules).
inline void LoadDiagram(TMngMove& board, const std::vector<std::string>& rows)
{
    board.SetSize(static_cast<int>(rows.size()));
    board.Clear();
    for (size_t r = 0; r < rows.size(); ++r) {
        int x = 0;
        for (char c : rows[r]) {
            if (c == ' ') {
                continue;
            }
            ++x;
            if (c == 'X' || c == 'O') {
                TBoardCell cell = board.GetCell(x, static_cast<int>(r) + 1);
                cell.Color = c == 'X' ? 1 : 2;
                board.SetCell(x, static_cast<int>(r) + 1, cell);
            }
        }
    }
}

// The position as a diagram in the same form, points separated by blanks.
inline std::vector<std::string> Diagram(const TMngMove& board)
{
    std::vector<std::string> rows;
    for (int y = 1; y <= board.Size(); ++y) {
        std::string row;
        for (int x = 1; x <= board.Size(); ++x) {
            int s = StoneColor(board.GetCell(x, y).Color);
            if (x > 1) {
                row += ' ';
            }
            row += s == 1 ? 'X' : s == 2 ? 'O' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}
