#pragma once
// The main window: the board, the side panel with the players, the captured counts, the
// comment text of the shown move, the move number, automatic replay and the scroll bar,
// and the menus that open, save, replay and edit the one record of the run.

#include <QImage>
#include <QMainWindow>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "prompt/Prompter.h"
#include "base/RecentFiles.h"
#include "engine/MngMove.h"
#include "engine/PointNames.h"

class QAction;
class QByteArray;
class QActionGroup;
class QCloseEvent;
class QContextMenuEvent;
class QDockWidget;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QMimeData;
class QWheelEvent;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QStatusBar;
class QTimer;
class QWidget;
class QBoxLayout;
class QMenuBar;
class TBoardOverlay;
class TMistakesPanel;
class TReviewController;
class TScoreGraph;
struct TEngineEntry;
class TEngineOpponent;
class TFigurePanel;
class TFormLibrary;
class TGoBoard;
class TMoveList;
class TRefs;
class TTryMode;
class TVRKFig;
class TVRKFile;

class TFormMain : public QMainWindow {
    Q_OBJECT

public:
    // Creates the window and runs FormCreate: the settings of programFolder, then the
    // record fileName (made absolute against the current folder; empty or missing gives a
    // new record in Edit mode, a loaded record is shown in View mode).
    TFormMain(const QString& programFolder, const QString& fileName, QWidget* parent = nullptr);
    ~TFormMain() override;

    // The one record of the run, reset in place for every new or opened record.
    TVRKFile& GameFile() { return *gameFile_; }
    TGoBoard* Board() const { return board_; }
    TRefs& Refs() { return *refs_; }
    // The figure whose text the memo shows.
    TVRKFig* CurFig() const { return curFig_; }
    bool IsViewMode() const;
    // The text of status bar panel 0 (mode), 1 (komi), 2 (result or "Pass") or 3 (the
    // point under the mouse).
    QString StatusText(int panel) const;

    // The header of the record into the side panel, the caption, the komi panel and the
    // board size.
    void ShowHeader();
    // Loads path (empty or missing: a new record) and shows it from move 0 in View mode.
    // A file that cannot be read is reported; the window then shows a new record.
    // sgfCharset, when not empty, is the character set to read an SGF file in.
    // game, when not 0, is the game of a collection to open (from 1); otherwise a file of
    // several games asks which one (not at start-up, which opens the first).
    void OpenFile(const QString& path, const std::string& sgfCharset = std::string(),
                  int game = 0);
    // Brings the board's moves and the memo's text into the record; with ask, asks "Save?"
    // when it is modified (No when it is not); with an empty path, asks for a name; writes.
    // Yes: written. No: nothing to write or declined. Cancel: cancelled, or the write
    // failed (reported to the user; the record stays modified).
    TPrompter::TAnswer SaveFile(const QString& path, bool ask);

    // "Save?" as before Open, then OpenFile(path) unless the user cancelled. Used by drops
    // and the recent files.
    // game, when not 0, is the game of a collection to open (from 1).
    void OpenAfterSave(const QString& path, int game = 0);
    // The name of board point (cx, cy) as the shown labels give it ("D4" in the "US" style),
    // column letter first, after the view's turn and mirrors.
    QString CoordinateText(int cx, int cy) const;
    const TRecentFiles& RecentFiles() const { return recentFiles_; }
    // The board as shown, at least minSide pixels square (a whole multiple of its size on
    // the screen); a null image when the board has no size.
    QImage BoardImage(int minSide) const;

    // Variations (MainVariations.cpp). The game's moves: the board's, or those kept aside
    // while a diagram or tried moves are shown.
    const TMoveList& GameMoves() const;
    TFigurePanel* FigurePanel() const { return figurePanel_; }
    TTryMode& TryMode() { return *tryMode_; }

public slots:
    void mnNewFileClick();
    void mnOpenClick();
    void mnSaveClick();
    void mnSaveAsClick();
    // Copies the board's moves into the record and shows the print preview of moves 1 to
    // the board's last move.
    void mnPrintClick();
    void mnExitClick();
    // Both mode entries; sender is the chosen one.
    void mnViewModeClick(QAction* sender);
    // Edit mode: deletes every move after the shown one, after asking.
    void mnClearMovesClick();
    void mnUndoMoveClick();
    void mnPrintNumberClick();
    // The four angle entries; the tag is the rotation.
    void N1801Click(QAction* sender);
    // Both mirror entries.
    void mnVerticalClick(QAction* sender);
    // The game information dialog on the record's header (read-only in View mode).
    void mnGameInfomationClick();
    void About1Click();
    void btnAutoClick();
    void PopupMenu2Popup();
    // The four speed entries; the tag is the interval in milliseconds (0 stops).
    void Stop1Click(QAction* sender);
    // One step of the automatic replay; stops at the last move.
    void tmAutoTimer();
    void UndoMove1Click();
    // The recent files' entries; the entry's data is the path.
    void mnRecentClick(QAction* sender);
    // The record, with the board's moves and the memo's text, as an SGF file.
    void mnExportSgfClick();
    // The board as shown as a PNG picture.
    void mnExportImageClick();
    // Asks for a move number and shows it.
    void mnGotoMoveClick();
    // Coordinates on or off; remembered in the settings file.
    void mnCoordinatesClick();
    // Western or Top down: how the rows are numbered everywhere; remembered in the settings
    // file.
    void mnCoordinateSystemClick();
    // Asks for a character set and reads the SGF file of the record again in it, after
    // "Save?".
    void mnReopenEncodingClick();
    // Starts trying moves from the shown move, or ends trying (asking what to keep).
    void mnTryMovesClick();
    // Leaves a shown diagram or the tried moves for the game.
    void mnBackToGameClick();
    // Shows the library of records (created on first use); a game chosen there opens here.
    void mnLibraryClick();
    // Puts the floating library window beside the main window (or at the screen's right).
    void PlaceLibraryWindow();
    // The three language entries; the entry's data is the choice as OAK.INI keeps it. The
    // choice applies at the next start.
    void mnLanguageClick(QAction* sender);
    // The keys and mouse actions in a window beside the main window.
    void mnShortcutsClick();

public:
    // The About text: the version, the licence and the version of Qt.
    static QString AboutText();

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // A record file (IsRecordFileName: native, SGF or a server's format) dropped on the
    // window is opened.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The board's and the scroll bar's keys, the wheel and the leaving mouse over the
    // board, record files dropped on the memo.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateComponents();
    void CreateMenus();
    // The additions of MainComfort.cpp: the export entries after "Save As", the recent
    // files before "Exit", "Go to Move" in the Edit menu; the coordinate panel, the board's
    // focus and the event filters.
    void CreateExportEntries(QMenu* file);
    void CreateRecentEntries(QMenu* file);
    void CreateGotoEntry(QMenu* edit);
    // MainEncoding.cpp: "Reopen with Encoding" after "Open", enabled while the record
    // comes from an SGF file.
    void CreateEncodingEntry(QMenu* file);
    void NoteOpenedFile(const QString& path, bool loaded, const std::string& charset, int game);
    // The game of the collection at path to open, from 1, asked of the user when the SGF
    // file holds several games (0 for a file of one game); -1 when the user cancels.
    int ChooseCollectionGame(const QString& path, const std::string& sgfCharset);
    int SgfCharsetEntry() const;
    // File > Library... (MainLibrary.cpp).
    void CreateLibraryEntry(QMenu* file);
    void CreateComfortComponents();
    // The additions of MainView.cpp: "Coordinates" in the View menu; the angle, mirrors and
    // coordinates from the settings file and back; the board's orientation for the user's
    // choice and the record (records imported from SGF are turned the right way up).
    void CreateViewEntries(QMenu* view);
    void LoadViewSettings();
    void StoreViewSettings();
    TMapAngle UserAngle() const;
    TMapMirror UserMirror() const;
    TCoordinateSystem CoordinateSystem() const;
    void ApplyOrientation();
    // "name.vrk[*] — title — VRK Editor"; the mark shows while the record, the board's
    // moves or the memo differ from what was last read or written.
    QString CaptionText() const;
    void UpdateModifiedMark();
    // "Move 30: White G2" and whose turn it is, for the side panel.
    QString MoveInfoText() const;
    void ShowMoveInfo();
    // The figure list above the memo, try mode and their menu entries (MainVariations.cpp).
    void CreateVariationComponents(QBoxLayout* panelLayout);
    void CreateVariationEntries(QMenu* edit);
    // Board, memo and commands as the mode, a shown diagram and try mode allow them.
    void UpdateVariationState();
    // Ends a shown diagram and try mode without asking (a record is replaced).
    void EndVariations();
    // Asks what becomes of tried moves, if any; false when the user goes on trying.
    bool SettleTriedMoves();
    // Undo while a diagram or tried moves are shown; true when it was handled there.
    bool VariationUndo();
    // The memo's figure: the shown diagram, the chosen figure or the shown move's comment.
    TVRKFig& ViewFigure();
    // MainReview.cpp: the engine review. The graph and the mistakes as docks, the Review
    // menu before Option (added to the bar) and Option > Engines...; the review of a record
    // just opened; the graph, the mistakes and the engine's moves at the shown move.
    void CreateReviewComponents();
    void CreateReviewEntries(QMenuBar* bar, QMenu* option);
    void ReviewRecordLoaded();
    void ShowReviewAtMove();
    // The review's positions or the game changed: out of date marks, graph, mistakes.
    void RefreshReview();
    // The engine the review uses: the one it was made with when the list has it, else
    // the first of the list; false (reported) when the list is empty.
    bool ReviewEngine(TEngineEntry& engine);
    bool ChooseEngine(TEngineEntry& engine, const QString& title);
    void StartReview(int from);
    // MainPlay.cpp: Edit > Play against Engine and Pass.
    void CreatePlayEntries(QMenu* edit);
    // The entries' state and the mode panel's text.
    void UpdatePlayState();
    // Ends the game against the engine (a move it is thinking about is dropped).
    void EndPlay();
    // Asks the engine for its move when it is to move (off the window's thread).
    void EngineTurn();
    // After two passes: the engine's count of the game, and the game ends.
    void CountGame();
    // Undo during a game against the engine: back to the user's turn; false when no such
    // game is under way.
    bool PlayUndo();
    void GotoGameMove(int moveno);

public:
    TReviewController* ReviewControl() const { return reviewControl_; }
    // A game against the engine is under way; the user is to move (the engine is not
    // thinking).
    bool Playing() const { return engineColor_ != 0; }
    bool UserToMove() const;
    TScoreGraph* ScoreGraph() const { return scoreGraph_; }
    TMistakesPanel* MistakesPanel() const { return mistakesPanel_; }
    // Review menu: the whole main line, or from the shown move to the end.
    void mnReviewGameClick();
    void mnReviewFromHereClick();
    // The next or previous mistake of the list after or before the shown move.
    void mnNextMistakeClick();
    void mnPreviousMistakeClick();
    // The engine's line from the shown move (its best move and replies by genmove for both
    // sides) kept as a diagram named after the engine, the loss of the game's move in its
    // text. Off the window's thread; the figure appears when the engine is done.
    void mnKeepEngineLineClick();
    // The list of engines.
    void mnEnginesClick();
    // Starts a game against the engine from the shown position (asking for the engine and
    // its colour; the moves after the shown one are deleted after asking), or ends it.
    void mnPlayEngineClick();
    // The user passes in a game against the engine.
    void mnPassClick();
    // The print preview of the game figure and the biggest mistakes as diagrams.
    void mnPrintReviewClick();

private:
    // The additions of MainDesktop.cpp: Option > Language, Help > Keyboard Shortcuts.
    void CreateLanguageEntries(QMenu* option);
    void CreateHelpEntries(QMenu* help);
    // The check mark of the language entries from the settings.
    void ShowLanguageChoice();
    void FormCreate(const QString& programFolder, const QString& fileName);
    // "Save?" (Cancel or a failed save keeps the window open), placement, settings file.
    void FormClose(QCloseEvent* event);

    // The board's events.
    void BoardMouseDown(Qt::MouseButton button, int cx, int cy, int phase, int& newphase);
    void BoardScroll();
    void BoardMouseMove(int cx, int cy);

    // Left/Right one move, PageUp/PageDown ten, Home/End the first and last position;
    // false for other keys.
    bool NavigationKey(QKeyEvent* event);
    // One move per notch (120 eighths of a degree), smaller steps added up.
    void BoardWheel(QWheelEvent* event);
    // The first local record file of a drag, or an empty text.
    static QString DroppedRecord(const QMimeData* mime);
    // Takes a drag (as a copy) when it carries a record file.
    bool AcceptRecordDrag(QDropEvent* event);
    // Opens the dropped record once the drop is over, so that the drag's source is not
    // held by the "Save?" question.
    bool DropRecord(QDropEvent* event);

    // path to the front of the recent files and their menu entries.
    void AddRecent(const QString& path);
    void UpdateRecentMenu();
    // The name an export dialog starts with: the record's name with suffix (and tail
    // before it), or the data folder with "*." + suffix.
    QString ExportPreset(const QString& tail, const QString& suffix) const;
    // The name Export SGF suggests: the native file's name with ".sgf", or for a record
    // opened from SGF the first free "name-N.sgf", never the open file.
    QString SgfExportPreset() const;
    // Writes bytes through a temporary file renamed to path; false (reported) on failure.
    bool WriteExport(const QString& path, const QByteArray& bytes);

    void SetViewMode(bool view);
    void SetAutoInterval(int milliseconds);
    // Takes back the last move (asking first when it has a comment, which goes with it) or,
    // with no moves left, every setup stone (asking first).
    void UndoMove();
    // The stored figures with content at the moves from first to last.
    int FiguresOfMoves(int first, int last) const;
    // Removes the figures of the moves from first to last; the memo shows the shown move's.
    void RemoveFiguresOfMoves(int first, int last);

    // The memo's lines into CurFig, CurFig into the record, CurFig := the first figure of
    // the shown move. Characters CP932 cannot hold are added to lost.
    void StoreFigureText(std::vector<std::string>& lost);
    // The memo := the lines of CurFig.
    void LoadFigureText();
    // Tells the user which typed characters became "?".
    void ReportLostCharacters(const std::vector<std::string>& lost);

    std::unique_ptr<TRefs> refs_;
    std::unique_ptr<TBoardOverlay> overlay_;
    std::unique_ptr<TTryMode> tryMode_;
    TFigurePanel* figurePanel_ = nullptr;
    QAction* mnTryMoves = nullptr;
    QAction* mnBackToGame = nullptr;
    QLabel* lbTryMode = nullptr;
    std::unique_ptr<TVRKFile> gameFile_;
    TVRKFig* curFig_ = nullptr;
    QString figTextShown_;    // the memo's text as loaded, to tell whether it was edited
    QString openDialogName_;  // where the open dialog starts
    bool starting_ = true;    // FormCreate has not finished
    // The SGF file the record was imported from, until it is saved as a native record (empty
    // for a native record or a new one), and the character set the user chose to read it in
    // (empty: the file's own or a guess).
    QString sgfSource_;
    std::string sgfCharset_;
    int sgfGame_ = 0;  // the game of the collection opened, from 1; 0 for a single game
    QAction* mnReopenEncoding = nullptr;

    // Components.
    TGoBoard* board_ = nullptr;
    QWidget* Panel1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* lbWName = nullptr;
    QLabel* lbWRank = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lbWCaptured = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* lbBName = nullptr;
    QLabel* lbBRank = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lbBCaptured = nullptr;
    QPlainTextEdit* mmFigText = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lbMoveno = nullptr;
    QPushButton* btnAuto = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* StatusPanels[4] = {nullptr, nullptr, nullptr, nullptr};
    TRecentFiles recentFiles_;
    int wheelDelta_ = 0;  // wheel movement not yet turned into moves
    QTimer* tmAuto = nullptr;

    QMenu* PopupMenu1 = nullptr;
    QAction* UndoMove1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QActionGroup* SpeedGroup = nullptr;
    QAction* Quick1 = nullptr;
    QAction* Normal1 = nullptr;
    QAction* Slow1 = nullptr;
    QAction* Stop1 = nullptr;

    QAction* mnNewFile = nullptr;
    QAction* mnOpen = nullptr;
    QAction* mnSave = nullptr;
    QAction* mnSaveAs = nullptr;
    QAction* mnPrint = nullptr;
    QAction* mnExit = nullptr;
    QActionGroup* ModeGroup = nullptr;
    QAction* mnViewMode = nullptr;
    QAction* mnEditMode = nullptr;
    QAction* mnClearMoves = nullptr;
    QAction* mnUndoMove = nullptr;
    QAction* mnPrintNumber = nullptr;
    QActionGroup* AngleGroup = nullptr;
    QAction* None1 = nullptr;
    QAction* Left1 = nullptr;
    QAction* Right1 = nullptr;
    QAction* N1801 = nullptr;
    QAction* mnHorizontal = nullptr;
    QAction* mnVertical = nullptr;
    QAction* mnGameInfomation = nullptr;
    QAction* About1 = nullptr;
    QMenu* mnFile = nullptr;
    QAction* mnExportSgf = nullptr;
    QAction* mnExportImage = nullptr;
    QAction* mnRecent[TRecentFiles::MaxCount] = {};
    QAction* RecentSeparator = nullptr;
    QAction* mnGotoMove = nullptr;
    QAction* mnCoordinates = nullptr;
    QActionGroup* CoordinateGroup = nullptr;
    QAction* mnWestern = nullptr;
    QAction* mnTopDown = nullptr;
    QLabel* lbMoveInfo = nullptr;
    bool focusClick_ = false;  // the click under way gave the board the focus
    // The record's own modified state, measured again only after something may have
    // changed it (a stored comment, a save, an open, the game information), since
    // measuring writes the whole record out.
    bool recordModified_ = false;
    bool recordChanged_ = true;
    QAction* mnLibrary = nullptr;
    QDockWidget* dkLibrary = nullptr;
    TFormLibrary* formLibrary_ = nullptr;
    QActionGroup* LanguageGroup = nullptr;
    QAction* mnLanguageSystem = nullptr;
    QAction* mnLanguageEnglish = nullptr;
    QAction* mnLanguageJapanese = nullptr;
    QAction* mnShortcuts = nullptr;
    QWidget* shortcutsWindow_ = nullptr;
    TReviewController* reviewControl_ = nullptr;
    TScoreGraph* scoreGraph_ = nullptr;
    TMistakesPanel* mistakesPanel_ = nullptr;
    QDockWidget* dkScoreGraph = nullptr;
    QDockWidget* dkMistakes = nullptr;
    QLabel* lbBestMoves = nullptr;
    QAction* mnReviewGame = nullptr;
    QAction* mnReviewFromHere = nullptr;
    QAction* mnNextMistake = nullptr;
    QAction* mnPreviousMistake = nullptr;
    QAction* mnKeepEngineLine = nullptr;
    QAction* mnShowBestMoves = nullptr;
    QAction* mnEngines = nullptr;
    QAction* mnPrintReview = nullptr;
    uint64_t reviewedStamp_ = 0;
    QAction* mnPlayEngine = nullptr;
    QAction* mnPass = nullptr;
    std::shared_ptr<TEngineOpponent> opponent_;
    QString playName_;
    std::string playCommand_;
    int engineColor_ = 0;      // 1 or 2 while the engine plays, else 0
    int playStart_ = 0;        // the last move when the game against the engine began
    unsigned playGeneration_ = 0;  // answers asked for earlier are dropped
    bool engineThinking_ = false;  // the game's moves that the review was last checked against
};
