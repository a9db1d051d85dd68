#pragma once
// The games of the library as a table model: the query gives the ids of the matching
// games in order, and rows are read from the index in small blocks only when a view
// shows them, so that a table of 100,000 games scrolls without loading them all.

#include <QAbstractTableModel>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

#include "library/LibrarySearch.h"

class TLibraryDb;

class TLibraryModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int BlockSize = 64;     // rows read at a time
    static constexpr int CachedBlocks = 32;  // blocks kept

    explicit TLibraryModel(QObject* parent = nullptr);

    // The index to read (not owned; nullptr empties the model). Runs the query.
    void SetIndex(const TLibraryDb* db);
    // Runs query (its sort order included) and resets the model. Throws TLibraryError
    // when the index cannot be read or a date is not one; the model then keeps its rows.
    void SetQuery(const TLibraryQuery& query);
    // Runs the current query again (after indexing).
    void Refresh();
    // Shows ids, found by query elsewhere (on another thread), and resets the model.
    void SetResult(const TLibraryQuery& query, std::vector<std::int64_t> ids);
    const TLibraryQuery& Query() const { return query_; }

    // The game of a row, read when needed; nullptr outside the rows or when the game left
    // the index since the query ran.
    const TLibraryRow* Game(int row) const;
    // The record file of a row, or an empty text.
    QString PathAt(int row) const;
    // The game's number in its file (from 1), 0 when row is no game.
    int GameAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Sorts by any column through the index: a new query in that order, run here, or by
    // OnSort when it is set (the window runs its queries on a thread of its own).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    std::function<void(TLibraryColumn column, bool descending)> OnSort;

    // The column's title, translated.
    static QString ColumnTitle(int column);

private:
    void RunQuery(const TLibraryQuery& query);
    const std::vector<TLibraryRow>& Block(int block) const;

    const TLibraryDb* db_ = nullptr;
    TLibraryQuery query_;
    std::vector<std::int64_t> ids_;
    mutable std::unordered_map<int, std::vector<TLibraryRow>> blocks_;
    mutable std::deque<int> blockOrder_;  // oldest first
};
