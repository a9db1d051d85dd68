#pragma once
// The game information dialog: shows and edits the header of a record (title, place, date,
// time, komi, rule, board size, result, writer, the two players ...). The caller hands in
// a header and gets it back edited after OK, untouched after Cancel.

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "record/VrkFiles.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabBar;

class TFormHeaderInfo : public QDialog {
    Q_OBJECT

public:
    // The code tables, indexed by the entry chosen in the lists: rule codes stand four
    // characters apart, winner codes one apart, reason codes two apart.
    static const char* const RuleCodes;    // "JPN CHN PAR"
    static const char* const WinnerCodes;  // "BWDPANOE"
    static const char* const ReasonCodes;  // "0 C G F1F2F3F4F9T E "

    explicit TFormHeaderInfo(QWidget* parent = nullptr);

    // Shows the dialog modally on a copy of header. OK stores the controls into the copy
    // and hands it back (telling the user about characters CP932 cannot hold, which became
    // "?"); Cancel leaves header as it was. ViewOnly makes every field read-only (the
    // player tabs still switch); SizeLocked keeps the board size as it is.
    void EditHeader(TVRKHeader& header, bool ViewOnly, bool SizeLocked);

    // The number of moves of the game on the board, shown as "Moves" instead of the count
    // the header holds, which a record imported or made in the editor leaves at 0. The box
    // is then read-only and the header's count stays as it is. Negative: the header's.
    void SetGameMoves(int moves) { gameMoves_ = moves; }

    // Makes the fields read-only (lists disabled), or editable again. The board size
    // follows too; EditHeader locks it on its own for SizeLocked.
    void LockControls(bool ViewOnly);
    // WorkHeader to the controls.
    void FillControls();
    // The controls that differ from what FillControls showed to WorkHeader; the others
    // leave their fields as they were. Characters CP932 cannot hold are kept as
    // references; invalid text becomes "?" and is collected in LostCharacters().
    void StoreControls();
    // OK: refuses, with a message, a date box that was changed to something that is not a
    // whole date (an empty box is accepted); otherwise closes the dialog accepted.
    void btnOkClick();
    // The printf format that shows x: one decimal when x is whole or has a half exactly
    // ("6.5", "5.0"), else two ("2.75", "0.30", "-6.50"). Always with a decimal point.
    static const char* NumberFormatFor(double x);

    // Before a switch of the player tab: stores the player fields into the player of the
    // tab being left. Never forbids the switch.
    void tabPlayersChanging(QTabBar* sender, bool& AllowChange);
    // After a switch of the player tab: shows the player of the new tab.
    void tabPlayersChange(QTabBar* sender);

    // The characters, in UTF-8, that CP932 could not hold in the texts stored since
    // FillControls (each once, in the order first met).
    const std::vector<std::string>& LostCharacters() const { return lost_; }

    // The header the dialog edits.
    TVRKHeader WorkHeader;

    QLineEdit* edTOrder;
    QLineEdit* edTitle;
    QLineEdit* edSubTitle;
    QLineEdit* edSDate;
    QLineEdit* edPlace;
    QSpinBox* edMin;
    QSpinBox* edUBMin;
    QSpinBox* edUWMin;
    QLineEdit* edKomi;
    QComboBox* cbRule;
    QSpinBox* spinBoardSize;
    QComboBox* cbWinner;
    QComboBox* cbWinReason;
    QLineEdit* edDiff;
    QSpinBox* edMoves;
    QLineEdit* edWriter;
    QLineEdit* edCopyright;
    QLineEdit* edComment;
    QTabBar* tabPlayers;
    QLineEdit* edPlayerName;
    QLineEdit* edPlayerRank;
    QLineEdit* edPlayerInfo;
    QPushButton* btnOk;
    QPushButton* btnCancel;

private:
    void BuildControls();
    void PlayerTabSwitched();
    // Shows a record text; a text longer than the edit's limit is shown whole.
    void ShowText(QLineEdit* edit, const std::string& text);
    // Stores an edit's text into field; an edit left as shown keeps the field's bytes.
    void StoreText(const QLineEdit* edit, std::string& field);
    static int SpinValue(const QSpinBox* spin, int fallback);

    // False when the date box was changed to a partial or invalid date.
    bool DateAcceptable() const;

    // The tab whose player the player edits show; the tab being left during a switch.
    int shownTab_ = 0;
    // What FillControls showed in the controls that are not record texts.
    int gameMoves_ = -1;
    struct TShown {
        QString Date, Moves, Komi, Size, Diff, Minutes, BlackUsed, WhiteUsed;
        int Rule = -1;
        int Winner = -1;
        int Reason = -1;
    } shown_;
    std::vector<std::string> lost_;
};
