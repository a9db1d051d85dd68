// The main window's desktop entries: Option > Language (applied at the next start) and the
// Help menu's Keyboard Shortcuts window and About box.
#include "app/Main.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtGlobal>
#include <iterator>

#include "base/Ref.h"
#include "app/Startup.h"
#include "base/Version.h"

namespace {

// The keys and mouse actions of the README, in its order.
struct TShortcut {
    const char* Keys;
    const char* Where;
    const char* What;
};

const TShortcut Shortcuts[] = {
    {QT_TRANSLATE_NOOP("TFormShortcuts", "Left / Right"),
     QT_TRANSLATE_NOOP("TFormShortcuts",
                       "board (it has the keys at start and after opening a file) or scroll bar"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "one move back / forward")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "Page Up / Page Down"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "board or scroll bar"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "ten moves back / forward")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "Home / End"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "board or scroll bar"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "the first position (move 0) / the last move")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "mouse wheel"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "over the board"),
     QT_TRANSLATE_NOOP("TFormShortcuts",
                       "one move per notch: away from you back, towards you forward")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "Ctrl+G"), QT_TRANSLATE_NOOP("TFormShortcuts", "anywhere"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "Go to Move: asks for a move number")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "Ctrl+N"), QT_TRANSLATE_NOOP("TFormShortcuts", "anywhere"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "New File")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "Ctrl+O"), QT_TRANSLATE_NOOP("TFormShortcuts", "anywhere"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "Open a record")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "Ctrl+S"), QT_TRANSLATE_NOOP("TFormShortcuts", "anywhere"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "Save")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "Ctrl+Shift+S"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "anywhere"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "Save As: asks for a name")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "Ctrl+P"), QT_TRANSLATE_NOOP("TFormShortcuts", "anywhere"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "Print (through the preview)")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "Ctrl+U"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "Edit mode"),
     QT_TRANSLATE_NOOP("TFormShortcuts",
                       "Undo Move: takes back the last move (in try mode the last tried move; "
                       "against the engine back to your move)")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "T"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "anywhere but while typing a comment"),
     QT_TRANSLATE_NOOP("TFormShortcuts",
                       "Try Moves: starts trying moves from the shown move, or ends trying")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "Escape"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "a diagram shown, or trying"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "back to the game")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "Ctrl+R"), QT_TRANSLATE_NOOP("TFormShortcuts", "anywhere"),
     QT_TRANSLATE_NOOP("TFormShortcuts",
                       "Review Game: a Go engine scores every position of the game")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "Ctrl+. / Ctrl+,"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "a reviewed game"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "the next / previous mistake of the review")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "Ctrl+K"), QT_TRANSLATE_NOOP("TFormShortcuts", "anywhere"),
     QT_TRANSLATE_NOOP("TFormShortcuts",
                       "keeps the engine's line from the shown move as a diagram")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "Ctrl+E"), QT_TRANSLATE_NOOP("TFormShortcuts", "Edit mode"),
     QT_TRANSLATE_NOOP("TFormShortcuts",
                       "Play against Engine: the engine takes Black or White from the shown "
                       "move; again ends the game")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "P"),
     QT_TRANSLATE_NOOP("TFormShortcuts",
                       "a game against the engine, but not while typing a comment"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "Pass")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "click or drag"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "score graph"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "goes to the move under the mouse")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "Ctrl+Q"), QT_TRANSLATE_NOOP("TFormShortcuts", "anywhere"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "Exit (after \"Save?\" if the record was changed)")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "Ctrl+W, Escape"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "print preview, this table (Ctrl+W also the library)"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "close the window")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "F1"), QT_TRANSLATE_NOOP("TFormShortcuts", "anywhere"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "Keyboard Shortcuts: this table in a window of its own")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "Alt+F, Alt+E, Alt+V, Alt+O, Alt+H"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "anywhere"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "open the File, Edit, View, Option and Help menus")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "Alt+F, then 1 to 8"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "File menu"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "open one of the recent files, newest first")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "click on a point"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "board, Edit mode"),
     QT_TRANSLATE_NOOP("TFormShortcuts",
                       "plays the next move there; at an earlier move it first goes to the "
                       "last move")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "click"), QT_TRANSLATE_NOOP("TFormShortcuts", "board"),
     QT_TRANSLATE_NOOP("TFormShortcuts",
                       "gives the board the keys above (in View mode it plays nothing; in Edit "
                       "mode a click that only takes the focus from the comment does not jump "
                       "to the last move)")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "right click"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "window"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "the context menu with Undo Move")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "mouse over the board"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "board"),
     QT_TRANSLATE_NOOP("TFormShortcuts",
                       "the status bar's right panel names the point as the coordinates beside "
                       "the board name it (for example \"Q16\")")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "Page Up / Page Down, Home / End"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "print preview"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "the previous / next page, the first / last page")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "Ctrl+0, Ctrl+1"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "print preview"),
     QT_TRANSLATE_NOOP("TFormShortcuts",
                       "fit the page into the window; show it at its printed "
                       "size (Zoom also fits the width)")},
    {QT_TRANSLATE_NOOP("TFormShortcuts", "drop a file"),
     QT_TRANSLATE_NOOP("TFormShortcuts", "window"),
     QT_TRANSLATE_NOOP("TFormShortcuts",
                       "a record file (.vrk, .vrj, .sgf, .mgt, .gib, .ngf, .ugf, .ugi) "
                       "dropped on the window is opened, after \"Save?\" if the record "
                       "was changed")},
};

QString ShortcutText(const char* text)
{
    return QCoreApplication::translate("TFormShortcuts", text);
}

// The window of the table: as high as its rows need when it is shown (they wrap at the
// window's width, which depends on the language), up to nine tenths of the screen.
class TShortcutsWindow : public QDialog {
public:
    using QDialog::QDialog;
    QTableWidget* Table = nullptr;

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        if (fitted_ || Table == nullptr) {
            return;
        }
        fitted_ = true;
        layout()->activate();
        Table->resizeRowsToContents();
        // The rows' heights take the viewport's place; the header, the frame and the
        // buttons keep theirs.
        int rows = 0;
        for (int r = 0; r < Table->rowCount(); ++r) {
            rows += Table->rowHeight(r);
        }
        const int limit = screen()->availableGeometry().height() * 9 / 10;
        resize(width(), std::min(limit, height() - Table->viewport()->height() + rows));
    }

private:
    bool fitted_ = false;
};

// The table of the keys and mouse actions, in a window of its own that stays open beside
// the main window.
QDialog* MakeShortcutsWindow(QWidget* parent)
{
    auto* window = new TShortcutsWindow(parent);
    window->setObjectName(QStringLiteral("FormShortcuts"));
    window->setWindowTitle(QCoreApplication::translate("TFormShortcuts", "Keyboard Shortcuts"));
    auto* layout = new QVBoxLayout(window);
    const int rows = static_cast<int>(std::size(Shortcuts));
    auto* table = new QTableWidget(rows, 3, window);
    table->setObjectName(QStringLiteral("tblShortcuts"));
    table->setHorizontalHeaderLabels(
        {ShortcutText(QT_TRANSLATE_NOOP("TFormShortcuts", "Keys or mouse")),
         ShortcutText(QT_TRANSLATE_NOOP("TFormShortcuts", "Where")),
         ShortcutText(QT_TRANSLATE_NOOP("TFormShortcuts", "What it does"))});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setWordWrap(true);
    for (int r = 0; r < rows; ++r) {
        const TShortcut& s = Shortcuts[r];
        table->setItem(r, 0, new QTableWidgetItem(ShortcutText(s.Keys)));
        table->setItem(r, 1, new QTableWidgetItem(ShortcutText(s.Where)));
        table->setItem(r, 2, new QTableWidgetItem(ShortcutText(s.What)));
    }
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // Rows follow their wrapped texts whenever the columns change width.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(table);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    layout->addWidget(buttons);
    auto* close = new QAction(window);
    close->setShortcut(QKeySequence::Close);
    QObject::connect(close, &QAction::triggered, window, &QDialog::close);
    window->addAction(close);
    window->Table = table;
    window->resize(960, 440);
    return window;
}

}  // namespace

void TFormMain::CreateLanguageEntries(QMenu* option)
{
    QMenu* language = option->addMenu(tr("&Language"));
    language->setObjectName(QStringLiteral("mnLanguage"));
    LanguageGroup = new QActionGroup(this);
    LanguageGroup->setObjectName(QStringLiteral("LanguageGroup"));
    const struct {
        QAction** action;
        const char* name;
        QString caption;
        TLanguageChoice choice;
    } entries[] = {
        {&mnLanguageSystem, "mnLanguageSystem", tr("&System"), TLanguageChoice::System},
        {&mnLanguageEnglish, "mnLanguageEnglish", QStringLiteral("&English"),
         TLanguageChoice::English},
        // Each language by its own name, so that anyone finds theirs.
        {&mnLanguageJapanese, "mnLanguageJapanese", QString::fromUtf8("日本語(&J)"),
         TLanguageChoice::Japanese},
    };
    for (const auto& e : entries) {
        QAction* action = language->addAction(e.caption);
        action->setObjectName(QString::fromLatin1(e.name));
        action->setCheckable(true);
        action->setData(QString::fromStdString(LanguageChoiceText(e.choice)));
        LanguageGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, action] { mnLanguageClick(action); });
        *e.action = action;
    }
}

void TFormMain::ShowLanguageChoice()
{
    const std::string stored = LanguageChoiceText(StoredLanguageChoice(*refs_));
    for (QAction* a : {mnLanguageSystem, mnLanguageEnglish, mnLanguageJapanese}) {
        a->setChecked(a->data().toString().toStdString() == stored);
    }
}

void TFormMain::mnLanguageClick(QAction* sender)
{
    const std::string before = LanguageChoiceText(StoredLanguageChoice(*refs_));
    const std::string chosen = sender->data().toString().toStdString();
    sender->setChecked(true);
    if (chosen == before) {
        return;
    }
    refs_->WriteString(TRefs::EditorSection, "Language", chosen);
    Prompter().ShowInformation(this, tr("The language changes when VRK Editor starts again."));
}

void TFormMain::CreateHelpEntries(QMenu* help)
{
    mnShortcuts = help->addAction(tr("&Keyboard Shortcuts"));
    mnShortcuts->setObjectName(QStringLiteral("mnShortcuts"));
    mnShortcuts->setShortcut(QKeySequence::HelpContents);
    connect(mnShortcuts, &QAction::triggered, this, &TFormMain::mnShortcutsClick);
    help->addSeparator();
}

void TFormMain::mnShortcutsClick()
{
    if (shortcutsWindow_ == nullptr) {
        shortcutsWindow_ = MakeShortcutsWindow(this);
    }
    shortcutsWindow_->show();
    shortcutsWindow_->raise();
    shortcutsWindow_->activateWindow();
}

QString TFormMain::AboutText()
{
    return QString::fromLatin1(VrkAboutText) + QStringLiteral("\n\n") +
           tr("A viewer and editor of records of games of Go.") + QStringLiteral("\n\n") +
           tr("Licence: %1").arg(QString::fromLatin1(VrkLicence)) + QStringLiteral("\n") +
           tr("Qt version %1 (built with %2)")
               .arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR));
}
