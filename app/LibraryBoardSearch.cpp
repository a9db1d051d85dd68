// The position and pattern search panel of the library window.
#include "app/LibraryBoardSearch.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "app/QtPaths.h"
#include "engine/PointNames.h"
#include "library/LibraryDb.h"
#include "library/LibrarySearch.h"

namespace {

constexpr int PatternSide = 190;
// The games listed at most; the count says how many were found.
constexpr int ListedGames = 5000;

QString PointText(const TMngMove& names, int size, int point)
{
    if (point < 0) {
        return QString();
    }
    return QString::fromStdString(PointName(names, point % size + 1, point / size + 1));
}

// The board with the stone of colour played at point by the rules.
TSearchBoard Played(const TSearchBoard& board, int point, int color)
{
    TFastBoard fast(board.Size);
    for (int p = 0; p < board.Size * board.Size; ++p) {
        if (board.Colors[static_cast<size_t>(p)] != 0) {
            fast.SetDirect(p, board.Colors[static_cast<size_t>(p)]);
        }
    }
    fast.Play(point, color);
    TSearchBoard after = board;
    for (int p = 0; p < board.Size * board.Size; ++p) {
        after.Colors[static_cast<size_t>(p)] = fast.At(p);
    }
    return after;
}

}  // namespace

QImage SearchBoardImage(const TSearchBoard& board, const TSearchArea* area,
                        const std::vector<TContinuation>& next, int side, const std::vector<bool>& dontCare)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(222, 180, 100));
    const int size = std::clamp(board.Size, 2, 19);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double cell = static_cast<double>(side) / size;
    const double half = cell / 2;
    p.setPen(QPen(QColor(60, 40, 20), 1));
    for (int i = 0; i < size; ++i) {
        const double at = half + i * cell;
        p.drawLine(QPointF(half, at), QPointF(side - half, at));
        p.drawLine(QPointF(at, half), QPointF(at, side - half));
    }
    if (board.Colors.size() != static_cast<size_t>(size * size)) {
        return image;
    }
    if (area != nullptr) {
        // The points outside the area are faded.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 110));
        const QRectF inside(area->Left * cell, area->Top * cell, (area->Right - area->Left + 1) * cell,
                            (area->Bottom - area->Top + 1) * cell);
        QPainterPath outside;
        outside.addRect(QRectF(0, 0, side, side));
        outside.addRect(inside);
        p.drawPath(outside);
        p.setPen(QPen(QColor(180, 0, 0), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(inside);
    }
    const double radius = cell * 0.47;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int c = board.At(x, y);
            if (c == 0) {
                continue;
            }
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(c == 1 ? Qt::black : Qt::white);
            p.drawEllipse(QPointF(half + x * cell, half + y * cell), radius, radius);
        }
    }
    if (area != nullptr && dontCare.size() == static_cast<size_t>(size * size)) {
        // A point that does not matter: a grey cross over whatever it holds.
        p.setPen(QPen(QColor(90, 90, 90), std::max(1.5, cell * 0.12)));
        for (int y = area->Top; y <= area->Bottom; ++y) {
            for (int x = area->Left; x <= area->Right; ++x) {
                if (dontCare[static_cast<size_t>(y * size + x)]) {
                    const QPointF c(half + x * cell, half + y * cell);
                    const double r = cell * 0.3;
                    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
                    p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
                }
            }
        }
    }
    QFont font = p.font();
    font.setPixelSize(std::max(8, static_cast<int>(cell * 0.8)));
    font.setBold(true);
    p.setFont(font);
    for (const TContinuation& c : next) {
        const QRectF box((c.Point % size) * cell, (c.Point / size) * cell, cell, cell);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(222, 180, 100));
        p.drawEllipse(box.center(), radius, radius);
        p.setPen(c.Color == 1 ? QColor(0, 0, 160) : QColor(160, 0, 0));
        p.drawText(box, Qt::AlignCenter, QString(QChar::fromLatin1(c.Letter)));
    }
    return image;
}

TBoardSearchPanel::TBoardSearchPanel(QWidget* parent) : QWidget(parent), store_(std::make_unique<TGameStore>())
{
    setObjectName(QStringLiteral("BoardSearchPanel"));
    edArea = new QLineEdit(this);
    edArea->setObjectName(QStringLiteral("edArea"));
    edArea->setPlaceholderText(tr("Whole board, or an area such as A1:G7"));
    edArea->setClearButtonEnabled(true);
    chkAnywhere = new QCheckBox(tr("A&nywhere"), this);
    chkAnywhere->setObjectName(QStringLiteral("chkAnywhere"));
    chkAnywhere->setToolTip(tr("The pattern may stand anywhere on the board"));
    chkSwapColours = new QCheckBox(tr("S&wap colours"), this);
    chkSwapColours->setObjectName(QStringLiteral("chkSwapColours"));
    chkSwapColours->setToolTip(tr("Also find the games with Black and White exchanged"));
    btnSearchBoard = new QPushButton(tr("Search &Board"), this);
    btnSearchBoard->setObjectName(QStringLiteral("btnSearchBoard"));
    btnSearchBoard->setToolTip(
        tr("Find the games that reached the position shown on the board (or its area)"));
    auto* controls = new QHBoxLayout;
    auto* areaLabel = new QLabel(tr("&Area:"), this);
    areaLabel->setBuddy(edArea);
    controls->addWidget(areaLabel);
    controls->addWidget(edArea, 1);
    controls->addWidget(chkAnywhere);
    controls->addWidget(chkSwapColours);
    controls->addWidget(btnSearchBoard);

    lbPattern = new QLabel(this);
    lbPattern->setObjectName(QStringLiteral("lbPattern"));
    lbPattern->setFixedSize(PatternSide, PatternSide);
    lbPattern->setToolTip(tr("Drag over the board to mark the area of a pattern; right-click a "
                             "point of the area to make its content not matter (or matter again). "
                             "Other points of the area must hold what the board shows, empty ones "
                             "staying empty."));
    lbPattern->installEventFilter(this);
    lvContinuations = new QListWidget(this);
    lvContinuations->setObjectName(QStringLiteral("lvContinuations"));
    lvContinuations->setToolTip(tr("The next move in the area: Enter or a double-click plays it "
                                   "and searches the games found again"));
    lvContinuations->setMaximumWidth(300);
    twHits = new QTreeWidget(this);
    twHits->setObjectName(QStringLiteral("twHits"));
    twHits->setRootIsDecorated(false);
    twHits->setHeaderLabels({tr("Move"), tr("Black"), tr("White"), tr("Date"), tr("Result"), tr("Next")});
    twHits->setToolTip(tr("Enter or a double-click opens the game at that move"));
    twHits->header()->resizeSection(0, 60);
    twHits->header()->resizeSection(1, 140);
    twHits->header()->resizeSection(2, 140);
    auto* lists = new QHBoxLayout;
    lists->addWidget(lbPattern, 0, Qt::AlignTop);
    lists->addWidget(lvContinuations);
    lists->addWidget(twHits, 1);

    pbSearch = new QProgressBar(this);
    pbSearch->setObjectName(QStringLiteral("pbSearch"));
    pbSearch->setFormat(tr("%v of %m games"));
    pbSearch->setVisible(false);
    btnCancelSearch = new QPushButton(tr("Cancel Search"), this);
    btnCancelSearch->setObjectName(QStringLiteral("btnCancelSearch"));
    btnCancelSearch->setVisible(false);
    lbSearchStatus = new QLabel(this);
    lbSearchStatus->setObjectName(QStringLiteral("lbSearchStatus"));
    auto* status = new QHBoxLayout;
    status->addWidget(lbSearchStatus, 1);
    status->addWidget(pbSearch, 1);
    status->addWidget(btnCancelSearch);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(controls);
    layout->addLayout(lists, 1);
    layout->addLayout(status);

    connect(btnSearchBoard, &QPushButton::clicked, this, &TBoardSearchPanel::SearchBoard);
    connect(edArea, &QLineEdit::returnPressed, this, &TBoardSearchPanel::SearchBoard);
    connect(btnCancelSearch, &QPushButton::clicked, this, &TBoardSearchPanel::CancelSearch);
    connect(lvContinuations, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { FollowContinuation(lvContinuations->row(item)); });
    connect(twHits, &QTreeWidget::itemActivated, this, &TBoardSearchPanel::OpenHit);
    ShowPattern();
}

TBoardSearchPanel::~TBoardSearchPanel()
{
    if (thread_ != nullptr) {
        cancel_ = true;
        thread_->wait();
        delete thread_;
    }
}

int TBoardSearchPanel::PointAt(const QPoint& pos) const
{
    const int size = std::clamp(markBoard_.Size, 2, 19);
    const int x = pos.x() * size / PatternSide;
    const int y = pos.y() * size / PatternSide;
    if (pos.x() < 0 || pos.y() < 0 || x >= size || y >= size) {
        return -1;
    }
    return y * size + x;
}

void TBoardSearchPanel::MarkArea(int from, int to)
{
    const int size = markBoard_.Size;
    markArea_ = TSearchArea{std::min(from % size, to % size), std::min(from / size, to / size),
                            std::max(from % size, to % size), std::max(from / size, to / size)};
    edArea->setText(QString::fromStdString(PointName(names_, markArea_.Left + 1, markArea_.Top + 1)) +
                    QLatin1Char(':') +
                    QString::fromStdString(PointName(names_, markArea_.Right + 1, markArea_.Bottom + 1)));
}

bool TBoardSearchPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != lbPattern || thread_ != nullptr) {
        return QWidget::eventFilter(watched, event);
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) {
        return QWidget::eventFilter(watched, event);
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint pos = mouse->position().toPoint();
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        // A new area on the board the main window shows now.
        TSearchBoard board;
        TMngMove names;
        if (!BoardSource || !BoardSource(board, names)) {
            lbSearchStatus->setText(tr("No board to search from."));
            return true;
        }
        markBoard_ = board;
        names_ = names;
        marking_ = true;
        dontCare_.assign(static_cast<size_t>(board.Size * board.Size), false);
        dragFrom_ = PointAt(pos);
        if (dragFrom_ >= 0) {
            MarkArea(dragFrom_, dragFrom_);
        }
        ShowPattern();
        return true;
    }
    if (type == QEvent::MouseMove && dragFrom_ >= 0 && (mouse->buttons() & Qt::LeftButton) != 0) {
        const int at = PointAt(pos);
        if (at >= 0) {
            MarkArea(dragFrom_, at);
            ShowPattern();
        }
        return true;
    }
    if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        dragFrom_ = -1;
        return true;
    }
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton && marking_) {
        const int at = PointAt(pos);
        const int size = markBoard_.Size;
        if (at >= 0 && at % size >= markArea_.Left && at % size <= markArea_.Right && at / size >= markArea_.Top &&
            at / size <= markArea_.Bottom) {
            dontCare_[static_cast<size_t>(at)] = !dontCare_[static_cast<size_t>(at)];
            ShowPattern();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TBoardSearchPanel::ParseArea(TSearchArea& area) const
{
    const QStringList corners = edArea->text().trimmed().toUpper().split(QLatin1Char(':'));
    if (corners.size() != 2) {
        return false;
    }
    int xs[2] = {-1, -1};
    int ys[2] = {-1, -1};
    for (int k = 0; k < 2; ++k) {
        const std::string wanted = corners[k].trimmed().toStdString();
        for (int y = 1; y <= names_.Size() && xs[k] < 0; ++y) {
            for (int x = 1; x <= names_.Size(); ++x) {
                if (PointName(names_, x, y) == wanted) {
                    xs[k] = x - 1;
                    ys[k] = y - 1;
                    break;
                }
            }
        }
        if (xs[k] < 0) {
            return false;
        }
    }
    area = TSearchArea{std::min(xs[0], xs[1]), std::min(ys[0], ys[1]), std::max(xs[0], xs[1]),
                       std::max(ys[0], ys[1])};
    return true;
}

void TBoardSearchPanel::SearchBoard()
{
    if (thread_ != nullptr) {
        return;
    }
    TSearchBoard board;
    TMngMove names;
    if (!BoardSource || !BoardSource(board, names)) {
        lbSearchStatus->setText(tr("No board to search from."));
        return;
    }
    names_ = names;
    TRequest request;
    request.Query.Board = board;
    request.Query.SwapColors = chkSwapColours->isChecked();
    if (!edArea->text().trimmed().isEmpty()) {
        if (!ParseArea(request.Query.Area)) {
            lbSearchStatus->setText(tr("Not an area of the board: %1 (two corners, such as A1:G7)")
                                        .arg(edArea->text().trimmed()));
            return;
        }
        request.Pattern = true;
        request.Query.Anchor = chkAnywhere->isChecked() ? TPatternAnchor::Anywhere
                                                       : DefaultAnchor(board.Size, request.Query.Area);
        // The points marked on the small board as not mattering, on a board of its size.
        if (marking_ && dontCare_.size() == board.Colors.size()) {
            request.Query.DontCare = dontCare_;
        }
    }
    if (ShowContinuations) {
        ShowContinuations({});
    }
    Start(request);
}

void TBoardSearchPanel::FollowContinuation(int k)
{
    if (thread_ != nullptr || !haveResult_ || k < 0 || k >= static_cast<int>(result_.Continuations.size())) {
        return;
    }
    const TContinuation& c = result_.Continuations[static_cast<size_t>(k)];
    TRequest request = last_;
    request.Query.Board = Played(last_.Query.Board, c.Point, c.Color);
    request.Query.Within.clear();
    for (const TSearchHit& hit : result_.Hits) {
        request.Query.Within.push_back(hit.Game);
    }
    request.Query.Narrow = true;
    // The main board no longer shows the board searched.
    if (ShowContinuations) {
        ShowContinuations({});
    }
    Start(request);
}

void TBoardSearchPanel::CancelSearch()
{
    cancel_ = true;
}

void TBoardSearchPanel::Start(const TRequest& request)
{
    cancel_ = false;
    btnSearchBoard->setEnabled(false);
    pbSearch->setRange(0, 0);
    pbSearch->setVisible(true);
    btnCancelSearch->setVisible(true);
    lbSearchStatus->setText(tr("searching..."));
    const std::string path = indexPath_;
    TGameStore* store = store_.get();
    thread_ = QThread::create([this, request, path, store] {
        TSearchResult result;
        QString error;
        std::vector<TLibraryRow> rows;
        TSearchControl control;
        control.Cancel = &cancel_;
        control.OnProgress = [this](int done, int total) {
            QMetaObject::invokeMethod(
                this,
                [this, done, total] {
                    pbSearch->setRange(0, total);
                    pbSearch->setValue(done);
                },
                Qt::QueuedConnection);
        };
        try {
            TLibraryDb db(path);
            if (request.Pattern) {
                result = SearchPattern(db, *store, request.Query, control);
            } else {
                TPositionQuery query;
                query.Board = request.Query.Board;
                query.SwapColors = request.Query.SwapColors;
                query.Within = request.Query.Within;
                query.Narrow = request.Query.Narrow;
                result = SearchPosition(db, query, control, store);
            }
            // The rows of the games listed, read here too: the window never reads the index.
            std::vector<std::int64_t> ids;
            for (size_t i = 0; i < result.Hits.size() && i < static_cast<size_t>(ListedGames); ++i) {
                ids.push_back(result.Hits[i].Game);
            }
            rows = FetchGames(db, ids);
        } catch (const std::exception& e) {
            error = Utf8(e.what());
        }
        QMetaObject::invokeMethod(
            this,
            [this, request, result = std::move(result), rows = std::move(rows), error]() mutable {
                Done(request, std::move(result), std::move(rows), error);
            },
            Qt::QueuedConnection);
    });
    thread_->setObjectName(QStringLiteral("LibraryBoardSearch"));
    thread_->start();
}

void TBoardSearchPanel::Done(const TRequest& request, TSearchResult result, std::vector<TLibraryRow> fetched,
                             const QString& error)
{
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    btnSearchBoard->setEnabled(true);
    pbSearch->setVisible(false);
    btnCancelSearch->setVisible(false);
    if (!error.isEmpty()) {
        lbSearchStatus->setText(error);
        return;
    }
    last_ = request;
    result_ = std::move(result);
    haveResult_ = true;
    marking_ = false;
    const int size = request.Query.Board.Size;

    lvContinuations->clear();
    for (const TContinuation& c : result_.Continuations) {
        const int decided = c.BlackWins + c.WhiteWins;
        QString line = QStringLiteral("%1  %2 %3  ·  ")
                           .arg(QChar::fromLatin1(c.Letter))
                           .arg(PointText(names_, size, c.Point))
                           .arg(c.Color == 1 ? tr("Black") : tr("White")) +
                       tr("%n game(s)", nullptr, c.Count);
        if (decided > 0) {
            line += QStringLiteral("  ·  ") + tr("Black %1%").arg((100 * c.BlackWins + decided / 2) / decided);
        }
        lvContinuations->addItem(line);
    }

    // The games' names and results, read by the search's thread.
    twHits->clear();
    paths_.clear();
    std::map<std::int64_t, TLibraryRow> rows;
    for (TLibraryRow& r : fetched) {
        rows[r.Id] = std::move(r);
    }
    const size_t listed = std::min(result_.Hits.size(), static_cast<size_t>(ListedGames));
    for (size_t i = 0; i < listed; ++i) {
        const TSearchHit& hit = result_.Hits[i];
        auto row = rows.find(hit.Game);
        if (row == rows.end()) {
            continue;
        }
        const TLibraryRow& r = row->second;
        auto* item = new QTreeWidgetItem(twHits);
        item->setText(0, QString::number(hit.Move) + (hit.Swapped ? QStringLiteral(" ~") : QString()));
        item->setText(1, Utf8(r.Black));
        item->setText(2, Utf8(r.White));
        item->setText(3, Utf8(r.Date));
        item->setText(4, Utf8(r.Result).trimmed());
        QString next;
        for (const TContinuation& c : result_.Continuations) {
            if (hit.NextPoint == c.Point && hit.NextColor == c.Color) {
                next = QChar::fromLatin1(c.Letter);
            }
        }
        item->setText(5, next);
        item->setData(0, Qt::UserRole, hit.Move);
        item->setData(1, Qt::UserRole, QFile::decodeName(r.Path.c_str()));
        item->setData(2, Qt::UserRole, r.Game);
    }
    QString status = tr("%n game(s) found", nullptr, static_cast<int>(result_.Hits.size())) +
                     QStringLiteral(" · ") + tr("%n searched", nullptr, result_.Searched);
    if (result_.Hits.size() > static_cast<size_t>(ListedGames)) {
        status += QStringLiteral(" · ") + tr("the first %1 listed").arg(ListedGames);
    }
    if (result_.Cancelled) {
        status += QStringLiteral(" · ") + tr("cancelled");
    }
    lbSearchStatus->setText(status);
    ShowPattern();
    if (ShowContinuations && !request.Query.Narrow) {
        ShowContinuations(result_.Continuations);
    }
}

void TBoardSearchPanel::ShowPattern()
{
    if (marking_) {
        lbPattern->setPixmap(
            QPixmap::fromImage(SearchBoardImage(markBoard_, &markArea_, {}, PatternSide, dontCare_)));
        return;
    }
    if (!haveResult_) {
        TSearchBoard empty;
        empty.Colors.assign(361, 0);
        lbPattern->setPixmap(QPixmap::fromImage(SearchBoardImage(empty, nullptr, {}, PatternSide)));
        return;
    }
    lbPattern->setPixmap(QPixmap::fromImage(SearchBoardImage(last_.Query.Board,
                                                             last_.Pattern ? &last_.Query.Area : nullptr,
                                                             result_.Continuations, PatternSide, last_.Query.DontCare)));
}

void TBoardSearchPanel::OpenHit()
{
    QTreeWidgetItem* item = twHits->currentItem();
    if (item == nullptr) {
        return;
    }
    emit OpenAtMove(item->data(1, Qt::UserRole).toString(), item->data(0, Qt::UserRole).toInt(),
                    item->data(2, Qt::UserRole).toInt());
}
