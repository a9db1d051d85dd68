// The main window's records: new, open, save, close, the header in the side panel and the
// comment text of the shown move.
#include "app/Main.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

#include "app/MessageText.h"
#include "app/QtPaths.h"
#include "base/Ref.h"
#include "base/UsrUtils.h"
#include "board/Goboard.h"
#include "record/ForeignImport.h"
#include "record/RecordFileRead.h"
#include "record/SgfImport.h"
#include "record/SgfTree.h"
#include "record/VrkFiles.h"

namespace {

// Every kind of record the editor opens comes first, so that the dialog lists them all.
const char* const OpenFilter =
    QT_TRANSLATE_NOOP("TFormMain",
                      "Game Records (*.vrk *.vrj *.sgf *.mgt *.gib *.ngf *.ugf *.ugi);;VRK Files "
                      "(*.vrk *.vrj);;SGF Files (*.sgf *.mgt);;Tygem Files (*.gib);;WBaduk Files "
                      "(*.ngf);;Pandanet Files (*.ugf *.ugi);;All Files (*)");
// The key of the settings file that keeps the folder of the last record opened.
const char OpenFolderKey[] = "OpenFolder";
const char* const SaveFilter =
    QT_TRANSLATE_NOOP("TFormMain", "VRK Files (*.vrk);;SGF Files (*.sgf);;All Files (*)");
// For a record opened from SGF, SGF comes first.
const char* const SaveSgfFilter =
    QT_TRANSLATE_NOOP("TFormMain", "SGF Files (*.sgf);;VRK Files (*.vrk);;All Files (*)");

// A record text (CP932) for the screen.
QString RecordText(const std::string& cp932)
{
    return QString::fromStdString(Cp932ToUtf8(cp932));
}

constexpr int StatusMessageTime = 10000;  // milliseconds a message stays in the status bar

}  // namespace

void TFormMain::ShowHeader()
{
    const TVRKHeader& h = gameFile_->Header;
    lbBName->setText(RecordText(h.Players[1].Name));
    lbBRank->setText(RecordText(h.Players[1].Rank));
    lbWName->setText(RecordText(h.Players[2].Name));
    lbWRank->setText(RecordText(h.Players[2].Rank));
    setWindowTitle(CaptionText());
    StatusPanels[1]->setText(tr("Komi: %1").arg(RecordText(gameFile_->KomiText())));
    board_->SetBoardSize(h.Size);
}

int TFormMain::ChooseCollectionGame(const QString& path, const std::string& sgfCharset)
{
    const std::string file = LocalPath(path);
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (path.isEmpty() || suffix == QLatin1String("vrk") || suffix == QLatin1String("vrj") ||
        ForeignFormatOf(file) != TForeignFormat::None || !QFileInfo(path).isFile()) {
        return 0;
    }
    std::vector<TSgfGameSummary> games;
    try {
        games = ListSgfGames(ReadRecordFile(file), sgfCharset);
    } catch (const TRecordError&) {
        return 0;  // the reading below says why
    }
    if (games.size() < 2) {
        return 0;
    }
    // "3. Black – White, 2003-05-10, B+R, Honinbo"
    QStringList items;
    for (size_t k = 0; k < games.size(); ++k) {
        const TSgfGameSummary& g = games[k];
        QStringList parts;
        const QString players = QString::fromStdString(g.Black).simplified() +
                                QStringLiteral(" \u2013 ") +
                                QString::fromStdString(g.White).simplified();
        parts << players;
        for (const std::string* field : {&g.Date, &g.Result, &g.Event, &g.Title}) {
            if (!field->empty()) {
                parts << QString::fromStdString(*field).simplified();
            }
        }
        items << QStringLiteral("%1. %2").arg(k + 1).arg(parts.join(QStringLiteral(", ")));
    }
    int index = 0;
    if (!Prompter().ChooseItem(this, tr("Open Game"),
                               tr("%1 holds %2 games. Open which one?")
                                   .arg(QFileInfo(path).fileName())
                                   .arg(games.size()),
                               items, index) ||
        index < 0 || index >= items.size()) {
        return -1;
    }
    return index + 1;
}

void TFormMain::OpenFile(const QString& path, const std::string& sgfCharset, int game)
{
    if (game == 0 && !starting_) {
        game = ChooseCollectionGame(path, sgfCharset);
        if (game < 0) {
            return;
        }
    }
    // The file is read into a record of its own, so that a file that does not load leaves
    // the game shown as it was.
    TVRKFile loaded;
    QString error;
    bool exists = false;
    try {
        exists = loaded.LoadRecord(LocalPath(path), sgfCharset, game);
    } catch (const TRecordError& e) {
        error = MessageText(e.Message);
    }
    if (error.isEmpty() && !path.isEmpty() && !exists) {
        error = tr("The file \"%1\" does not exist.").arg(path);
    }
    if (!error.isEmpty() && !starting_) {
        Prompter().ShowError(this, error);
        return;
    }

    SetViewMode(true);
    // Loading replaces the figures; the memo's figure is found anew below.
    curFig_ = nullptr;
    EndVariations();
    if (error.isEmpty()) {
        *gameFile_ = std::move(loaded);
    }
    if (error.isEmpty() && !gameFile_->FileName.empty()) {
        AddRecent(path);
    }
    // The file the record was imported from, for Reopen with Encoding and the save message.
    NoteOpenedFile(path, error.isEmpty() && !gameFile_->FileName.empty(), sgfCharset, game);
    ShowHeader();
    ApplyOrientation();
    curFig_ = &gameFile_->FindFigure(0, 1);
    LoadFigureText();
    board_->MoveList().Assign(gameFile_->Moves);
    // A record just loaded, or the new one shown at start-up when the file named there does
    // not load, is not modified: its saved text is made from what was read. Comparing the
    // texts here would make both of them at every open; only a change from here on (the
    // memo stored below) is compared.
    recordModified_ = false;
    recordChanged_ = false;
    ReviewRecordLoaded();
    board_->GotoMoveno(0);
    UpdateModifiedMark();
    // The arrow keys work at once on the record just opened.
    board_->setFocus();

    // Notes (a character set guessed, characters kept as references: nothing is lost) go
    // under the comment; what was left out or changed is worth a box. They name the file
    // by its name alone.
    QStringList notes;
    QStringList losses;
    for (TMessage w : gameFile_->LoadWarnings) {
        if (!w.Args.empty()) {
            w.Args[0] = LocalPath(QFileInfo(path).fileName());
        }
        (w.Kind == TMessage::Note ? notes : losses) << MessageText(w);
    }
    // The line under the comment says them until the next file is opened.
    if (auto* note = Panel1->findChild<QLabel*>(QStringLiteral("lbNote"))) {
        note->setText(notes.join(QLatin1Char('\n')));
        note->setVisible(!notes.isEmpty());
    }
    auto report = [this, error, losses] {
        if (!error.isEmpty()) {
            Prompter().ShowError(this, error);
        } else if (!losses.isEmpty()) {
            Prompter().ShowInformation(this, losses.join(QLatin1Char('\n')));
        }
    };
    if (starting_) {
        // At start-up the message comes once the window is on the screen.
        QTimer::singleShot(0, this, report);
    } else {
        report();
    }
}

TPrompter::TAnswer TFormMain::SaveFile(const QString& path, bool ask)
{
    // Before the record is replaced or the window closes, tried moves are kept or dropped.
    if (ask && !SettleTriedMoves()) {
        return TPrompter::Cancel;
    }
    gameFile_->Moves.Assign(GameMoves());
    recordChanged_ = true;
    std::vector<std::string> lost;
    StoreFigureText(lost);
    ReportLostCharacters(lost);

    if (ask) {
        if (!gameFile_->IsModified()) {
            return TPrompter::No;
        }
        TPrompter::TAnswer answer = Prompter().AskYesNoCancel(this, tr("Save?"));
        if (answer != TPrompter::Yes) {
            return answer;
        }
    }
    QString name = path;
    if (name.isEmpty()) {
        QString preset = gameFile_->FileName.empty()
                             ? DisplayPath(refs_->DataFolder) + QStringLiteral("*.vrk")
                             : DisplayPath(gameFile_->FileName);
        const bool sgf = IsSgfFileName(gameFile_->FileName);
        name = Prompter().ChooseSaveFile(this, preset, tr(sgf ? SaveSgfFilter : SaveFilter),
                                         sgf ? QStringLiteral("sgf") : QStringLiteral("vrk"),
                                         tr("Save Record"));
        if (name.isEmpty()) {
            return TPrompter::Cancel;
        }
    }
    try {
        gameFile_->SaveRecord(LocalPath(name));
    } catch (const TRecordError& e) {
        // Nothing was written: the record stays modified, and the command that wanted the
        // save stops as if the user had cancelled it.
        Prompter().ShowError(this, MessageText(e.Message));
        return TPrompter::Cancel;
    }
    AddRecent(name);
    const QString saved = QFileInfo(name).fileName();
    if (!sgfSource_.isEmpty() && QFileInfo(name) != QFileInfo(sgfSource_)) {
        statusBar()->showMessage(tr("Saved as %1 beside %2, which is not changed.")
                                     .arg(saved, QFileInfo(sgfSource_).fileName()),
                                 StatusMessageTime);
        NoteOpenedFile(QString(), false, std::string(), 0);
    } else {
        statusBar()->showMessage(tr("Saved %1.").arg(saved), StatusMessageTime);
        if (!sgfSource_.isEmpty()) {
            // The file is now the UTF-8 text just written.
            NoteOpenedFile(name, true, std::string(), sgfGame_);
        }
    }
    setWindowTitle(CaptionText());
    recordChanged_ = true;
    UpdateModifiedMark();
    return TPrompter::Yes;
}

void TFormMain::StoreFigureText(std::vector<std::string>& lost)
{
    if (curFig_ == nullptr) {
        return;
    }
    // An unedited memo leaves the figure's lines as they are, byte for byte, also where
    // the round trip through Unicode would change them.
    const QString text = mmFigText->toPlainText();
    if (text != figTextShown_) {
        std::vector<std::string> lines;
        if (!text.isEmpty()) {
            // Every line as typed, an empty last one too: shown again, the lines give the
            // same text.
            const QStringList parts = text.split(QLatin1Char('\n'));
            for (const QString& part : parts) {
                lines.push_back(Utf8ToCp932(part.toStdString(), &lost));
            }
        }
        curFig_->TextLines = lines;
        figTextShown_ = text;
        recordChanged_ = true;
    }
    // Storing drops a figure left empty and keeps a new one that holds something.
    const size_t figures = gameFile_->Figures.size();
    gameFile_->StoreFigure(*curFig_);
    if (gameFile_->Figures.size() != figures) {
        recordChanged_ = true;
    }
    curFig_ = &ViewFigure();
}

void TFormMain::LoadFigureText()
{
    QStringList lines;
    if (curFig_ != nullptr) {
        for (const std::string& line : curFig_->TextLines) {
            lines << RecordText(line);
        }
    }
    mmFigText->setPlainText(lines.join(QLatin1Char('\n')));
    figTextShown_ = mmFigText->toPlainText();
}

void TFormMain::ReportLostCharacters(const std::vector<std::string>& lost)
{
    if (lost.empty()) {
        return;
    }
    // The memo shows what the record now holds.
    LoadFigureText();
    QStringList chars;
    std::vector<std::string> unique;
    for (const std::string& c : lost) {
        if (std::find(unique.begin(), unique.end(), c) == unique.end()) {
            unique.push_back(c);
            chars << QString::fromStdString(c);
        }
    }
    Prompter().ShowInformation(this,
                               tr("These characters cannot be stored in a record file and were "
                                  "replaced by \"?\": ") +
                                   chars.join(QLatin1Char(' ')));
}

void TFormMain::mnNewFileClick()
{
    if (SaveFile(DisplayPath(gameFile_->FileName), true) == TPrompter::Cancel) {
        return;
    }
    OpenFile(QString());
    SetViewMode(false);
}

void TFormMain::mnOpenClick()
{
    if (SaveFile(DisplayPath(gameFile_->FileName), true) == TPrompter::Cancel) {
        return;
    }
    // The folder of the record shown, else the folder of the last record opened.
    QString folder = refs_->ReadString(TRefs::EditorSection, OpenFolderKey, "").empty()
                         ? QFileInfo(openDialogName_).absolutePath()
                         : DisplayPath(refs_->ReadString(TRefs::EditorSection, OpenFolderKey, ""));
    if (!gameFile_->FileName.empty()) {
        folder = QFileInfo(DisplayPath(gameFile_->FileName)).absolutePath();
    }
    QString name = Prompter().ChooseOpenFile(this, folder + QStringLiteral("/*"), tr(OpenFilter),
                                             tr("Open Record"));
    if (name.isEmpty()) {
        return;
    }
    openDialogName_ = name;
    refs_->WriteString(TRefs::EditorSection, OpenFolderKey,
                       LocalPath(QFileInfo(name).absolutePath()));
    OpenFile(name);
}

void TFormMain::mnSaveClick()
{
    SaveFile(DisplayPath(gameFile_->FileName), false);
}

void TFormMain::mnSaveAsClick()
{
    SaveFile(QString(), false);
}

void TFormMain::mnExitClick()
{
    close();
}

void TFormMain::closeEvent(QCloseEvent* event)
{
    FormClose(event);
}

void TFormMain::FormClose(QCloseEvent* event)
{
    if (SaveFile(DisplayPath(gameFile_->FileName), true) == TPrompter::Cancel) {
        event->ignore();
        return;
    }
    refs_->StorePlacement(1, x(), y(), width(), height());
    if (recentFiles_.Changed()) {
        recentFiles_.Save(*refs_);
    }
    std::string error;
    if (!refs_->SaveSettings(&error)) {
        Prompter().ShowError(this, QString::fromStdString(error) +
                                       tr("\nThe settings of this session are not kept."));
    }
    event->accept();
}
