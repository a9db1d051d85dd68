// The main window's components, menus and start-up, the mode switch and the View menu.
// Files and closing are in MainFiles.cpp; the board, Undo and automatic replay in
// MainBoard.cpp.
#include "app/Main.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/FigurePanel.h"
#include "app/Hdinfo.h"
#include "base/Ref.h"
#include "app/Startup.h"
#include "app/TryMode.h"
#include "base/UsrUtils.h"
#include "base/Version.h"
#include "app/WindowPlacement.h"
#include "board/Goboard.h"
#include "print/Prnpre.h"
#include "record/VrkFiles.h"

namespace {

constexpr int PanelWidth = 203;  // at least; wider where the font asks for it
constexpr int StatusWidths[3] = {80, 80, 50};

// A label that shows as much of its text as fits, with "..." at the end, and the whole
// text as its tooltip when it does not fit; text() stays the whole text.
class TElidedLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
        setToolTip(shown == text() ? QString() : text());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(area, static_cast<int>(alignment()), shown);
    }
};

// The players' labels, in the platform's font and colours; the name a step larger.
QLabel* PlayerLabel(const QString& name, const QString& text, QWidget* parent,
                    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, bool larger = false)
{
    auto* label = new TElidedLabel(text, parent);
    label->setObjectName(name);
    if (larger) {
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 1.15);
        label->setFont(font);
    }
    label->setAlignment(alignment);
    return label;
}

// A small stone of colour (1 black, 2 white) beside a player's name, as high as its text.
QLabel* StoneLabel(const QString& name, int color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    const qreal ratio = parent->devicePixelRatioF();
    const int side = std::max(10, parent->fontMetrics().height() * 3 / 4);
    QPixmap stone(QSize(side, side) * ratio);
    stone.setDevicePixelRatio(ratio);
    stone.fill(Qt::transparent);
    QPainter painter(&stone);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color == 1 ? QColor(0, 0, 0) : QColor(90, 90, 90), 1));
    painter.setBrush(color == 1 ? QColor(20, 20, 20) : QColor(250, 250, 250));
    painter.drawEllipse(QRectF(0.5, 0.5, side - 1, side - 1));
    painter.end();
    label->setPixmap(stone);
    label->setFixedSize(side, side);
    return label;
}

QAction* MenuEntry(QMenu* menu, const QString& name, const QString& caption,
                   const QKeySequence& shortcut = QKeySequence())
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    return action;
}

}  // namespace

TFormMain::TFormMain(const QString& programFolder, const QString& fileName, QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("FormMain"));
    resize(640, 480);
    CreateComponents();
    CreateMenus();
    FormCreate(programFolder, fileName);
}

TFormMain::~TFormMain()
{
    // The engine's move under way is not waited for.
    EndPlay();
    // The board's events reach into the window; the window's parts go first.
    board_->OnMouseDown = nullptr;
    board_->OnMouseMove = nullptr;
    board_->OnScroll = nullptr;
    board_->Replayer = nullptr;
}

void TFormMain::CreateComponents()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    auto* clientLayout = new QHBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    setCentralWidget(client);

    board_ = new TGoBoard(client);
    board_->setObjectName(QStringLiteral("Board"));
    board_->ReadOnly = false;
    board_->SetBoardSize(19);
    board_->BoardColor = 33023;
    // Around the board: the window's colour, tinted with the wood of the board picture.
    board_->BackColor = TGoBoard::AutoBackColor;
    board_->NumFontName = QString::fromUtf8("ＭＳ ゴシック");
    board_->NumFontHeightR = 1.0;
    board_->PrintCoordinate = false;
    board_->PairGoFlag = false;
    board_->Cells().PrintNumber = true;
    board_->Cells().MapMirror = 0;
    board_->Cells().MapAngle = mapaNone;
    board_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    clientLayout->addWidget(board_, 1);

    Panel1 = new QWidget(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    clientLayout->addWidget(Panel1);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(6, 6, 6, 6);
    panelLayout->setSpacing(6);

    // One box per player: a small stone of the player's colour, the name and the rank, the
    // captured stones.
    auto playerBox = [this, panelLayout](const QString& boxName, const QString& caption,
                                         const QString& prefix, int color,
                                         const QString& capturedName, QLabel*& name, QLabel*& rank,
                                         QLabel*& captured) {
        auto* box = new QGroupBox(caption, Panel1);
        box->setObjectName(boxName);
        auto* grid = new QGridLayout(box);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(2);
        QLabel* stone = StoneLabel("lb" + prefix + "Stone", color, box);
        name = PlayerLabel("lb" + prefix + "Name", QStringLiteral("1234567890"), box,
                           Qt::AlignLeft | Qt::AlignVCenter, true);
        rank = PlayerLabel("lb" + prefix + "Rank", QStringLiteral("12k*"), box,
                           Qt::AlignRight | Qt::AlignVCenter);
        QLabel* label = PlayerLabel(capturedName, tr("Captured"), box);
        // Never narrower than its word, in either language.
        label->setMinimumWidth(label->sizeHint().width());
        captured = PlayerLabel("lb" + prefix + "Captured", QStringLiteral("123"), box,
                               Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(stone, 0, 0, Qt::AlignVCenter);
        grid->addWidget(name, 0, 1);
        grid->addWidget(rank, 0, 2);
        grid->addWidget(label, 1, 1);
        grid->addWidget(captured, 1, 2);
        grid->setColumnStretch(1, 1);
        panelLayout->addWidget(box);
        return box;
    };
    GroupBox1 = playerBox(QStringLiteral("GroupBox1"), tr("White"), QStringLiteral("W"), 2,
                          QStringLiteral("Label2"), lbWName, lbWRank, lbWCaptured);
    Label2 = GroupBox1->findChild<QLabel*>(QStringLiteral("Label2"));
    GroupBox2 = playerBox(QStringLiteral("GroupBox2"), tr("Black"), QStringLiteral("B"), 1,
                          QStringLiteral("Label4"), lbBName, lbBRank, lbBCaptured);
    // The panel is as wide as the word "Captured" and its count need, and about 26 average
    // characters of the platform's font; at least the classic width.
    Panel1->setFixedWidth(std::max({PanelWidth, GroupBox1->minimumSizeHint().width() + 12,
                                    Panel1->fontMetrics().averageCharWidth() * 26}));
    Label4 = GroupBox2->findChild<QLabel*>(QStringLiteral("Label4"));

    CreateVariationComponents(panelLayout);
    mmFigText = new QPlainTextEdit(Panel1);
    mmFigText->setObjectName(QStringLiteral("mmFigText"));
    mmFigText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    panelLayout->addWidget(mmFigText, 1);
    // A line under the comment for what opening a file noted without losing anything
    // (characters kept as codes, a character set guessed): said once, quietly.
    auto* note = new QLabel(Panel1);
    note->setObjectName(QStringLiteral("lbNote"));
    note->setWordWrap(true);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    note->hide();
    panelLayout->addWidget(note);
    connect(mmFigText, &QPlainTextEdit::textChanged, this, [this] {
        if (mmFigText->toPlainText() != figTextShown_) {
            setWindowModified(true);
        }
    });

    auto* strip = new QHBoxLayout();
    strip->setSpacing(4);
    Label1 = new QLabel(tr("Move No."), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    lbMoveno = new QLabel(QStringLiteral("0"), Panel1);
    lbMoveno->setObjectName(QStringLiteral("lbMoveno"));
    lbMoveno->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    btnAuto = new QPushButton(tr("Auto"), Panel1);
    btnAuto->setObjectName(QStringLiteral("btnAuto"));
    strip->addWidget(Label1);
    strip->addWidget(lbMoveno, 1);
    strip->addWidget(btnAuto);
    panelLayout->addLayout(strip);
    lbMoveInfo = new QLabel(Panel1);
    lbMoveInfo->setObjectName(QStringLiteral("lbMoveInfo"));
    panelLayout->addWidget(lbMoveInfo);

    ScrollBar1 = new QScrollBar(Qt::Horizontal, Panel1);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setFixedHeight(16);
    ScrollBar1->setPageStep(10);
    ScrollBar1->setRange(0, 0);
    // Reached with Tab, the arrow and page keys move through the game.
    ScrollBar1->setFocusPolicy(Qt::StrongFocus);
    panelLayout->addWidget(ScrollBar1);
    board_->SetScrollMoveno(ScrollBar1);

    StatusBar = statusBar();
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(StatusBar);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i < 2) {
            // At least the classic width; wider where a language needs it ("コミ: 黒6目半").
            StatusPanels[i]->setMinimumWidth(StatusWidths[i]);
            StatusBar->addWidget(StatusPanels[i]);
        } else {
            // The last panel reaches to the right edge, so that long results fit.
            StatusPanels[i]->setMinimumWidth(StatusWidths[i]);
            StatusBar->addWidget(StatusPanels[i], 1);
        }
    }

    tmAuto = new QTimer(this);
    tmAuto->setObjectName(QStringLiteral("tmAuto"));
    tmAuto->setInterval(0);
    connect(tmAuto, &QTimer::timeout, this, &TFormMain::tmAutoTimer);

    board_->OnMouseDown = [this](Qt::MouseButton button, int cx, int cy, int phase, int& newphase) {
        BoardMouseDown(button, cx, cy, phase, newphase);
    };
    board_->OnScroll = [this](TGoBoard&) { BoardScroll(); };
    connect(btnAuto, &QPushButton::clicked, this, &TFormMain::btnAutoClick);
    CreateComfortComponents();
    CreateReviewComponents();
}

void TFormMain::CreateMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* file = bar->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("mnFile"));
    mnFile = file;
    mnNewFile = MenuEntry(file, QStringLiteral("mnNewFile"), tr("&New File"), QKeySequence::New);
    file->addSeparator();
    mnOpen = MenuEntry(file, QStringLiteral("mnOpen"), tr("&Open..."), QKeySequence::Open);
    CreateEncodingEntry(file);
    CreateLibraryEntry(file);
    file->addSeparator();
    mnSave =
        MenuEntry(file, QStringLiteral("mnSave"), tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    mnSaveAs = MenuEntry(file, QStringLiteral("mnSaveAs"), tr("Save &As..."), QKeySequence::SaveAs);
    CreateExportEntries(file);
    file->addSeparator();
    mnPrint = MenuEntry(file, QStringLiteral("mnPrint"), tr("&Print"),
                        QKeySequence(Qt::CTRL | Qt::Key_P));
    file->addSeparator();
    CreateRecentEntries(file);
    mnExit = MenuEntry(file, QStringLiteral("mnExit"), tr("E&xit"), QKeySequence::Quit);
    connect(mnNewFile, &QAction::triggered, this, &TFormMain::mnNewFileClick);
    connect(mnOpen, &QAction::triggered, this, &TFormMain::mnOpenClick);
    connect(mnSave, &QAction::triggered, this, &TFormMain::mnSaveClick);
    connect(mnSaveAs, &QAction::triggered, this, &TFormMain::mnSaveAsClick);
    connect(mnPrint, &QAction::triggered, this, &TFormMain::mnPrintClick);
    connect(mnExit, &QAction::triggered, this, &TFormMain::mnExitClick);

    QMenu* edit = bar->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("mnEdit"));
    ModeGroup = new QActionGroup(this);
    ModeGroup->setObjectName(QStringLiteral("ModeGroup"));
    mnViewMode = MenuEntry(edit, QStringLiteral("mnViewMode"), tr("View Mode"));
    mnEditMode = MenuEntry(edit, QStringLiteral("mnEditMode"), tr("Edit Mode"));
    for (QAction* a : {mnViewMode, mnEditMode}) {
        a->setCheckable(true);
        ModeGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] { mnViewModeClick(a); });
    }
    edit->addSeparator();
    mnClearMoves = MenuEntry(edit, QStringLiteral("mnClearMoves"), tr("&Clear Moves"));
    mnUndoMove = MenuEntry(edit, QStringLiteral("mnUndoMove"), tr("&Undo Move"),
                           QKeySequence(Qt::CTRL | Qt::Key_U));
    connect(mnClearMoves, &QAction::triggered, this, &TFormMain::mnClearMovesClick);
    connect(mnUndoMove, &QAction::triggered, this, &TFormMain::mnUndoMoveClick);
    CreateGotoEntry(edit);
    CreateVariationEntries(edit);
    CreatePlayEntries(edit);

    QMenu* view = bar->addMenu(tr("&View"));
    view->setObjectName(QStringLiteral("mnView"));
    mnPrintNumber = MenuEntry(view, QStringLiteral("mnPrintNumber"), tr("Print &Numbers"));
    mnPrintNumber->setCheckable(true);
    connect(mnPrintNumber, &QAction::triggered, this, &TFormMain::mnPrintNumberClick);
    view->addSeparator();
    QMenu* angle = view->addMenu(tr("Angle"));
    angle->setObjectName(QStringLiteral("Angle1"));
    AngleGroup = new QActionGroup(this);
    AngleGroup->setObjectName(QStringLiteral("AngleGroup"));
    const struct {
        QAction** action;
        const char* name;
        const char* caption;
        int tag;
    } angles[] = {{&None1, "None1", QT_TR_NOOP("None"), mapaNone},
                  {&Left1, "Left1", QT_TR_NOOP("Left"), mapaLeft},
                  {&Right1, "Right1", QT_TR_NOOP("Right"), mapaRight},
                  {&N1801, "N1801", QT_TR_NOOP("180"), mapa180}};
    for (const auto& a : angles) {
        QAction* action = MenuEntry(angle, QString::fromLatin1(a.name), tr(a.caption));
        action->setCheckable(true);
        action->setData(a.tag);
        AngleGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, action] { N1801Click(action); });
        *a.action = action;
    }
    None1->setChecked(true);
    QMenu* mirror = view->addMenu(tr("Mirror"));
    mirror->setObjectName(QStringLiteral("Mirror1"));
    mnHorizontal = MenuEntry(mirror, QStringLiteral("mnHorizontal"), tr("Horizontal"));
    mnVertical = MenuEntry(mirror, QStringLiteral("mnVertical"), tr("Vertical"));
    for (QAction* a : {mnHorizontal, mnVertical}) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { mnVerticalClick(a); });
    }
    view->addSeparator();
    CreateViewEntries(view);

    QMenu* option = bar->addMenu(tr("&Option"));
    option->setObjectName(QStringLiteral("mnOption"));
    mnGameInfomation =
        MenuEntry(option, QStringLiteral("mnGameInfomation"), tr("Game Information"));
    connect(mnGameInfomation, &QAction::triggered, this, &TFormMain::mnGameInfomationClick);
    CreateLanguageEntries(option);
    CreateReviewEntries(bar, option);

    QMenu* help = bar->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("mnHelp"));
    CreateHelpEntries(help);
    About1 = MenuEntry(help, QStringLiteral("About1"), tr("&About"));
    connect(About1, &QAction::triggered, this, &TFormMain::About1Click);

    // The window's context menu. Its shortcut is shown, not bound: Ctrl+U belongs to the
    // menu bar's "Undo Move", which does the same.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    UndoMove1 = MenuEntry(PopupMenu1, QStringLiteral("UndoMove1"), tr("Undo Move"),
                          QKeySequence(Qt::CTRL | Qt::Key_U));
    UndoMove1->setShortcutContext(Qt::WidgetShortcut);
    connect(UndoMove1, &QAction::triggered, this, &TFormMain::UndoMove1Click);

    // The replay speeds, opened by the Auto button.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    SpeedGroup = new QActionGroup(this);
    SpeedGroup->setObjectName(QStringLiteral("SpeedGroup"));
    const struct {
        QAction** action;
        const char* name;
        const char* caption;
        int tag;
    } speeds[] = {{&Quick1, "Quick1", QT_TR_NOOP("Quick"), 750},
                  {&Normal1, "Normal1", QT_TR_NOOP("Normal"), 3000},
                  {&Slow1, "Slow1", QT_TR_NOOP("Slow"), 10000},
                  {&Stop1, "Stop1", QT_TR_NOOP("Stop"), 0}};
    for (const auto& s : speeds) {
        QAction* action = MenuEntry(PopupMenu2, QString::fromLatin1(s.name), tr(s.caption));
        action->setCheckable(true);
        action->setData(s.tag);
        SpeedGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, action] { Stop1Click(action); });
        *s.action = action;
    }
    connect(PopupMenu2, &QMenu::aboutToShow, this, &TFormMain::PopupMenu2Popup);
}

void TFormMain::FormCreate(const QString& programFolder, const QString& fileName)
{
    refs_ = std::make_unique<TRefs>(FoldersOfProgram(programFolder));
    board_->SetImageFolder(QFile::decodeName(refs_->BitmapFolder.c_str()));
    board_->LangCode = "US";
    // Before the record exists, so that it takes the texts of the user's language.
    const bool japanese = ProgramSpeaksJapanese(*refs_);
    SetEnvVar("Language", japanese ? "Japanese" : "English");
    gameFile_ = std::make_unique<TVRKFile>();
    recentFiles_.Load(*refs_);
    UpdateRecentMenu();
    LoadViewSettings();

    OpenFile(fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath());
    SetViewMode(!gameFile_->FileName.empty());
    openDialogName_ = QFile::decodeName(refs_->DataFolder.c_str()) + QStringLiteral("*.vrk");

    int left = x();
    int top = y();
    int width = this->width();
    int height = this->height();
    refs_->ApplyPlacement(1, left, top, width, height);
    if (refs_->ReadString(TRefs::EditorSection, "Win01", "").empty()) {
        // No saved placement: a size that suits a present-day screen, in its middle.
        const QRect screen = this->screen()->availableGeometry();
        resize(std::min(1000, screen.width() * 4 / 5), std::min(760, screen.height() * 4 / 5));
        move(screen.center() - rect().center());
    } else {
        // A placement beyond the screens (a huge size crashed the window system) is fitted
        // to them; one off every screen is ignored.
        std::vector<QRect> screens;
        for (const QScreen* screen : QGuiApplication::screens()) {
            screens.push_back(screen->availableGeometry());
        }
        QRect fitted;
        if (FitPlacement(left, top, width, height, screens, fitted)) {
            move(fitted.topLeft());
            resize(fitted.size());
        }
    }

    ShowLanguageChoice();
    mnPrintNumber->setChecked(refs_->PrintNumber);
    board_->Cells().PrintNumber = refs_->PrintNumber;
    // The arrow keys work at once.
    board_->setFocus();
    starting_ = false;
}

bool TFormMain::IsViewMode() const
{
    return mnViewMode->isChecked();
}

QString TFormMain::StatusText(int panel) const
{
    return panel >= 0 && panel < 4 ? StatusPanels[panel]->text() : QString();
}

void TFormMain::SetViewMode(bool view)
{
    mnViewModeClick(view ? mnViewMode : mnEditMode);
}

void TFormMain::mnViewModeClick(QAction* sender)
{
    sender->setChecked(true);
    const bool view = mnViewMode->isChecked();
    board_->ReadOnly = view;
    mmFigText->setReadOnly(view);
    mnClearMoves->setEnabled(!view && board_->LastMoveno() > board_->CurrentMoveno());
    mnUndoMove->setEnabled(!view);
    UndoMove1->setEnabled(!view);
    StatusPanels[0]->setText(view ? tr("View mode") : tr("Edit mode"));
    UpdateVariationState();
}

void TFormMain::mnPrintNumberClick()
{
    const bool on = mnPrintNumber->isChecked();
    refs_->PrintNumber = on;
    board_->Cells().PrintNumber = on;
    board_->GotoMoveno(board_->CurrentMoveno());
}

void TFormMain::N1801Click(QAction* sender)
{
    sender->setChecked(true);
    ApplyOrientation();
    StoreViewSettings();
}

void TFormMain::mnVerticalClick(QAction*)
{
    ApplyOrientation();
    StoreViewSettings();
}

void TFormMain::mnGameInfomationClick()
{
    // The dialog edits a copy; the size stays as it is once the board holds any entry.
    TVRKHeader header = gameFile_->Header;
    {
        TFormHeaderInfo form(this);
        form.SetGameMoves(GameMoves().LastMoveno());
        form.EditHeader(header, IsViewMode(), !GameMoves().Empty());
    }
    gameFile_->Header = header;
    ShowHeader();
    recordChanged_ = true;
    UpdateModifiedMark();
}

void TFormMain::mnPrintClick()
{
    // The preview shows the moves on the board, also those not saved yet.
    gameFile_->Moves.Assign(GameMoves());
    recordChanged_ = true;
    TFormPreview preview(this);
    preview.SetOrientation(board_->Cells().MapAngle, board_->Cells().MapMirror,
                           board_->Cells().RowNumbering);
    preview.ShowPreview(*gameFile_, 1, GameMoves().LastMoveno());
}

void TFormMain::About1Click()
{
    Prompter().ShowInformation(this, AboutText());
}

void TFormMain::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu1->popup(event->globalPos());
    event->accept();
}
