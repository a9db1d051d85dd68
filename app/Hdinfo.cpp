/*
 * Edits a record's header in a modal dialog. EditHeader copies the header to WorkHeader,
 * FillControls shows it and notes in shown_ what the controls then hold, and after OK
 * StoreControls writes back only what differs before the copy is returned. Coded fields go through
 * three code tables whose order matches the entries of the combo boxes. The two players share one
 * set of edits, which is stored and refilled at each tab switch, with shownTab_ naming the player
 * now in them.
 */
#include "app/Hdinfo.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>

#include "prompt/Prompter.h"

// Entry k of a combo box corresponds to the code at k times the code width: 4 for rules, 1 for
// winners, 2 for reasons. A change to the entries in BuildControls needs the same change here.
const char* const TFormHeaderInfo::RuleCodes = "JPN CHN PAR";
const char* const TFormHeaderInfo::WinnerCodes = "BWDPANOE";
const char* const TFormHeaderInfo::ReasonCodes = "0 C G F1F2F3F4F9T E ";

namespace {

// The longest text an edit takes from the keyboard.
const char* const LimitProperty = "vrkTextLimit";

QString ToUi(const std::string& cp932)
{
    return QString::fromStdString(Cp932ToUtf8(cp932));
}

QLabel* MakeLabel(const QString& caption, QWidget* parent, bool bold = true)
{
    auto* label = new QLabel(caption, parent);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(p);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

QLineEdit* MakeEdit(const char* name, QWidget* parent, int limit = 32767)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(limit);
    // Kept beside maxLength because ShowText may raise maxLength for one text and needs the
    // original limit for the next.
    edit->setProperty(LimitProperty, limit);
    return edit;
}

QSpinBox* MakeSpin(const char* name, QWidget* parent, int min, int max)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(min, max);
    spin->setAlignment(Qt::AlignRight);
    return spin;
}

QComboBox* MakeList(const char* name, QWidget* parent, const QStringList& entries)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(false);
    list->addItems(entries);
    return list;
}

// The code at entry of a table whose codes stand width characters apart, without blanks;
// empty past the end of the table.
std::string CodeAt(const char* table, int entry, int width)
{
    // With ReasonCodes and width 2, entry 4 starts at offset 8 and gives "F2"; entry 1 gives "C "
    // and, trimmed, "C". RuleCodes has no entry 3, so "Others" gives an empty code.
    const std::string t(table);
    const size_t at = static_cast<size_t>(entry) * width;
    if (entry < 0 || at >= t.size()) {
        return std::string();
    }
    return Trim(t.substr(at, width));
}

// The position (from 1) of the first occurrence of code in table; 0 when it does not
// occur or code is empty.
int PositionIn(const char* table, const std::string& code)
{
    const size_t at = FindText(table, code);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

std::string FormatNumber(double x)
{
    return Format(TFormHeaderInfo::NumberFormatFor(x), x);
}

}  // namespace

TFormHeaderInfo::TFormHeaderInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName("FormHeaderInfo");
    setWindowTitle(tr("Game Information"));
    BuildControls();
}

void TFormHeaderInfo::BuildControls()
{
    edTOrder = MakeEdit("edTOrder", this, 16);
    edTitle = MakeEdit("edTitle", this, 255);
    edSubTitle = MakeEdit("edSubTitle", this, 255);
    edSDate = MakeEdit("edSDate", this);
    // With this mask text() leaves out the blanks but keeps the slashes: an empty box reads "//",
    // not "". DateAcceptable therefore counts digits.
    edSDate->setInputMask("9999/99/99;_");
    edPlace = MakeEdit("edPlace", this, 255);
    // The full int range lets the box show whatever number a record holds. A narrower range would
    // clamp it on display.
    edMin = MakeSpin("edMin", this, INT_MIN, INT_MAX);
    edUBMin = MakeSpin("edUBMin", this, INT_MIN, INT_MAX);
    edUWMin = MakeSpin("edUWMin", this, INT_MIN, INT_MAX);
    edKomi = MakeEdit("edKomi", this);
    cbRule = MakeList("cbRule", this, {tr("Japan"), tr("China"), tr("Pair Go"), tr("Others")});
    // A stored size outside 2 to 19 is shown clamped, but it stays in the header as long as the
    // box is not changed.
    spinBoardSize = MakeSpin("spinBoardSize", this, 2, 19);
    cbWinner = MakeList("cbWinner", this,
                        {tr("Black won"), tr("White won"), tr("Drew"), tr("Playing"),
                         tr("Adjourned"), tr("No Game"), tr("Both Lost"), tr("Unknown result"),
                         ""});
    cbWinReason = MakeList("cbWinReason", this,
                           {tr("Score"), tr("Resign"), tr("Abort"), tr("Rule (2 moves)"),
                            tr("Rule (Ko)"), tr("Rule (Remove)"), tr("Rule (illegal move)"),
                            tr("Rule (Others)"), tr("Timeout"), tr("Others")});
    edDiff = MakeEdit("edDiff", this);
    edMoves = MakeSpin("edMoves", this, INT_MIN, INT_MAX);
    edWriter = MakeEdit("edWriter", this);
    edCopyright = MakeEdit("edCopyright", this);
    edComment = MakeEdit("edComment", this, 255);

    tabPlayers = new QTabBar(this);
    tabPlayers->setObjectName("tabPlayers");
    // Tab 0 is White and tab 1 Black, while Players holds Black at 1 and White at 2; the tab
    // methods convert with 2 - tab.
    tabPlayers->addTab(tr("White"));
    tabPlayers->addTab(tr("Black"));
    tabPlayers->setCurrentIndex(0);
    tabPlayers->setFocusPolicy(Qt::StrongFocus);
    tabPlayers->setDrawBase(false);
    auto* playerPage = new QFrame(this);
    playerPage->setFrameShape(QFrame::StyledPanel);
    edPlayerName = MakeEdit("edPlayerName", playerPage);
    edPlayerRank = MakeEdit("edPlayerRank", playerPage);
    edPlayerInfo = MakeEdit("edPlayerInfo", playerPage);

    btnOk = new QPushButton(tr("OK"), this);
    btnOk->setObjectName("btnOk");
    btnOk->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName("btnCancel");
    connect(btnOk, &QPushButton::clicked, this, &TFormHeaderInfo::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only after the tabs and player edits exist: adding the first tab already emits
    // currentChanged, and the handler reads those edits.
    connect(tabPlayers, &QTabBar::currentChanged, this, [this] { PlayerTabSwitched(); });

    // Rows of label and controls; the first column holds the row's label.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(5);
    int row = 0;
    // A row without a caption leaves the label column empty, as for the subtitle below the
    // subject, but still takes up a grid row.
    auto addRow = [&](const QString& caption, QWidget* buddy, QHBoxLayout* line) {
        if (!caption.isEmpty()) {
            QLabel* label = MakeLabel(caption, this);
            label->setBuddy(buddy);
            grid->addWidget(label, row, 0);
        }
        grid->addLayout(line, row, 1);
        ++row;
    };
    auto minLabel = [this] { return MakeLabel(tr("min"), this, false); };

    auto* line = new QHBoxLayout;
    edTOrder->setFixedWidth(120);
    line->addWidget(edTOrder);
    line->addWidget(edTitle, 1);
    addRow(tr("Subject"), edTOrder, line);

    line = new QHBoxLayout;
    line->addWidget(edSubTitle, 1);
    addRow(QString(), nullptr, line);

    line = new QHBoxLayout;
    edSDate->setFixedWidth(100);
    line->addWidget(edSDate);
    line->addSpacing(12);
    QLabel* label = MakeLabel(tr("Place"), this);
    label->setBuddy(edPlace);
    line->addWidget(label);
    line->addWidget(edPlace, 1);
    addRow(tr("Date"), edSDate, line);

    line = new QHBoxLayout;
    for (QSpinBox* spin : {edMin, edUBMin, edUWMin}) {
        spin->setFixedWidth(80);
    }
    line->addWidget(edMin);
    line->addWidget(minLabel());
    line->addSpacing(16);
    line->addWidget(MakeLabel(tr("Spend"), this));
    line->addSpacing(6);
    label = MakeLabel(tr("Black"), this);
    label->setBuddy(edUBMin);
    line->addWidget(label);
    line->addWidget(edUBMin);
    line->addWidget(minLabel());
    line->addSpacing(8);
    label = MakeLabel(tr("White"), this);
    label->setBuddy(edUWMin);
    line->addWidget(label);
    line->addWidget(edUWMin);
    line->addWidget(minLabel());
    line->addStretch(1);
    addRow(tr("Game time"), edMin, line);

    line = new QHBoxLayout;
    edKomi->setFixedWidth(80);
    line->addWidget(edKomi);
    line->addSpacing(16);
    label = MakeLabel(tr("Rule"), this);
    label->setBuddy(cbRule);
    line->addWidget(label);
    line->addWidget(cbRule);
    line->addSpacing(16);
    label = MakeLabel(tr("Size"), this);
    label->setBuddy(spinBoardSize);
    line->addWidget(label);
    spinBoardSize->setFixedWidth(60);
    line->addWidget(spinBoardSize);
    line->addStretch(1);
    addRow(tr("Komi"), edKomi, line);

    line = new QHBoxLayout;
    line->addWidget(cbWinner);
    line->addWidget(cbWinReason);
    edDiff->setFixedWidth(70);
    line->addWidget(edDiff);
    line->addSpacing(16);
    label = MakeLabel(tr("Moves"), this);
    label->setBuddy(edMoves);
    line->addWidget(label);
    edMoves->setFixedWidth(80);
    line->addWidget(edMoves);
    line->addStretch(1);
    addRow(tr("Result"), cbWinner, line);

    line = new QHBoxLayout;
    line->addWidget(edWriter, 1);
    addRow(tr("Writer"), edWriter, line);
    line = new QHBoxLayout;
    line->addWidget(edCopyright, 1);
    addRow(tr("Copyright"), edCopyright, line);
    line = new QHBoxLayout;
    line->addWidget(edComment, 1);
    addRow(tr("Info"), edComment, line);

    // The player tabs: the tab bar sits on top of the page that holds the player edits.
    auto* playerGrid = new QGridLayout(playerPage);
    playerGrid->setHorizontalSpacing(6);
    label = MakeLabel(tr("Name"), playerPage);
    label->setBuddy(edPlayerName);
    playerGrid->addWidget(label, 0, 0);
    playerGrid->addWidget(edPlayerName, 0, 1);
    label = MakeLabel(tr("Rank"), playerPage);
    label->setBuddy(edPlayerRank);
    playerGrid->addWidget(label, 0, 2);
    edPlayerRank->setFixedWidth(90);
    playerGrid->addWidget(edPlayerRank, 0, 3);
    label = MakeLabel(tr("Info"), playerPage);
    label->setBuddy(edPlayerInfo);
    playerGrid->addWidget(label, 1, 0);
    playerGrid->addWidget(edPlayerInfo, 1, 1, 1, 3);
    playerGrid->setColumnStretch(1, 1);
    auto* players = new QVBoxLayout;
    players->setSpacing(0);
    players->addWidget(tabPlayers, 0, Qt::AlignLeft);
    players->addWidget(playerPage);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto* form = new QVBoxLayout(this);
    form->addLayout(grid);
    form->addSpacing(4);
    form->addLayout(players);
    form->addStretch(1);
    form->addLayout(buttons);

    // The keyboard follows the rows, top to bottom, left to right.
    const QList<QWidget*> order = {
        edTOrder,    edTitle,      edSubTitle,   edSDate,      edPlace,       edMin,
        edUBMin,     edUWMin,      edKomi,       cbRule,       spinBoardSize, cbWinner,
        cbWinReason, edDiff,       edMoves,      edWriter,     edCopyright,   edComment,
        tabPlayers,  edPlayerName, edPlayerRank, edPlayerInfo, btnOk,         btnCancel};
    for (int k = 1; k < order.size(); ++k) {
        setTabOrder(order[k - 1], order[k]);
    }

    // A fixed dialog border around a client area of at least 587 x 413.
    const QSize hint = sizeHint();
    setFixedSize(std::max(587, hint.width()), std::max(413, hint.height()));
}

void TFormHeaderInfo::EditHeader(TVRKHeader& header, bool ViewOnly, bool SizeLocked)
{
    // The dialog works on this copy, so a tab switch can store a player at once while the caller's
    // header stays as it was until OK.
    WorkHeader = header;
    {
        // White comes first; the edits are filled below, so nothing is stored on the way.
        const QSignalBlocker quiet(tabPlayers);
        tabPlayers->setCurrentIndex(0);
    }
    // Follows the tab reset because it fills the player edits from the current tab.
    FillControls();
    LockControls(ViewOnly);
    // Has to follow LockControls, which sets this box by ViewOnly alone and would undo SizeLocked.
    spinBoardSize->setReadOnly(ViewOnly || SizeLocked);

    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    if (exec() != QDialog::Accepted) {
        // Cancel hands the header back as it came, player edits of tab switches included.
        return;
    }
    StoreControls();
    header = WorkHeader;
    // Includes characters lost at tab switches, since StoreText collects them from FillControls
    // on. The header is already stored, so the message only informs.
    if (!lost_.empty()) {
        QString chars;
        for (const std::string& c : lost_) {
            chars += (chars.isEmpty() ? "" : " ") + QString::fromStdString(c);
        }
        QWidget* owner = parentWidget() ? parentWidget() : this;
        Prompter().ShowInformation(owner, tr("These characters cannot be stored in a record "
                                             "file and were replaced by \"?\": ") +
                                              chars);
    }
}

void TFormHeaderInfo::LockControls(bool ViewOnly)
{
    for (QLineEdit* edit : {edTOrder, edTitle, edSubTitle, edPlace, edSDate}) {
        edit->setReadOnly(ViewOnly);
    }
    for (QSpinBox* spin : {edMin, edUBMin, edUWMin}) {
        spin->setReadOnly(ViewOnly);
    }
    edKomi->setReadOnly(ViewOnly);
    cbRule->setEnabled(!ViewOnly);
    spinBoardSize->setReadOnly(ViewOnly);
    cbWinner->setEnabled(!ViewOnly);
    cbWinReason->setEnabled(!ViewOnly);
    edDiff->setReadOnly(ViewOnly);
    // With gameMoves_ at 0 or more the box shows that count in place of the header's, and it
    // cannot be edited.
    edMoves->setReadOnly(ViewOnly || gameMoves_ >= 0);
    for (QLineEdit* edit :
         {edWriter, edCopyright, edComment, edPlayerName, edPlayerRank, edPlayerInfo}) {
        edit->setReadOnly(ViewOnly);
    }
}

const char* TFormHeaderInfo::NumberFormatFor(double x)
{
    // Whole and half numbers get one decimal, others two: 6.5 leaves 0.5 and prints "6.5", 7
    // prints "7.0", and 3.75 prints "3.75".
    const double f = x - std::trunc(x);
    return (f == 0.5 || f == 0) ? "%.1f" : "%.2f";
}

void TFormHeaderInfo::FillControls()
{
    const TVRKHeader& h = WorkHeader;
    // Cleared here and not in StoreControls, because tab switches before OK may already have added
    // characters.
    lost_.clear();
    ShowText(edTOrder, h.TitleOrder);
    ShowText(edTitle, h.Title);
    ShowText(edSubTitle, h.SubTitle);
    ShowText(edPlace, h.Place);
    edSDate->setText(IsUnknownDate(h.Date1) ? QString()
                                            : QString::fromStdString(FormatDate(h.Date1)));
    edMoves->setValue(gameMoves_ >= 0 ? gameMoves_ : h.MoveCount);
    ShowText(edWriter, h.Writer);
    ShowText(edCopyright, h.Copyright);
    ShowText(edComment, h.Comment);
    edKomi->setText(QString::fromStdString(FormatNumber(h.Komi)));

    // A rule that is not in the table shows as "Others", entry 3; StoreControls leaves its code
    // alone unless another entry is chosen.
    int rule = 3;
    for (int k = 0; k < 3; ++k) {
        if (h.Rule == CodeAt(RuleCodes, k, 4)) {
            rule = k;
            break;
        }
    }
    cbRule->setCurrentIndex(rule);

    spinBoardSize->setValue(h.Size);
    edMin->setValue(h.Times[1].Minutes);
    edUBMin->setValue(h.Times[1].Used);
    edUWMin->setValue(h.Times[2].Used);

    // "D" stands at position 3 and selects entry 2, "Drew". A code that is empty or not in the
    // table shows as entry 7, "Unknown result".
    const int winner = PositionIn(WinnerCodes, h.Winner);
    cbWinner->setCurrentIndex(winner == 0 ? 7 : winner - 1);

    // Only reason "0" has a score to show. For the others the box is empty, and the stored Score
    // stays until something is typed there.
    if (h.Reason == "0") {
        cbWinReason->setCurrentIndex(0);
        edDiff->setText(QString::fromStdString(FormatNumber(h.Score)));
    } else {
        // Positions count from 1 and codes are two wide: "T" is found at 17, and (17 - 1) / 2
        // gives entry 8, "Timeout". An empty or unknown code becomes position 1 and shows entry 0.
        const int reason = std::max(1, PositionIn(ReasonCodes, h.Reason));
        cbWinReason->setCurrentIndex((reason - 1) / 2);
        edDiff->clear();
    }

    // Called directly, since EditHeader blocks the tab bar's signal while it resets the tab. It
    // also sets shownTab_.
    tabPlayersChange(tabPlayers);

    // Taken last and from the controls, not the header, so that clamping, rounding to two decimals
    // or the date mask do not look like changes by the user.
    shown_.Date = edSDate->text();
    shown_.Moves = edMoves->cleanText();
    shown_.Komi = edKomi->text();
    shown_.Rule = cbRule->currentIndex();
    shown_.Size = spinBoardSize->cleanText();
    shown_.Winner = cbWinner->currentIndex();
    shown_.Reason = cbWinReason->currentIndex();
    shown_.Diff = edDiff->text();
    shown_.Minutes = edMin->cleanText();
    shown_.BlackUsed = edUBMin->cleanText();
    shown_.WhiteUsed = edUWMin->cleanText();
}

void TFormHeaderInfo::StoreControls()
{
    // A control the user did not touch stores nothing: OK on a record that was only
    // looked at leaves it unmodified, and codes that the lists do not hold stay as stored.
    TVRKHeader& h = WorkHeader;
    StoreText(edTOrder, h.TitleOrder);
    StoreText(edTitle, h.Title);
    StoreText(edSubTitle, h.SubTitle);
    StoreText(edPlace, h.Place);
    if (edSDate->text() != shown_.Date) {
        h.Date1 = SafeStrToDate(edSDate->text().toStdString());
    }
    // Spin boxes are compared by text, so a box that was emptied counts as changed and gets the
    // fallback from SpinValue.
    if (edMoves->cleanText() != shown_.Moves) {
        h.MoveCount = SpinValue(edMoves, 0);
    }
    StoreText(edWriter, h.Writer);
    StoreText(edCopyright, h.Copyright);
    StoreText(edComment, h.Comment);
    if (edKomi->text() != shown_.Komi) {
        h.Komi = SafeStrToFloat(edKomi->text().toStdString());
    }
    if (cbRule->currentIndex() != shown_.Rule) {
        // "Others" lies past the end of the table, so choosing it stores an empty rule.
        h.Rule = CodeAt(RuleCodes, cbRule->currentIndex(), 4);
    }
    if (spinBoardSize->cleanText() != shown_.Size) {
        h.Size = SpinValue(spinBoardSize, 2);
    }
    if (cbWinner->currentIndex() != shown_.Winner) {
        // The blank last entry, number 8, lies past the eight codes and stores an empty winner.
        h.Winner = CodeAt(WinnerCodes, cbWinner->currentIndex(), 1);
    }
    if (cbWinReason->currentIndex() != shown_.Reason) {
        h.Reason = CodeAt(ReasonCodes, cbWinReason->currentIndex(), 2);
    }
    if (edDiff->text() != shown_.Diff) {
        h.Score = SafeStrToFloat(Trim(edDiff->text().toStdString()));
    }
    // The game time is both players'; each keeps the rest of their own time setting.
    if (edMin->cleanText() != shown_.Minutes) {
        h.Times[1].Minutes = SpinValue(edMin, 0);
        h.Times[2].Minutes = h.Times[1].Minutes;
    }
    if (edUBMin->cleanText() != shown_.BlackUsed) {
        h.Times[1].Used = SpinValue(edUBMin, 0);
    }
    if (edUWMin->cleanText() != shown_.WhiteUsed) {
        h.Times[2].Used = SpinValue(edUWMin, 0);
    }
    bool allow = true;
    // Stores the player whose tab is open; the other one was stored when its tab was left.
    tabPlayersChanging(tabPlayers, allow);
}

bool TFormHeaderInfo::DateAcceptable() const
{
    const QString text = edSDate->text();
    // A date nobody touched passes as it is, so an odd stored date does not keep the user from
    // closing the dialog with OK.
    if (text == shown_.Date) {
        return true;
    }
    int digits = 0;
    for (const QChar c : text) {
        digits += c.isDigit() ? 1 : 0;
    }
    if (digits == 0) {
        return true;  // an empty box: no date
    }
    // A partly filled box such as "2024/1/05" has seven digits and is refused. With eight, the
    // date must also convert to something other than the default TDateTime, so "2024/13/01" does
    // not pass as a date.
    return digits == 8 && SafeStrToDate(text.toStdString()) != TDateTime();
}

void TFormHeaderInfo::btnOkClick()
{
    if (!DateAcceptable()) {
        Prompter().ShowError(this, tr("The date \"%1\" is not complete or not a date. Enter "
                                      "year, month and day (yyyy/mm/dd), or clear the box.")
                                       .arg(edSDate->displayText()));
        // The dialog stays open with everything typed so far; accept() is reached only with an
        // acceptable date.
        edSDate->setFocus();
        return;
    }
    accept();
}

// Stores the edits into the player of shownTab_, not of the tab bar's current tab, which may
// already be the new one. Both parameters are ignored, so a switch cannot be refused here.
void TFormHeaderInfo::tabPlayersChanging(QTabBar*, bool&)
{
    if (shownTab_ != 0 && shownTab_ != 1) {
        return;
    }
    TPlayer& p = WorkHeader.Players[2 - shownTab_];
    StoreText(edPlayerName, p.Name);
    StoreText(edPlayerRank, p.Rank);
    StoreText(edPlayerInfo, p.Info);
}

void TFormHeaderInfo::tabPlayersChange(QTabBar* sender)
{
    // The current tab is -1 when a tab bar has none; shownTab_ and the edits then stay as they
    // are.
    const int t = sender->currentIndex();
    if (t != 0 && t != 1) {
        return;
    }
    shownTab_ = t;
    const TPlayer& p = WorkHeader.Players[2 - t];
    ShowText(edPlayerName, p.Name);
    ShowText(edPlayerRank, p.Rank);
    ShowText(edPlayerInfo, p.Info);
}

void TFormHeaderInfo::PlayerTabSwitched()
{
    // The tab bar tells of a switch only once it has happened; the edits still hold the
    // player of the tab that was left.
    bool allow = true;
    // Store first, then refill: the second call moves shownTab_ to the new tab and overwrites the
    // edits.
    tabPlayersChanging(tabPlayers, allow);
    tabPlayersChange(tabPlayers);
}

void TFormHeaderInfo::ShowText(QLineEdit* edit, const std::string& text)
{
    const QString shown = ToUi(text);
    const int limit = edit->property(LimitProperty).toInt();
    // Raises the limit to fit a longer stored text. If setText cut it, StoreText would see a
    // difference and write the shortened text back. The limit falls again with the next shorter
    // text, as when the player edits change tabs.
    edit->setMaxLength(std::max(limit, static_cast<int>(shown.size())));
    edit->setText(shown);
}

void TFormHeaderInfo::StoreText(const QLineEdit* edit, std::string& field)
{
    const QString text = edit->text();
    // Compares with the field itself instead of a remembered text, which also works for the player
    // edits, whose field changes with the tab.
    if (text == ToUi(field)) {
        // Untouched: keep the bytes, also those that have no Unicode form.
        return;
    }
    std::vector<std::string> lost;
    field = Utf8ToCp932(text.toStdString(), &lost);
    for (const std::string& c : lost) {
        // lost_ collects over all fields, so a character missing in both title and comment is
        // reported once.
        if (std::find(lost_.begin(), lost_.end(), c) == lost_.end()) {
            lost_.push_back(c);
        }
    }
}

// Reads the typed text, not value(), and returns fallback when it is not a number. A number
// outside the box's range is clamped to it: 25 in the board size box gives 19.
int TFormHeaderInfo::SpinValue(const QSpinBox* spin, int fallback)
{
    int value = 0;
    if (!TryStrToInt(spin->cleanText().toStdString(), value)) {
        return fallback;
    }
    return std::clamp(value, spin->minimum(), spin->maximum());
}
