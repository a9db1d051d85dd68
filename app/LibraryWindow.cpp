// The library window: search and filters over the index, the table and the position of the
// selected game. The folders and their indexing are in LibraryIndexing.cpp.
#include "app/LibraryWindow.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <mutex>

#include "app/LibraryBoardSearch.h"
#include "app/LibraryIndexing.h"
#include "app/LibraryModel.h"
#include "app/MessageText.h"
#include "app/QtPaths.h"
#include "prompt/Prompter.h"
#include "base/Ref.h"
#include "library/LibraryDb.h"
#include "library/LibraryIndexer.h"

namespace {

constexpr int SearchDelayMs = 200;  // typing pauses this long before the table filters
constexpr int PositionSide = 220;

QLineEdit* Edit(const QString& name, const QString& placeholder, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    edit->setClearButtonEnabled(true);
    return edit;
}

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

TFormLibrary::TFormLibrary(TRefs& refs, QWidget* parent) : QWidget(parent), refs_(refs)
{
    setObjectName(QStringLiteral("FormLibrary"));
    setWindowTitle(tr("Library"));
    CreateComponents();

    for (const std::string& folder : refs_.ReadList(TRefs::EditorSection, FolderKey, MaxFolders)) {
        folders_ << QFile::decodeName(folder.c_str());
    }
    lbFolders->addItems(folders_);

    // The index lives in the data folder that the settings store chose.
    const std::string path = LibraryIndexPath(refs_.DataFolder);
    indexPath_ = QFile::decodeName(path.c_str());
    boardSearch_->SetIndexPath(path);
    QString problem;
    QString notice;
    try {
        db_ = std::make_unique<TLibraryDb>(path);
        notice = db_->Notice().empty() ? QString() : MessageText(db_->NoticeMessage());
        // The rows are read on the model's thread and the games found on the search's:
        // the window never waits for the index.
        model_->ReadInBackground(path);
        model_->SetIndex(db_.get(), false);
    } catch (const TLibraryError& e) {
        problem = MessageText(e.Message);
    } catch (const std::exception& e) {
        problem = Utf8(e.what());
    }
    if (!problem.isEmpty() || !notice.isEmpty()) {
        ShowStatus(problem.isEmpty() ? notice : problem);
        // Told once the window is up, not while it is being made.
        QTimer::singleShot(0, this, [this, problem, notice] {
            if (!problem.isEmpty()) {
                Prompter().ShowError(this, problem);
            } else {
                Prompter().ShowInformation(this, notice);
            }
        });
    }
    btnAddFolder->setEnabled(db_ != nullptr);
    btnUpdate->setEnabled(db_ != nullptr);
    btnRemoveFolder->setEnabled(db_ != nullptr);
    if (db_ != nullptr && problem.isEmpty()) {
        ShowStatus(QString());
        ApplyFilters();
        if (!folders_.isEmpty()) {
            StartIndexing();
        }
    }
}

TFormLibrary::~TFormLibrary()
{
    if (searchThread_ != nullptr) {
        searchThread_->wait();
        delete searchThread_;
    }
    if (thread_ != nullptr) {
        job_->Cancel();
        thread_->wait();
        delete thread_;
    }
}

void TFormLibrary::CreateComponents()
{
    edSearch = Edit(QStringLiteral("edSearch"),
                    tr("Search names, title, event, place and comments"), this);
    edPlayer = Edit(QStringLiteral("edPlayer"), tr("Black or White"), this);
    edFrom = Edit(QStringLiteral("edFrom"), tr("yyyy-mm-dd"), this);
    edTo = Edit(QStringLiteral("edTo"), tr("yyyy-mm-dd"), this);
    edFrom->setMaximumWidth(110);
    edTo->setMaximumWidth(110);
    cbResult = new QComboBox(this);
    cbResult->setObjectName(QStringLiteral("cbResult"));
    // In the order of TResultFilter.
    cbResult->addItems(
        {tr("Any result"), tr("Black won"), tr("White won"), tr("Draw"), tr("Other")});

    auto* filters = new QHBoxLayout;
    auto addLabelled = [this, filters](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        filters->addWidget(label);
        filters->addWidget(field);
    };
    addLabelled(tr("&Player:"), edPlayer);
    addLabelled(tr("&From:"), edFrom);
    addLabelled(tr("&To:"), edTo);
    addLabelled(tr("&Result:"), cbResult);

    model_ = new TLibraryModel(this);
    tvGames = new QTableView(this);
    tvGames->setObjectName(QStringLiteral("tvGames"));
    tvGames->setModel(model_);
    tvGames->setSortingEnabled(true);
    tvGames->horizontalHeader()->setSortIndicator(lcDate, Qt::AscendingOrder);
    tvGames->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvGames->setSelectionMode(QAbstractItemView::SingleSelection);
    tvGames->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvGames->setAlternatingRowColors(true);
    tvGames->setWordWrap(false);
    tvGames->verticalHeader()->setVisible(false);
    tvGames->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    tvGames->horizontalHeader()->setSectionsMovable(true);
    tvGames->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    tvGames->horizontalHeader()->setStretchLastSection(true);
    // Widths from the texts they hold, so that the players, the date, the result, the moves
    // and the file's format fit the table's share of the window without scrolling.
    const QFontMetrics fm = tvGames->fontMetrics();
    const auto chars = [&fm](int count) { return fm.horizontalAdvance(QLatin1Char('M')) * count; };
    const int widths[lcColumnCount] = {chars(10), chars(3),  chars(10), chars(3),
                                       chars(9),  chars(13), chars(4),  chars(14),
                                       chars(10), chars(8),  chars(5),  chars(4),
                                       chars(3),  chars(4),  chars(25), chars(18)};
    for (int c = 0; c < lcColumnCount; ++c) {
        tvGames->setColumnWidth(c, std::max(widths[c], tvGames->horizontalHeader()->sectionSizeHint(c)));
    }
    // The format (vrk, sgf, ...) next to the moves, so that a game's files tell apart.
    tvGames->horizontalHeader()->moveSection(tvGames->horizontalHeader()->visualIndex(lcFormat),
                                             tvGames->horizontalHeader()->visualIndex(lcMoves) + 1);
    const QString hidden =
        QString::fromStdString(refs_.ReadString(TRefs::EditorSection, HiddenKey, "10,11,12"));
    for (const QString& number : hidden.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int column = number.trimmed().toInt(&ok);
        if (ok && column >= 0 && column < lcColumnCount) {
            tvGames->setColumnHidden(column, true);
        }
    }
    tvGames->installEventFilter(this);
    edSearch->installEventFilter(this);

    lbPosition = new QLabel(this);
    lbPosition->setObjectName(QStringLiteral("lbPosition"));
    lbPosition->setFixedSize(PositionSide, PositionSide);
    lbPosition->setPixmap(
        QPixmap::fromImage(LibraryPositionImage(std::string(), 19, PositionSide)));
    lbGame = new QLabel(this);
    lbGame->setObjectName(QStringLiteral("lbGame"));
    lbGame->setWordWrap(true);
    lbGame->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbGame->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lbGame->setMaximumWidth(PositionSide);

    auto* folderBox = new QGroupBox(tr("Folders"), this);
    lbFolders = new QListWidget(folderBox);
    lbFolders->setObjectName(QStringLiteral("lbFolders"));
    btnAddFolder = Button(QStringLiteral("btnAddFolder"), tr("&Add..."), folderBox);
    btnRemoveFolder = Button(QStringLiteral("btnRemoveFolder"), tr("Re&move"), folderBox);
    btnUpdate = Button(QStringLiteral("btnUpdate"), tr("&Update"), folderBox);
    btnAddFolder->setToolTip(tr("Add a folder of records to the library"));
    btnRemoveFolder->setToolTip(tr("Remove the selected folder and its games from the library"));
    btnUpdate->setToolTip(tr("Index the folders again: new, changed and removed files"));
    auto* folderButtons = new QHBoxLayout;
    folderButtons->addWidget(btnAddFolder);
    folderButtons->addWidget(btnRemoveFolder);
    folderButtons->addWidget(btnUpdate);
    auto* folderLayout = new QVBoxLayout(folderBox);
    folderLayout->addWidget(lbFolders);
    folderLayout->addLayout(folderButtons);

    auto* side = new QWidget(this);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(lbPosition);
    sideLayout->addWidget(lbGame, 1);
    sideLayout->addWidget(folderBox);
    // The thumbnail whole, at its size: the splitter never squeezes the side below it.
    side->setMinimumWidth(PositionSide + 4);
    side->setMaximumWidth(PositionSide + 40);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(tvGames);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setCollapsible(0, false);

    pbIndex = new QProgressBar(this);
    pbIndex->setObjectName(QStringLiteral("pbIndex"));
    pbIndex->setVisible(false);
    pbIndex->setFormat(tr("%v of %m files"));
    btnCancel = Button(QStringLiteral("btnCancel"), tr("Cancel"), this);
    btnCancel->setVisible(false);
    lbStatus = new QLabel(this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lbStatus, 1);
    bottom->addWidget(pbIndex, 1);
    bottom->addWidget(btnCancel);

    // The position and pattern search under the table, the border between them movable.
    boardSearch_ = new TBoardSearchPanel(this);
    auto* searches = new QSplitter(Qt::Vertical, this);
    searches->setObjectName(QStringLiteral("spBoardSearch"));
    searches->addWidget(splitter);
    searches->addWidget(boardSearch_);
    searches->setStretchFactor(0, 3);
    searches->setStretchFactor(1, 2);
    searches->setCollapsible(0, false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edSearch);
    layout->addLayout(filters);
    layout->addWidget(searches, 1);
    layout->addLayout(bottom);

    tmSearch = new QTimer(this);
    tmSearch->setObjectName(QStringLiteral("tmSearch"));
    tmSearch->setSingleShot(true);
    tmSearch->setInterval(SearchDelayMs);
    connect(tmSearch, &QTimer::timeout, this, &TFormLibrary::ApplyFilters);
    for (QLineEdit* edit : {edSearch, edPlayer, edFrom, edTo}) {
        connect(edit, &QLineEdit::textChanged, tmSearch, qOverload<>(&QTimer::start));
    }
    connect(cbResult, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TFormLibrary::ApplyFilters);
    connect(tvGames, &QTableView::doubleClicked, this, &TFormLibrary::OpenCurrent);
    connect(tvGames->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFormLibrary::tvGamesCurrentChanged);
    connect(model_, &QAbstractItemModel::modelReset, this, &TFormLibrary::tvGamesCurrentChanged);
    // The current game's rows came in from the model's thread.
    connect(model_, &TLibraryModel::RowsRead, this, [this](int first, int last) {
        const int row = tvGames->currentIndex().row();
        if (row >= first && row <= last) {
            tvGamesCurrentChanged();
        }
        if (openAfterRead_ >= first && openAfterRead_ <= last) {
            openAfterRead_ = -1;
            OpenCurrent();
        }
    });
    connect(tvGames->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            &TFormLibrary::HeaderMenu);
    connect(btnAddFolder, &QPushButton::clicked, this, &TFormLibrary::btnAddFolderClick);
    connect(btnRemoveFolder, &QPushButton::clicked, this, &TFormLibrary::btnRemoveFolderClick);
    connect(btnUpdate, &QPushButton::clicked, this, [this] { StartIndexing(); });
    connect(btnCancel, &QPushButton::clicked, this, &TFormLibrary::CancelIndexing);
    setFocusProxy(edSearch);
    // A click on a column's title is a search in that order, off the window's thread.
    model_->OnSort = [this](TLibraryColumn column, bool descending) {
        sortColumn_ = column;
        sortDescending_ = descending;
        ApplyFilters();
    };
}

void TFormLibrary::ShowStatus(const QString& text)
{
    QString line = tr("%n game(s)", nullptr, model_->rowCount());
    if (!text.isEmpty()) {
        line += QStringLiteral(" · ") + text;
    }
    lbStatus->setText(line);
}

void TFormLibrary::ApplyFilters()
{
    tmSearch->stop();
    TLibraryQuery query;
    query.SortColumn = sortColumn_;
    query.Descending = sortDescending_;
    query.Text = edSearch->text().toStdString();
    query.Player = edPlayer->text().trimmed().toStdString();
    query.From = edFrom->text().trimmed().toStdString();
    query.To = edTo->text().trimmed().toStdString();
    query.Result = static_cast<TResultFilter>(std::max(0, cbResult->currentIndex()));
    // A date being typed is not an error yet: the field is marked and the table waits.
    bool datesOk = true;
    for (QLineEdit* edit : {edFrom, edTo}) {
        std::string bound;
        const std::string text = edit->text().trimmed().toStdString();
        const bool ok = text.empty() || LibraryDateBound(text, false, bound);
        edit->setStyleSheet(ok ? QString() : QStringLiteral("color: #b00000"));
        datesOk = datesOk && ok;
    }
    if (!datesOk) {
        ShowStatus(tr("dates are written yyyy, yyyy-mm or yyyy-mm-dd"));
        return;
    }
    if (db_ == nullptr) {
        return;
    }
    if (searchThread_ != nullptr) {
        nextSearch_ = std::make_unique<TLibraryQuery>(query);
        return;
    }
    StartSearch(query);
}

void TFormLibrary::StartSearch(const TLibraryQuery& query)
{
    const std::string path = LocalPath(indexPath_);
    // Its own connection: a search of comments for a short word reads every row, and the
    // window goes on meanwhile.
    searchThread_ = QThread::create([this, query, path] {
        std::vector<std::int64_t> ids;
        QString error;
        try {
            TLibraryDb db(path);
            ids = SearchGames(db, query);
        } catch (const TLibraryError& e) {
            error = MessageText(e.Message);
        } catch (const std::exception& e) {
            error = Utf8(e.what());
        }
        QMetaObject::invokeMethod(
            this,
            [this, query, ids = std::move(ids), error]() mutable {
                SearchDone(query, std::move(ids), error);
            },
            Qt::QueuedConnection);
    });
    searchThread_->setObjectName(QStringLiteral("LibrarySearch"));
    searchThread_->start();
}

void TFormLibrary::SearchDone(const TLibraryQuery& query, std::vector<std::int64_t> ids,
                              const QString& error)
{
    searchThread_->wait();
    delete searchThread_;
    searchThread_ = nullptr;
    if (nextSearch_) {
        // The user has typed on: only the latest search counts.
        const TLibraryQuery next = *nextSearch_;
        nextSearch_.reset();
        StartSearch(next);
        return;
    }
    if (!error.isEmpty()) {
        ShowStatus(error);
    } else {
        model_->SetResult(query, std::move(ids));
        openAfterRead_ = -1;  // a row of the rows replaced
        ShowStatus(thread_ != nullptr ? tr("indexing...") : runResult_);
    }
    if (openAfterSearch_) {
        openAfterSearch_ = false;
        OpenCurrent();
    }
}

void TFormLibrary::tvGamesCurrentChanged()
{
    const int row = tvGames->currentIndex().row();
    const TLibraryRow* game = model_->Game(row);
    if (game == nullptr) {
        lbPosition->setPixmap(
            QPixmap::fromImage(LibraryPositionImage(std::string(), 19, PositionSide)));
        lbGame->clear();
        return;
    }
    lbPosition->setPixmap(
        QPixmap::fromImage(LibraryPositionImage(game->Position, game->BoardSize, PositionSide)));
    auto player = [](const std::string& name, const std::string& rank) {
        return rank.empty() ? Utf8(name) : Utf8(name) + QStringLiteral(" ") + Utf8(rank);
    };
    QStringList lines;
    if (game->Error.empty()) {
        lines << tr("Black: %1").arg(player(game->Black, game->BlackRank))
              << tr("White: %1").arg(player(game->White, game->WhiteRank));
        if (!game->Date.empty()) {
            lines << Utf8(game->Date);
        }
        lines << Utf8(game->Result).trimmed() << tr("%n move(s)", nullptr, game->Moves);
    } else {
        lines << tr("Not loaded: %1").arg(Utf8(game->Error));
    }
    lines << QFile::decodeName(game->Path.c_str());
    lbGame->setText(lines.join(QLatin1Char('\n')));
}

void TFormLibrary::OpenCurrent()
{
    const QModelIndex current = tvGames->currentIndex();
    const int row = current.isValid() ? current.row() : (model_->rowCount() > 0 ? 0 : -1);
    if (row >= 0 && !model_->IsRead(row)) {
        openAfterRead_ = row;  // opened when its rows come in
        model_->Game(row);
        return;
    }
    const QString path = model_->PathAt(row);
    if (!path.isEmpty()) {
        emit OpenRequested(path, model_->GameAt(row));
    }
}

bool TFormLibrary::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (watched == tvGames || watched == edSearch)) {
            if (watched == edSearch && tmSearch->isActive()) {
                ApplyFilters();
            }
            if (searchThread_ != nullptr) {
                openAfterSearch_ = true;  // the game of the search being typed
            } else {
                OpenCurrent();
            }
            return true;
        }
        if (watched == edSearch && key->key() == Qt::Key_Down && model_->rowCount() > 0) {
            tvGames->setFocus();
            if (!tvGames->currentIndex().isValid()) {
                tvGames->setCurrentIndex(model_->index(0, 0));
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFormLibrary::HeaderMenu(const QPoint& at)
{
    QMenu menu(this);
    for (int c = 0; c < lcColumnCount; ++c) {
        QAction* action = menu.addAction(TLibraryModel::ColumnTitle(c));
        action->setCheckable(true);
        action->setChecked(!tvGames->isColumnHidden(c));
        action->setData(c);
    }
    QAction* chosen = menu.exec(tvGames->horizontalHeader()->mapToGlobal(at));
    if (chosen == nullptr) {
        return;
    }
    const int column = chosen->data().toInt();
    int shown = 0;
    for (int c = 0; c < lcColumnCount; ++c) {
        shown += tvGames->isColumnHidden(c) ? 0 : 1;
    }
    if (!chosen->isChecked() && shown <= 1) {
        return;  // the last column stays
    }
    tvGames->setColumnHidden(column, !chosen->isChecked());
    SaveHiddenColumns();
}

void TFormLibrary::SaveHiddenColumns()
{
    QStringList hidden;
    for (int c = 0; c < lcColumnCount; ++c) {
        if (tvGames->isColumnHidden(c)) {
            hidden << QString::number(c);
        }
    }
    refs_.WriteString(TRefs::EditorSection, HiddenKey, hidden.join(QLatin1Char(',')).toStdString());
}
