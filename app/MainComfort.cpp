// The main window's everyday comforts: keys and the wheel that move through the game, the
// point under the mouse in the status bar, records dropped on the window, the recent
// files, the SGF and picture exports, and Go to Move.
#include "app/Main.h"

#include <QAction>
#include <QBuffer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <sys/stat.h>

#include "app/QtPaths.h"
#include "base/FileWriter.h"
#include "base/Ref.h"
#include "board/Goboard.h"
#include "record/SgfExport.h"
#include "record/VrkFiles.h"

namespace {

constexpr int CoordinateWidth = 50;
constexpr int WheelNotch = 120;        // eighths of a degree per notch of a mouse wheel
constexpr int PageMoves = 10;          // the scroll bar's page step
constexpr int RecentEntryWidth = 480;  // pixels of the menu a recent path may take

const char* const SgfFilter = QT_TRANSLATE_NOOP("TFormMain", "SGF Files (*.sgf);;All Files (*)");
const char* const PngFilter = QT_TRANSLATE_NOOP("TFormMain", "PNG Images (*.png);;All Files (*)");

}  // namespace

// ---------------------------------------------------------------------------------------
// Components and menu entries

void TFormMain::CreateComfortComponents()
{
    StatusPanels[3] = new QLabel(StatusBar);
    StatusPanels[3]->setObjectName(QStringLiteral("StatusPanel3"));
    StatusPanels[3]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusPanels[3]->setFixedWidth(CoordinateWidth);
    StatusPanels[3]->setAlignment(Qt::AlignCenter);
    StatusBar->addPermanentWidget(StatusPanels[3]);

    // A click gives the board the keys; the click itself reaches the board as before.
    board_->setFocusPolicy(Qt::StrongFocus);
    board_->OnMouseMove = [this](int cx, int cy) { BoardMouseMove(cx, cy); };
    board_->installEventFilter(this);
    ScrollBar1->installEventFilter(this);
    // The memo would take a dropped file as text while it is editable.
    mmFigText->viewport()->installEventFilter(this);
    setAcceptDrops(true);
}

void TFormMain::CreateExportEntries(QMenu* file)
{
    mnExportSgf = file->addAction(tr("Export S&GF..."));
    mnExportSgf->setObjectName(QStringLiteral("mnExportSgf"));
    mnExportImage = file->addAction(tr("Export &Image..."));
    mnExportImage->setObjectName(QStringLiteral("mnExportImage"));
    connect(mnExportSgf, &QAction::triggered, this, &TFormMain::mnExportSgfClick);
    connect(mnExportImage, &QAction::triggered, this, &TFormMain::mnExportImageClick);
}

void TFormMain::CreateRecentEntries(QMenu* file)
{
    for (int i = 0; i < TRecentFiles::MaxCount; ++i) {
        QAction* action = file->addAction(QString());
        action->setObjectName(QStringLiteral("mnRecent%1").arg(i + 1));
        action->setVisible(false);
        connect(action, &QAction::triggered, this, [this, action] { mnRecentClick(action); });
        mnRecent[i] = action;
    }
    RecentSeparator = file->addSeparator();
    RecentSeparator->setVisible(false);
}

void TFormMain::CreateGotoEntry(QMenu* edit)
{
    edit->addSeparator();
    mnGotoMove = edit->addAction(tr("&Go to Move..."));
    mnGotoMove->setObjectName(QStringLiteral("mnGotoMove"));
    mnGotoMove->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(mnGotoMove, &QAction::triggered, this, &TFormMain::mnGotoMoveClick);
}

// ---------------------------------------------------------------------------------------
// Keys, wheel and the point under the mouse

bool TFormMain::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((watched == board_ || watched == ScrollBar1) && type == QEvent::KeyPress) {
        return NavigationKey(static_cast<QKeyEvent*>(event));
    }
    if (watched == board_) {
        if (type == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
            // The press that follows only gives the board the focus (see BoardMouseDown).
            focusClick_ = true;
        } else if (type == QEvent::MouseButtonRelease) {
            focusClick_ = false;
        }
        if (type == QEvent::Wheel) {
            BoardWheel(static_cast<QWheelEvent*>(event));
            return true;
        }
        if (type == QEvent::MouseMove) {
            // Inside the board the board's OnMouseMove follows and names the point.
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            int cx = 0;
            int cy = 0;
            if (!board_->PointAt(at.x(), at.y(), cx, cy)) {
                StatusPanels[3]->clear();
            }
        } else if (type == QEvent::Leave) {
            StatusPanels[3]->clear();
        }
        return false;
    }
    if (watched == mmFigText->viewport()) {
        if (type == QEvent::DragEnter || type == QEvent::DragMove) {
            return AcceptRecordDrag(static_cast<QDropEvent*>(event));
        }
        if (type == QEvent::Drop) {
            return DropRecord(static_cast<QDropEvent*>(event));
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TFormMain::NavigationKey(QKeyEvent* event)
{
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    // Wide enough for a step beyond the largest move number.
    const long long current = board_->CurrentMoveno();
    long long target = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        target = current - 1;
        break;
    case Qt::Key_Right:
        target = current + 1;
        break;
    case Qt::Key_PageUp:
        target = current - PageMoves;
        break;
    case Qt::Key_PageDown:
        target = current + PageMoves;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = board_->LastMoveno();
        break;
    default:
        return false;
    }
    // At either end nothing changes, and nothing is refreshed.
    target = std::clamp<long long>(target, 0, board_->LastMoveno());
    if (target != current) {
        board_->GotoMoveno(static_cast<int>(target));
    }
    event->accept();
    return true;
}

void TFormMain::BoardWheel(QWheelEvent* event)
{
    event->accept();
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        return;
    }
    // A turn of the other way starts afresh, so that a touchpad's remainder of one way
    // does not swallow the first step of the other.
    if ((delta > 0) != (wheelDelta_ > 0)) {
        wheelDelta_ = 0;
    }
    wheelDelta_ += delta;
    const int notches = wheelDelta_ / WheelNotch;
    if (notches == 0) {
        return;
    }
    wheelDelta_ -= notches * WheelNotch;
    // Turning the wheel away from the user (up) goes back, towards the user forward.
    const long long target = std::clamp<long long>(
        static_cast<long long>(board_->CurrentMoveno()) - notches, 0, board_->LastMoveno());
    if (target != board_->CurrentMoveno()) {
        board_->GotoMoveno(static_cast<int>(target));
    }
}

QString TFormMain::CoordinateText(int cx, int cy) const
{
    QStringList h;
    QStringList v;
    board_->CoordinateLabels(h, v);
    int vx = cx;
    int vy = cy;
    board_->Cells().MapToView(vx, vy);
    const QString across = h.value(vx - 1).trimmed();
    const QString down = v.value(vy - 1).trimmed();
    // A quarter turn puts the row labels along the top and the column letters down the
    // side.
    const TMapAngle angle = board_->Cells().MapAngle;
    return angle == mapaLeft || angle == mapaRight ? down + across : across + down;
}

void TFormMain::BoardMouseMove(int cx, int cy)
{
    StatusPanels[3]->setText(CoordinateText(cx, cy));
}

// ---------------------------------------------------------------------------------------
// Drag and drop

QString TFormMain::DroppedRecord(const QMimeData* mime)
{
    if (mime == nullptr || !mime->hasUrls()) {
        return QString();
    }
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile()) {
            continue;
        }
        const QString path = url.toLocalFile();
        if (IsRecordFileName(LocalPath(path))) {
            return path;
        }
    }
    return QString();
}

bool TFormMain::AcceptRecordDrag(QDropEvent* event)
{
    // A copy, never a move: the source must not delete the file it let go.
    if (DroppedRecord(event->mimeData()).isEmpty() ||
        !(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

bool TFormMain::DropRecord(QDropEvent* event)
{
    if (!AcceptRecordDrag(event)) {
        return false;
    }
    const QString path = QFileInfo(DroppedRecord(event->mimeData())).absoluteFilePath();
    QTimer::singleShot(0, this, [this, path] { OpenAfterSave(path); });
    return true;
}

void TFormMain::dragEnterEvent(QDragEnterEvent* event)
{
    AcceptRecordDrag(event);
}

void TFormMain::dragMoveEvent(QDragMoveEvent* event)
{
    AcceptRecordDrag(event);
}

void TFormMain::dropEvent(QDropEvent* event)
{
    DropRecord(event);
}

void TFormMain::OpenAfterSave(const QString& path, int game)
{
    if (SaveFile(QFile::decodeName(gameFile_->FileName.c_str()), true) == TPrompter::Cancel) {
        return;
    }
    OpenFile(path, std::string(), game);
}

// ---------------------------------------------------------------------------------------
// Recent files

void TFormMain::AddRecent(const QString& path)
{
    recentFiles_.Add(LocalPath(QFileInfo(path).absoluteFilePath()));
    UpdateRecentMenu();
}

void TFormMain::UpdateRecentMenu()
{
    const std::vector<std::string>& files = recentFiles_.Files();
    const QFontMetrics metrics(mnFile->font());
    for (int i = 0; i < TRecentFiles::MaxCount; ++i) {
        QAction* action = mnRecent[i];
        if (static_cast<size_t>(i) >= files.size()) {
            action->setVisible(false);
            action->setData(QVariant());
            continue;
        }
        const QString path = QFile::decodeName(files[static_cast<size_t>(i)].c_str());
        QString shown = metrics.elidedText(path, Qt::ElideMiddle, RecentEntryWidth);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        action->setStatusTip(path);
        action->setData(path);
        action->setVisible(true);
    }
    RecentSeparator->setVisible(!files.empty());
}

void TFormMain::mnRecentClick(QAction* sender)
{
    const QString path = sender->data().toString();
    if (path.isEmpty()) {
        return;
    }
    // Only a file that is gone is taken from the list; one that cannot be reached (a
    // folder without permission, a loop of links) stays, and opening it tells why.
    struct stat st {};
    if (::stat(LocalPath(path).c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        recentFiles_.Remove(LocalPath(path));
        UpdateRecentMenu();
        Prompter().ShowError(this, tr("The file \"%1\" no longer exists. It has "
                                      "been removed from the recent files.")
                                       .arg(path));
        return;
    }
    OpenAfterSave(path);
}

// ---------------------------------------------------------------------------------------
// Exports and Go to Move

QString TFormMain::ExportPreset(const QString& tail, const QString& suffix) const
{
    if (gameFile_->FileName.empty()) {
        return QFile::decodeName(refs_->DataFolder.c_str()) + QStringLiteral("*.") + suffix;
    }
    const QFileInfo info(QFile::decodeName(gameFile_->FileName.c_str()));
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + tail +
           QLatin1Char('.') + suffix;
}

QString TFormMain::SgfExportPreset() const
{
    const QString preset = ExportPreset(QString(), QStringLiteral("sgf"));
    if (gameFile_->FileName.empty() || !IsSgfFileName(gameFile_->FileName)) {
        return preset;  // the native file's name with ".sgf"
    }
    // Never the open file itself: the first free "name-1.sgf", "name-2.sgf" ...
    const QFileInfo info(QFile::decodeName(gameFile_->FileName.c_str()));
    for (int k = 1;; ++k) {
        const QString name = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                             QStringLiteral("-%1.sgf").arg(k);
        if (!QFileInfo::exists(name)) {
            return name;
        }
    }
}

bool TFormMain::WriteExport(const QString& path, const QByteArray& bytes)
{
    // The one writer of the programs: a failed export leaves an earlier file of that name
    // as it was, and a device, a FIFO or a read-only file is refused.
    try {
        WriteFileSafely(LocalPath(path), bytes.toStdString());
    } catch (const TWriteError& e) {
        Prompter().ShowError(
            this,
            tr("Cannot write \"%1\": %2").arg(path, QString::fromLocal8Bit(e.Reason().c_str())));
        return false;
    }
    return true;
}

void TFormMain::mnExportSgfClick()
{
    // What Save would write, without writing the record: it stays as modified as it was.
    gameFile_->Moves.Assign(GameMoves());
    recordChanged_ = true;
    std::vector<std::string> lost;
    StoreFigureText(lost);
    ReportLostCharacters(lost);

    const QString name =
        Prompter().ChooseSaveFile(this, SgfExportPreset(), tr(SgfFilter), QStringLiteral("sgf"),
                                  tr("Export SGF"));
    if (name.isEmpty()) {
        return;
    }
    WriteExport(name, QByteArray::fromStdString(ExportSgf(*gameFile_)));
}

QImage TFormMain::BoardImage(int minSide) const
{
    const int w = board_->width();
    const int h = board_->height();
    const int side = std::min(w, h);
    if (side < 1) {
        return QImage();
    }
    // A whole factor keeps every line of the board as sharp as on the screen.
    const int factor = std::max(
        {1, (minSide + side - 1) / side, static_cast<int>(std::ceil(board_->devicePixelRatioF()))});
    QImage image(w * factor, h * factor, QImage::Format_RGB32);
    if (image.isNull()) {
        return image;
    }
    image.setDevicePixelRatio(factor);
    {
        QPainter painter(&image);
        board_->PaintBoard(painter, QRegion(0, 0, w, h));
    }
    // The board made its pictures for the export's scale; the screen needs its own again.
    board_->update();
    // The square in the middle holds the board, its coordinates and a narrow edge.
    QImage square = image.copy(((w - side) / 2) * factor, ((h - side) / 2) * factor, side * factor,
                               side * factor);
    square.setDevicePixelRatio(1.0);
    return square;
}

void TFormMain::mnExportImageClick()
{
    // The shown move in the name, so that pictures of several moves do not collide.
    const QString preset =
        ExportPreset(QStringLiteral("-%1").arg(board_->CurrentMoveno()), QStringLiteral("png"));
    const QString name = Prompter().ChooseSaveFile(this, preset, tr(PngFilter),
                                                   QStringLiteral("png"), tr("Export Image"));
    if (name.isEmpty()) {
        return;
    }
    const QImage image = BoardImage(1000);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (image.isNull() || !image.save(&buffer, "PNG")) {
            Prompter().ShowError(
                this, tr("Cannot write \"%1\": the picture could not be made.").arg(name));
            return;
        }
    }
    WriteExport(name, png);
}

void TFormMain::mnGotoMoveClick()
{
    const int last = board_->LastMoveno();
    int moveno = board_->CurrentMoveno();
    if (!Prompter().AskInteger(this, tr("Go to Move"), tr("Move number (0 to %1):").arg(last),
                               moveno, 0, last)) {
        return;
    }
    board_->GotoMoveno(moveno);
}
