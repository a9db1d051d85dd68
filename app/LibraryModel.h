#pragma once
// The games of the library as a table model: the query gives the ids of the matching
// games in order, and rows are read from the index in small blocks only when a view
// shows them, so that a table of 100,000 games scrolls without loading them all. With
// ReadInBackground the blocks are read on a thread of the model's own: a row not read yet
// shows empty, and RowsRead tells when it is there.

#include <QAbstractTableModel>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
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
    ~TLibraryModel() override;

    // The index to read (not owned; nullptr empties the model). Runs the query when run.
    void SetIndex(const TLibraryDb* db, bool run = true);
    // Runs query (its sort order included) and resets the model. Throws TLibraryError
    // when the index cannot be read or a date is not one; the model then keeps its rows.
    void SetQuery(const TLibraryQuery& query);
    // Runs the current query again (after indexing).
    void Refresh();
    // Shows ids, found by query elsewhere (on another thread), and resets the model.
    void SetResult(const TLibraryQuery& query, std::vector<std::int64_t> ids);
    // Reads the blocks of rows from the index file at path on a thread of the model's
    // own connection, never on the caller's thread (the window's). Before, and in the
    // model's tests, they are read through the index given to SetIndex when needed.
    void ReadInBackground(const std::string& path);
    // The row is read (always, when the blocks are read where they are needed).
    bool IsRead(int row) const;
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

signals:
    // The rows first to last were read in the background and show now.
    void RowsRead(int first, int last);

public:
    // The column's title, translated.
    static QString ColumnTitle(int column);

private:
    struct TReader;

    void RunQuery(const TLibraryQuery& query);
    const std::vector<TLibraryRow>& Block(int block) const;
    // Keeps a block read (the oldest block leaves when too many are kept).
    const std::vector<TLibraryRow>& Keep(int block, std::vector<TLibraryRow> rows) const;
    void BlockRead(std::uint64_t generation, int block, std::vector<TLibraryRow> rows);

    const TLibraryDb* db_ = nullptr;
    TLibraryQuery query_;
    std::vector<std::int64_t> ids_;
    mutable std::unordered_map<int, std::vector<TLibraryRow>> blocks_;
    mutable std::deque<int> blockOrder_;  // oldest first
    std::uint64_t generation_ = 0;        // of the ids: a block read for older ones is dropped
    std::shared_ptr<TReader> reader_;
    mutable std::set<int> asked_;  // blocks asked of the reader and not back yet
};
