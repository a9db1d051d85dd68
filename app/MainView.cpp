// The main window's view of the record: the orientation of the board (the user's angle and
// mirrors, with records imported from SGF turned the right way up), the coordinates, the
// settings that keep both between runs, the caption with the file name and the modified
// mark, and the line that tells which move is shown and whose turn it is.
#include "app/Main.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

#include "base/Ref.h"
#include "base/UsrUtils.h"
#include "board/Goboard.h"
#include "engine/PointNames.h"
#include "record/ShownOrientation.h"
#include "record/VrkFiles.h"

namespace {

// Keys of the section "VRK Editor" of the settings file.
const char AngleKey[] = "Angle";
const char MirrorKey[] = "Mirror";
const char CoordinatesKey[] = "Coordinates";
const char CoordinateSystemKey[] = "CoordinateSystem";

const QString ProgramName = QStringLiteral("VRK Editor");

}  // namespace

void TFormMain::CreateViewEntries(QMenu* view)
{
    QMenu* coordinates = view->addMenu(tr("&Coordinates"));
    coordinates->setObjectName(QStringLiteral("mnCoordinatesMenu"));
    mnCoordinates = coordinates->addAction(tr("&Show Coordinates"));
    mnCoordinates->setObjectName(QStringLiteral("mnCoordinates"));
    mnCoordinates->setCheckable(true);
    connect(mnCoordinates, &QAction::triggered, this, &TFormMain::mnCoordinatesClick);
    coordinates->addSeparator();
    CoordinateGroup = new QActionGroup(this);
    CoordinateGroup->setObjectName(QStringLiteral("CoordinateGroup"));
    mnWestern = coordinates->addAction(tr("&Western (1 at the Bottom)"));
    mnWestern->setObjectName(QStringLiteral("mnWestern"));
    mnTopDown = coordinates->addAction(tr("&Top Down (1 at the Top)"));
    mnTopDown->setObjectName(QStringLiteral("mnTopDown"));
    for (QAction* a : {mnWestern, mnTopDown}) {
        a->setCheckable(true);
        CoordinateGroup->addAction(a);
        connect(a, &QAction::triggered, this, &TFormMain::mnCoordinateSystemClick);
    }
    mnWestern->setChecked(true);
}

TCoordinateSystem TFormMain::CoordinateSystem() const
{
    return mnTopDown != nullptr && mnTopDown->isChecked() ? TCoordinateSystem::TopDown
                                                          : TCoordinateSystem::Western;
}

void TFormMain::mnCoordinateSystemClick()
{
    ApplyOrientation();
    StoreViewSettings();
}

void TFormMain::LoadViewSettings()
{
    const std::string section = TRefs::EditorSection;
    const int angle = StrToIntDef(refs_->ReadString(section, AngleKey, "0"), 0);
    for (QAction* a : AngleGroup->actions()) {
        a->setChecked(a->data().toInt() == angle);
    }
    if (AngleGroup->checkedAction() == nullptr) {
        None1->setChecked(true);
    }
    const int mirror = StrToIntDef(refs_->ReadString(section, MirrorKey, "0"), 0);
    mnVertical->setChecked(mirror & mapmVertical);
    mnHorizontal->setChecked(mirror & mapmHorizontal);
    // On for a user who never chose: the labels help anyone who reads a game record.
    mnCoordinates->setChecked(StrToIntDef(refs_->ReadString(section, CoordinatesKey, "1"), 1) != 0);
    board_->PrintCoordinate = mnCoordinates->isChecked();
    const TCoordinateSystem system =
        CoordinateSystemFromText(refs_->ReadString(section, CoordinateSystemKey, "Western"));
    (system == TCoordinateSystem::TopDown ? mnTopDown : mnWestern)->setChecked(true);
    ApplyOrientation();
}

TMapAngle TFormMain::UserAngle() const
{
    QAction* checked = AngleGroup->checkedAction();
    return static_cast<TMapAngle>(checked ? checked->data().toInt() : mapaNone);
}

TMapMirror TFormMain::UserMirror() const
{
    TMapMirror mirror = 0;
    if (mnVertical->isChecked()) {
        mirror |= mapmVertical;
    }
    if (mnHorizontal->isChecked()) {
        mirror |= mapmHorizontal;
    }
    return mirror;
}

void TFormMain::ApplyOrientation()
{
    const TMapAngle angle = UserAngle();
    const TCoordinateSystem system = CoordinateSystem();
    static const TVRKHeader newRecord;
    ShowRecordOn(board_->Cells(), gameFile_ ? gameFile_->Header : newRecord, angle, UserMirror(),
                 system);
    // The numbering of the native record's figures is written in full-width characters in
    // Japanese; the Western one in the letters and digits every program uses.
    const bool fullWidth =
        system == TCoordinateSystem::TopDown && GetEnvVar("Language") == "Japanese";
    board_->LangCode = fullWidth ? "JP" : "US";
    board_->update();
    ShowMoveInfo();
}

void TFormMain::StoreViewSettings()
{
    const std::string section = TRefs::EditorSection;
    refs_->WriteString(section, AngleKey, std::to_string(UserAngle()));
    refs_->WriteString(section, MirrorKey, std::to_string(UserMirror()));
    refs_->WriteString(section, CoordinatesKey, mnCoordinates->isChecked() ? "1" : "0");
    refs_->WriteString(section, CoordinateSystemKey, CoordinateSystemText(CoordinateSystem()));
}

void TFormMain::mnCoordinatesClick()
{
    board_->PrintCoordinate = mnCoordinates->isChecked();
    board_->CalcLayout();
    board_->update();
    StoreViewSettings();
}

QString TFormMain::CaptionText() const
{
    const TVRKHeader& h = gameFile_->Header;
    QString title =
        QString::fromStdString(Cp932ToUtf8(Trim(h.TitleOrder + " " + h.Title + " " + h.SubTitle)))
            .simplified();
    // A new record's placeholder title says nothing the file name does not.
    if (title == QLatin1String("(NoName)") || title == QString::fromUtf8("(無題)")) {
        title.clear();
    }
    QStringList parts;
    if (!gameFile_->FileName.empty()) {
        parts << QFileInfo(QFile::decodeName(gameFile_->FileName.c_str())).fileName() +
                     QStringLiteral("[*]");
        if (!title.isEmpty()) {
            parts << title;
        }
    } else {
        parts << (title.isEmpty() ? tr("Untitled") : title) + QStringLiteral("[*]");
    }
    parts << ProgramName;
    return parts.join(QStringLiteral(" \u2014 "));
}

void TFormMain::UpdateModifiedMark()
{
    if (!gameFile_) {
        return;
    }
    if (recordChanged_) {
        recordModified_ = gameFile_->IsModified();
        recordChanged_ = false;
    }
    // The board's moves and the memo are brought into the record only by a save; until
    // then they are compared with it.
    const bool modified = recordModified_ || mmFigText->toPlainText() != figTextShown_ ||
                          GameMoves().Moves() != gameFile_->Moves.Moves() ||
                          GameMoves().SetupEntries() != gameFile_->Moves.SetupEntries();
    setWindowModified(modified);
}

QString TFormMain::MoveInfoText() const
{
    const int current = board_->CurrentMoveno();
    auto side = [](int color) { return StoneColor(color) == 2 ? tr("White") : tr("Black"); };
    const QString turn = tr("%1 to play").arg(side(board_->NextTurn()));
    if (current == 0) {
        return tr("Start: %1").arg(turn);
    }
    const TMoveInfo m = board_->MoveList().GetMove(current);
    QString played;
    if (m.X < 1) {
        played = tr("Move %1").arg(current);
    } else if (m.X > board_->BoardSize()) {
        played = tr("Move %1: %2 passes").arg(current).arg(side(m.Color));
    } else {
        played = tr("Move %1: %2 %3").arg(current).arg(side(m.Color), CoordinateText(m.X, m.Y));
    }
    return played + QLatin1Char('\n') + turn;
}

void TFormMain::ShowMoveInfo()
{
    if (lbMoveInfo != nullptr && gameFile_) {
        lbMoveInfo->setText(MoveInfoText());
    }
}
