// The library's table model: ids from the query, rows read in blocks on demand.
#include "app/LibraryModel.h"

#include <QFile>
#include <algorithm>

#include "app/QtPaths.h"
#include "library/LibraryDb.h"
#include "library/LibraryGame.h"

namespace {

QString Rank(const std::string& rank)
{
    return Utf8(rank);
}

}  // namespace

// The thread that reads blocks for the model, on a connection of its own; the latest
// request first (the rows the view shows now).
struct TLibraryModel::TReader {
    struct TRequest {
        std::uint64_t Generation;
        int Block;
        std::vector<std::int64_t> Ids;
    };

    TReader(TLibraryModel* model, std::string path) : model_(model), path_(std::move(path))
    {
        thread_ = std::thread([this] { Run(); });
    }
    ~TReader()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    void Ask(TRequest request)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(std::move(request));
        }
        wake_.notify_one();
    }
    // Requests for older ids are not worth reading.
    void Drop(std::uint64_t before)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.erase(std::remove_if(requests_.begin(), requests_.end(),
                                       [before](const TRequest& r) { return r.Generation < before; }),
                        requests_.end());
    }

private:
    void Run()
    {
        std::unique_ptr<TLibraryDb> db;
        for (;;) {
            TRequest request;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !requests_.empty(); });
                if (stop_) {
                    return;
                }
                request = std::move(requests_.back());
                requests_.pop_back();
            }
            std::vector<TLibraryRow> rows;
            try {
                if (!db) {
                    db = std::make_unique<TLibraryDb>(path_);
                }
                rows = FetchGames(*db, request.Ids);
            } catch (const std::exception&) {
                // A read that fails shows empty rows; the next query reports the problem.
            }
            // The model outlives the thread (its destructor joins it), and a call queued
            // for a model that is gone is dropped.
            TLibraryModel* model = model_;
            QMetaObject::invokeMethod(
                model,
                [model, generation = request.Generation, block = request.Block, rows = std::move(rows)]() mutable {
                    model->BlockRead(generation, block, std::move(rows));
                },
                Qt::QueuedConnection);
        }
    }

    TLibraryModel* model_;
    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<TRequest> requests_;
    bool stop_ = false;
    std::thread thread_;
};

namespace {

// The rows of ids in their order, fetched rows in place; games that left the index since
// the query keep an empty row (Id 0). The result in the language of the window is made
// once per row.
std::vector<TLibraryRow> RowsOfBlock(const std::vector<std::int64_t>& ids, std::vector<TLibraryRow> fetched)
{
    std::vector<TLibraryRow> rows(ids.size());
    size_t at = 0;
    for (TLibraryRow& r : fetched) {
        while (at < ids.size() && ids[at] != r.Id) {
            ++at;
        }
        if (at < ids.size()) {
            if (r.Error.empty()) {
                r.Result = LibraryResultText(r.Winner, r.Reason, r.Score);
            }
            rows[at++] = std::move(r);
        }
    }
    return rows;
}

}  // namespace

TLibraryModel::TLibraryModel(QObject* parent) : QAbstractTableModel(parent)
{}

TLibraryModel::~TLibraryModel()
{
    reader_.reset();  // joins the thread before the model goes
}

void TLibraryModel::ReadInBackground(const std::string& path)
{
    reader_ = std::make_shared<TReader>(this, path);
}

bool TLibraryModel::IsRead(int row) const
{
    return reader_ == nullptr || blocks_.count(row / BlockSize) != 0;
}

QString TLibraryModel::ColumnTitle(int column)
{
    switch (column) {
    case lcBlack:
        return tr("Black");
    case lcBlackRank:
        return tr("Rank");
    case lcWhite:
        return tr("White");
    case lcWhiteRank:
        return tr("Rank");
    case lcDate:
        return tr("Date");
    case lcResult:
        return tr("Result");
    case lcMoves:
        return tr("Moves");
    case lcTitle:
        return tr("Title");
    case lcEvent:
        return tr("Event");
    case lcPlace:
        return tr("Place");
    case lcHandicap:
        return tr("Handicap");
    case lcKomi:
        return tr("Komi");
    case lcBoardSize:
        return tr("Size");
    case lcFormat:
        return tr("Format");
    case lcPath:
        return tr("File");
    case lcError:
        return tr("Error");
    default:
        return QString();
    }
}

void TLibraryModel::SetIndex(const TLibraryDb* db, bool run)
{
    db_ = db;
    if (run) {
        Refresh();
    }
}

void TLibraryModel::SetQuery(const TLibraryQuery& query)
{
    RunQuery(query);
}

void TLibraryModel::Refresh()
{
    RunQuery(query_);
}

void TLibraryModel::RunQuery(const TLibraryQuery& query)
{
    std::vector<std::int64_t> ids;
    if (db_ != nullptr) {
        ids = SearchGames(*db_, query);  // may throw: the model stays as it was
    }
    SetResult(query, std::move(ids));
}

void TLibraryModel::SetResult(const TLibraryQuery& query, std::vector<std::int64_t> ids)
{
    beginResetModel();
    query_ = query;
    ids_ = std::move(ids);
    blocks_.clear();
    blockOrder_.clear();
    asked_.clear();
    ++generation_;
    if (reader_) {
        reader_->Drop(generation_);
    }
    endResetModel();
}

const std::vector<TLibraryRow>& TLibraryModel::Block(int block) const
{
    auto found = blocks_.find(block);
    if (found != blocks_.end()) {
        return found->second;
    }
    const size_t first = static_cast<size_t>(block) * BlockSize;
    const size_t last = std::min(ids_.size(), first + BlockSize);
    std::vector<std::int64_t> ids(ids_.begin() + static_cast<std::ptrdiff_t>(first),
                                  ids_.begin() + static_cast<std::ptrdiff_t>(last));
    if (reader_) {
        // Asked of the reader; meanwhile the rows show empty.
        static const std::vector<TLibraryRow> unread(BlockSize);
        if (asked_.insert(block).second) {
            reader_->Ask(TReader::TRequest{generation_, block, std::move(ids)});
        }
        return unread;
    }
    std::vector<TLibraryRow> fetched;
    try {
        fetched = FetchGames(*db_, ids);
    } catch (const std::exception&) {
        // A read that fails shows empty rows; the next query reports the problem.
    }
    return Keep(block, RowsOfBlock(ids, std::move(fetched)));
}

const std::vector<TLibraryRow>& TLibraryModel::Keep(int block, std::vector<TLibraryRow> rows) const
{
    if (static_cast<int>(blockOrder_.size()) >= CachedBlocks) {
        blocks_.erase(blockOrder_.front());
        blockOrder_.pop_front();
    }
    blockOrder_.push_back(block);
    return blocks_.emplace(block, std::move(rows)).first->second;
}

void TLibraryModel::BlockRead(std::uint64_t generation, int block, std::vector<TLibraryRow> rows)
{
    if (generation != generation_) {
        return;  // read for ids that are gone
    }
    asked_.erase(block);
    const size_t first = static_cast<size_t>(block) * BlockSize;
    const size_t last = std::min(ids_.size(), first + BlockSize);
    if (first >= last || blocks_.count(block) != 0) {
        return;
    }
    const std::vector<std::int64_t> ids(ids_.begin() + static_cast<std::ptrdiff_t>(first),
                                        ids_.begin() + static_cast<std::ptrdiff_t>(last));
    Keep(block, RowsOfBlock(ids, std::move(rows)));
    const int top = static_cast<int>(first);
    const int bottom = static_cast<int>(last) - 1;
    emit dataChanged(index(top, 0), index(bottom, lcColumnCount - 1));
    emit RowsRead(top, bottom);
}

const TLibraryRow* TLibraryModel::Game(int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= ids_.size() || db_ == nullptr) {
        return nullptr;
    }
    const TLibraryRow& r = Block(row / BlockSize)[static_cast<size_t>(row % BlockSize)];
    return r.Id != 0 ? &r : nullptr;
}

QString TLibraryModel::PathAt(int row) const
{
    const TLibraryRow* game = Game(row);
    return game != nullptr ? QFile::decodeName(game->Path.c_str()) : QString();
}

int TLibraryModel::GameAt(int row) const
{
    const TLibraryRow* game = Game(row);
    return game != nullptr ? game->Game : 0;
}

int TLibraryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(ids_.size());
}

int TLibraryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : lcColumnCount;
}

QVariant TLibraryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return QVariant();
    }
    const TLibraryRow* g = Game(index.row());
    if (g == nullptr) {
        return QVariant();
    }
    if (role == Qt::ToolTipRole) {
        return g->Error.empty() ? QFile::decodeName(g->Path.c_str()) : Utf8(g->Error);
    }
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
        case lcMoves:
        case lcHandicap:
        case lcKomi:
        case lcBoardSize:
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return QVariant();
        }
    }
    if (role != Qt::DisplayRole) {
        return QVariant();
    }
    const bool loaded = g->Error.empty();
    switch (index.column()) {
    case lcBlack:
        return Utf8(g->Black);
    case lcBlackRank:
        return Rank(g->BlackRank);
    case lcWhite:
        return Utf8(g->White);
    case lcWhiteRank:
        return Rank(g->WhiteRank);
    case lcDate:
        return Utf8(g->Date);
    case lcResult:
        return loaded ? Utf8(g->Result).trimmed() : QString();
    case lcMoves:
        return loaded ? QVariant(g->Moves) : QVariant();
    case lcTitle:
        return Utf8(g->Title);
    case lcEvent:
        return Utf8(g->Event);
    case lcPlace:
        return Utf8(g->Place);
    case lcHandicap:
        return loaded ? QVariant(g->Handicap) : QVariant();
    case lcKomi:
        return loaded ? QVariant(QString::number(g->Komi, 'g', 4)) : QVariant();
    case lcBoardSize:
        return loaded ? QVariant(g->BoardSize) : QVariant();
    case lcFormat:
        return Utf8(g->Format);
    case lcPath:
        // A later game of a collection: its number after the file's name.
        return g->Game > 1 ? QStringLiteral("%1 #%2").arg(QFile::decodeName(g->Path.c_str())).arg(g->Game)
                           : QFile::decodeName(g->Path.c_str());
    case lcError:
        return Utf8(g->Error);
    default:
        return QVariant();
    }
}

QVariant TLibraryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) {
        return QVariant();
    }
    if (orientation == Qt::Horizontal) {
        return ColumnTitle(section);
    }
    return section + 1;
}

void TLibraryModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= lcColumnCount) {
        return;
    }
    if (OnSort) {
        OnSort(static_cast<TLibraryColumn>(column), order == Qt::DescendingOrder);
        return;
    }
    TLibraryQuery query = query_;
    query.SortColumn = static_cast<TLibraryColumn>(column);
    query.Descending = order == Qt::DescendingOrder;
    try {
        RunQuery(query);
    } catch (const std::exception&) {
        // The order stays as it was; the window reports failed reads on its next query.
    }
}
