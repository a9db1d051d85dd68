// The game information dialog: what it shows of a header, what OK stores back (with the
// normalisations of its lists and spin edits), the player tabs, the locks, OK and Cancel;
// and the main window's command that opens it.
#include "app/Hdinfo.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <climits>
#include <functional>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "app/Main.h"
#include "board/Goboard.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/app/ScriptedPrompter.h"

namespace {

// Header texts are held in CP932, so expected Japanese values are built through this helper and
// compared with the header as byte strings.
std::string Sjis(const char* utf8)
{
    return Utf8ToCp932(utf8);
}

// A header as a record file could hold it, with a text in Japanese.
TVRKHeader SampleHeader()
{
    // The values are picked so that mix-ups show: the two players differ in each field, the date
    // carries a time of day that the date box has no room for, and the count of 211 moves cannot
    // be mistaken for the two moves WriteRecord puts on the board.
    TVRKHeader h;
    h.TitleOrder = "1st";
    h.Title = Sjis("本因坊戦");
    h.SubTitle = "Game 3";
    h.Place = "Tokyo";
    h.Date1 = TDateTime{2004, 7, 14, 13, 30, 0};
    h.Rule = "JPN";
    h.Size = 19;
    h.Komi = 6.5;
    // Index 1 is Black and index 2 is White, here and in Players. The game minutes differ on
    // purpose, 480 against 300, although the dialog has a single box for them; a store that copied
    // an untouched box to both players would turn White's 300 into 480.
    h.Times[1] = TPlayTime{"S", 480, 3, 60, 321};
    h.Times[2] = TPlayTime{"N", 300, 0, 0, 299};
    h.Winner = "W";
    h.Reason = "0";
    h.Score = 2.5;
    h.MoveCount = 211;
    // Absent is cleared for Black and White alone. PlayerTabsKeepWhatWasTyped later expects
    // entries 0, 3 and 4 to be still absent.
    h.Players[1].Absent = false;
    h.Players[1].Name = "Black Name";
    h.Players[1].Rank = "9p";
    h.Players[1].Info = "holder";
    h.Players[2].Absent = false;
    h.Players[2].Name = "White Name";
    h.Players[2].Rank = "8p";
    h.Players[2].Info = "challenger";
    h.Writer = "writer";
    h.Copyright = "(c)";
    h.Comment = "comment";
    return h;
}

// Runs EditHeader and, once the dialog is up, lets act work on it; act ends by closing it.
void RunDialog(TFormHeaderInfo& form, TVRKHeader& header, bool viewOnly, bool sizeLocked,
               const std::function<void()>& act)
{
    // EditHeader does not return until the dialog is closed, so the work on it has to be queued
    // beforehand; the zero timer fires once the dialog's own event loop runs. The flag proves that
    // act was reached, since otherwise a dialog that closed at once would pass with none of the
    // checks in act having run.
    bool ran = false;
    QTimer::singleShot(0, &form, [&] {
        ran = true;
        EXPECT_TRUE(form.isVisible());
        act();
    });
    // The lambda holds references to locals of this function, which is sound because this call
    // blocks until act has closed the dialog. An act that leaves the dialog open makes the test
    // hang here.
    form.EditHeader(header, viewOnly, sizeLocked);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(form.isVisible());
}

// Holds one dialog and one scripted prompter per test. GoogleTest builds a new fixture object for
// each TEST_F, so form state carries over between the steps of a test but not from one test to the
// next.
class HeaderInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto p = std::make_unique<TScriptedPrompter>();
        // The plain pointer is taken before the move, because p is empty afterwards. Tests read
        // the recorded questions through it, and it must not be used once TearDown has replaced
        // the prompter.
        prompter = p.get();
        SetPrompter(std::move(p));
    }
    void TearDown() override { SetPrompter(nullptr); }

    // Fills the controls from h and stores them straight back, as OK does.
    TVRKHeader RoundTrip(const TVRKHeader& h)
    {
        // This works on the form without showing it, so the date check behind the OK button is not
        // part of it. The controls still show h on return, and callers rely on that to check the
        // display right after the call.
        form.WorkHeader = h;
        form.FillControls();
        form.StoreControls();
        return form.WorkHeader;
    }

    TScriptedPrompter* prompter = nullptr;
    TFormHeaderInfo form;
};

// Follows Qt's focus chain from the first control and expects the listed names in exactly this
// order, then checks limits and list sizes. A control added to the dialog without being listed
// here is passed over, not reported.
TEST_F(HeaderInfoTest, HasTheControlsInKeyboardOrder)
{
    EXPECT_EQ(form.windowTitle(), "Game Information");
    const char* order[] = {"edTOrder",    "edTitle",      "edSubTitle",    "edSDate",
                           "edPlace",     "edMin",        "edUBMin",       "edUWMin",
                           "edKomi",      "cbRule",       "spinBoardSize", "cbWinner",
                           "cbWinReason", "edDiff",       "edMoves",       "edWriter",
                           "edCopyright", "edComment",    "tabPlayers",    "edPlayerName",
                           "edPlayerRank", "edPlayerInfo", "btnOk",        "btnCancel"};
    // The set tells listed controls from inner widgets. The chain is a ring, so the inner loop
    // ends at the next listed name at the latest when it comes back round to w, and the comparison
    // then reports the wrong neighbour.
    const std::set<std::string> names(std::begin(order), std::end(order));
    QWidget* w = form.findChild<QWidget*>(order[0]);
    ASSERT_NE(w, nullptr);
    for (size_t k = 1; k < std::size(order); ++k) {
        QWidget* next = w->nextInFocusChain();
        // Parts of compound controls (a spin box's own edit) sit between the controls.
        while (next && names.count(next->objectName().toStdString()) == 0) {
            next = next->nextInFocusChain();
        }
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->objectName().toStdString(), order[k]) << "after " << order[k - 1];
        w = next;
    }
    EXPECT_EQ(form.edTOrder->maxLength(), 16);
    EXPECT_EQ(form.edTitle->maxLength(), 255);
    EXPECT_EQ(form.edComment->maxLength(), 255);
    EXPECT_EQ(form.edSDate->inputMask(), "9999/99/99;_");
    EXPECT_EQ(form.spinBoardSize->minimum(), 2);
    EXPECT_EQ(form.spinBoardSize->maximum(), 19);
    // The full int range keeps the spin box from clamping odd counts found in a file;
    // TypedNumbersAndSizes stores -7 through it.
    EXPECT_EQ(form.edMoves->minimum(), INT_MIN);
    EXPECT_EQ(form.edMoves->maximum(), INT_MAX);
    EXPECT_TRUE(form.btnOk->isDefault());
    EXPECT_EQ(form.tabPlayers->tabText(0), "White");
    EXPECT_EQ(form.tabPlayers->tabText(1), "Black");
    // These counts match the code tables in ListsShowAndStoreTheirCodes: nine winner codes, ten
    // reasons and four rules. A new list entry needs a change in both places.
    EXPECT_EQ(form.cbWinner->count(), 9);
    EXPECT_EQ(form.cbWinReason->count(), 10);
    EXPECT_EQ(form.cbRule->count(), 4);
}

TEST_F(HeaderInfoTest, ShowsTheHeader)
{
    form.WorkHeader = SampleHeader();
    form.FillControls();
    EXPECT_EQ(form.edTOrder->text(), "1st");
    EXPECT_EQ(form.edTitle->text(), QString::fromUtf8("本因坊戦"));
    EXPECT_EQ(form.edSDate->text(), "2004/07/14");
    EXPECT_EQ(form.edKomi->text(), "6.5");
    EXPECT_EQ(form.cbRule->currentText(), "Japan");
    EXPECT_EQ(form.cbWinner->currentText(), "White won");
    EXPECT_EQ(form.cbWinReason->currentText(), "Score");
    EXPECT_EQ(form.edDiff->text(), "2.5");
    // The shared game time is taken from Black's setting: 480 is Times[1], while White's own 300
    // is not shown.
    EXPECT_EQ(form.edMin->value(), 480);
    EXPECT_EQ(form.edUBMin->value(), 321);
    EXPECT_EQ(form.edUWMin->value(), 299);
    EXPECT_EQ(form.edMoves->value(), 211);
    // Tab 0 is White, whose data sits at Players[2], so tab order and player index run in opposite
    // directions.
    EXPECT_EQ(form.tabPlayers->currentIndex(), 0);
    EXPECT_EQ(form.edPlayerName->text(), "White Name");
    EXPECT_EQ(form.edPlayerRank->text(), "8p");
    EXPECT_EQ(form.edPlayerInfo->text(), "challenger");
}

TEST_F(HeaderInfoTest, NumbersShowOneDecimalForWholeAndHalfValuesElseTwo)
{
    // Zero and positive halves get one decimal, as do whole numbers of either sign. Negative
    // halves fall under the two-decimal case: -5 shows as "-5.0" but -6.5 as "-6.50".
    const struct {
        double value;
        const char* shown;
    } cases[] = {
        {6.5, "6.5"}, {5, "5.0"},     {0, "0.0"},     {2.75, "2.75"},
        {0.3, "0.30"}, {-6.5, "-6.50"}, {-5, "-5.0"}, {-0.5, "-0.50"},
    };
    for (const auto& c : cases) {
        TVRKHeader h;
        h.Komi = c.value;
        // The margin box is filled for reason "0"; with the other reasons tested below it stays
        // empty, and the comparison of edDiff would fail.
        h.Reason = "0";
        h.Score = c.value;
        form.WorkHeader = h;
        form.FillControls();
        EXPECT_EQ(form.edKomi->text().toStdString(), c.shown) << c.value;
        EXPECT_EQ(form.edDiff->text().toStdString(), c.shown) << c.value;
    }
}

// Each code shows as its entry, and a list left alone keeps the code, also one the list
// does not hold; an entry the user chooses stores its own code.
TEST_F(HeaderInfoTest, ListsShowAndStoreTheirCodes)
{
    // A code has to match exactly to get its entry. "JPN " with its trailing blank is shown as
    // Others, just like the unlisted "ING", and both are stored back unchanged.
    const struct {
        const char* rule;
        const char* ruleShown;
    } rules[] = {
        {"JPN", "Japan"}, {"CHN", "China"}, {"PAR", "Pair Go"},
        {"", "Others"},   {"ING", "Others"}, {"JPN ", "Others"},
    };
    for (const auto& c : rules) {
        TVRKHeader h;
        h.Rule = c.rule;
        // RoundTrip has to come first, as the next line reads the list it has just filled.
        EXPECT_EQ(RoundTrip(h).Rule, c.rule);
        EXPECT_EQ(form.cbRule->currentText().toStdString(), c.ruleShown) << c.rule;
    }
    const char* const ruleCodes[] = {"JPN", "CHN", "PAR", ""};
    for (int entry = 0; entry < 4; ++entry) {
        TVRKHeader h;
        // The starting code must show as an entry other than the one chosen, or the choice would
        // be no change and the old code would be kept. "CHN" serves except for entry 1, which is
        // its own; "ING" shows as Others there, so moving to entry 1 really stores "CHN".
        h.Rule = entry == 1 ? "ING" : "CHN";
        form.WorkHeader = h;
        form.FillControls();
        form.cbRule->setCurrentIndex(entry);
        form.StoreControls();
        EXPECT_EQ(form.WorkHeader.Rule, entry == 1 ? "CHN" : ruleCodes[entry]) << entry;
    }

    const struct {
        const char* winner;
        const char* shown;
    } winners[] = {
        {"B", "Black won"}, {"W", "White won"}, {"D", "Drew"}, {"O", "Both Lost"},
        {"E", "Unknown result"}, {"", "Unknown result"}, {"N1", "Unknown result"},
        {"N2", "Unknown result"}, {"1", "Unknown result"}, {"2", "Unknown result"},
        {"3", "Unknown result"},
    };
    for (const auto& c : winners) {
        TVRKHeader h;
        h.Winner = c.winner;
        EXPECT_EQ(RoundTrip(h).Winner, c.winner);
        EXPECT_EQ(form.cbWinner->currentText().toStdString(), c.shown) << c.winner;
    }
    // The position in this array is the entry's index in the list, so reordering the list breaks
    // the stored codes. "P", "A" and "N" are covered here and not in the table above.
    const char* const winnerCodes[] = {"B", "W", "D", "P", "A", "N", "O", "E", ""};
    for (int entry = 0; entry < 9; ++entry) {
        TVRKHeader h;
        // Same device as for the rules: start from Black, except for entry 0, which is Black
        // itself and so starts from White.
        h.Winner = entry == 0 ? "W" : "B";
        form.WorkHeader = h;
        form.FillControls();
        form.cbWinner->setCurrentIndex(entry);
        form.StoreControls();
        EXPECT_EQ(form.WorkHeader.Winner, entry == 0 ? "B" : winnerCodes[entry]) << entry;
    }

    // The reason decides whether the score is visible. "X" and the empty code show the Score entry
    // but leave the margin empty, so a stored score of 7 is hidden behind a list that reads Score.
    const struct {
        const char* reason;
        double score;
        const char* shown;
        const char* diff;
    } reasons[] = {
        {"0", 3.5, "Score", "3.5"},
        {"C", 3.5, "Resign", ""},
        {"G", 0, "Abort", ""},
        {"F1", 0, "Rule (2 moves)", ""},
        {"F4", 0, "Rule (illegal move)", ""},
        {"F9", 0, "Rule (Others)", ""},
        {"T", 0, "Timeout", ""},
        {"E", 7, "Others", ""},
        {"X", 7, "Score", ""},
        {"", 7, "Score", ""},
    };
    for (const auto& c : reasons) {
        TVRKHeader h;
        h.Reason = c.reason;
        h.Score = c.score;
        form.WorkHeader = h;
        form.FillControls();
        EXPECT_EQ(form.cbWinReason->currentText().toStdString(), c.shown) << c.reason;
        EXPECT_EQ(form.edDiff->text().toStdString(), c.diff) << c.reason;
        form.StoreControls();
        EXPECT_EQ(form.WorkHeader.Reason, c.reason) << c.reason;
        // The empty margin box must not be read as 0 when nothing was touched: "C" with 3.5 shows
        // no margin and still comes back with 3.5.
        EXPECT_EQ(form.WorkHeader.Score, c.score) << c.reason;
    }
    // Chosen: the entry's code; a typed margin is the score.
    TVRKHeader h;
    // "X" already shows as entry 0, so picking entry 0 from here would look like no choice at all.
    // The test therefore goes to entry 1 first, which stores "C".
    h.Reason = "X";
    form.WorkHeader = h;
    form.FillControls();
    form.cbWinReason->setCurrentIndex(1);
    form.StoreControls();
    EXPECT_EQ(form.WorkHeader.Reason, "C");
    // Refilling makes the stored "C" the new starting point. Going to entry 0 is then a real
    // change and stores "0", together with the margin typed into the box.
    form.FillControls();
    form.cbWinReason->setCurrentIndex(0);
    form.edDiff->setText("4.5");
    form.StoreControls();
    EXPECT_EQ(form.WorkHeader.Reason, "0");
    EXPECT_EQ(form.WorkHeader.Score, 4.5);
}

TEST_F(HeaderInfoTest, TypedNumbersAndSizes)
{
    // Komi and margin read their text by the same rules: surrounding blanks are ignored, a comma
    // counts as the decimal point so that "6,5" gives 6.5, and an empty or unreadable text gives
    // 0.
    form.WorkHeader = SampleHeader();
    form.FillControls();
    const struct {
        const char* komi;
        double value;
    } komis[] = {{"6.5", 6.5}, {" -0.5 ", -0.5}, {"6,5", 6.5}, {"", 0}, {"abc", 0}};
    for (const auto& c : komis) {
        form.edKomi->setText(c.komi);
        form.edDiff->setText(c.komi);
        // The Score entry has to be the chosen reason for the margin box to count as the score.
        form.cbWinReason->setCurrentIndex(0);
        form.StoreControls();
        EXPECT_EQ(form.WorkHeader.Komi, c.value) << c.komi;
        EXPECT_EQ(form.WorkHeader.Score, c.value) << c.komi;
    }

    // The board size shows within 2..19; left alone it stays as stored, typed it is held
    // to the range.
    const struct {
        // What is shown and what is stored differ on purpose: 25 shows as 19, the top of the
        // range, yet 25 is stored back when the box is left alone.
        int size;
        int shown;
    } sizes[] = {{25, 19}, {19, 19}, {9, 9}, {2, 2}, {1, 2}, {0, 2}, {-3, 2}};
    for (const auto& c : sizes) {
        TVRKHeader h;
        h.Size = c.size;
        EXPECT_EQ(RoundTrip(h).Size, c.size) << c.size;
        EXPECT_EQ(form.spinBoardSize->value(), c.shown) << c.size;
    }
    // The text goes into the spin box's inner edit, as typing would put it there, because setValue
    // would clamp 40 before the form saw it. The last header of the loop had size -3, so the 19
    // can only come from the typed text.
    form.spinBoardSize->findChild<QLineEdit*>()->setText("40");
    form.StoreControls();
    EXPECT_EQ(form.WorkHeader.Size, 19);

    // Spin edits without limits take any integer; a text that is not one reads as 0.
    TVRKHeader h;
    h.MoveCount = -7;
    h.Times[1].Minutes = 100000;
    EXPECT_EQ(RoundTrip(h).MoveCount, -7);
    EXPECT_EQ(form.WorkHeader.Times[1].Minutes, 100000);
    form.edMoves->findChild<QLineEdit*>()->setText("");
    form.StoreControls();
    EXPECT_EQ(form.WorkHeader.MoveCount, 0);
}

// A date box left alone keeps the whole date, its time of day too; a typed date is stored
// at 00:00; OK refuses a box the user left partly filled or holding no date.
TEST_F(HeaderInfoTest, DateBoxStoresWhatWasTypedAndRefusesPartialDates)
{
    // The typed strings are digits alone, since the input mask supplies the slashes: "19990301"
    // becomes 1999/03/01. An emptied box is accepted and stores 1900-01-01, the unknown date.
    // "20030230" and "20001399" fill the box completely but name no day of the calendar, so they
    // are refused like the partial ones.
    const struct {
        const char* typed;  // nullptr: leave what the header shows
        bool accepted;
        TDateTime stored;
    } cases[] = {
        {nullptr, true, TDateTime{2004, 7, 14, 13, 30, 0}},
        {"19990301", true, TDateTime{1999, 3, 1, 0, 0, 0}},
        {"", true, TDateTime{1900, 1, 1, 0, 0, 0}},
        {"2003", false, {}},
        {"200305", false, {}},
        {"20030230", false, {}},
        {"20001399", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "as shown");
        TVRKHeader h = SampleHeader();
        // The prompter is shared by the cases, so a refusal left over from an earlier one would
        // spoil the count of one question.
        prompter->Asked.clear();
        RunDialog(form, h, false, false, [&] {
            if (c.typed) {
                // Typing into the masked box: the separators stand where they are.
                form.edSDate->selectAll();
                // The old digits have to go and the cursor has to return to the start before the
                // insertion, otherwise a short text such as "2003" would be mixed with the date
                // shown before. For the empty case the deletion is the whole edit.
                form.edSDate->del();
                form.edSDate->home(false);
                form.edSDate->insert(c.typed);
            }
            form.btnOk->click();
            // The click has been handled in full when it returns, so visibility tells at once
            // whether OK accepted the date or kept the dialog open.
            EXPECT_EQ(form.isVisible(), !c.accepted);
            if (!c.accepted) {
                ASSERT_EQ(prompter->Asked.size(), 1);
                EXPECT_TRUE(prompter->Asked[0].startsWith("error: The date ")) << prompter->Asked[0].toStdString();
                // After a refusal the dialog is still running, and it must be closed for
                // EditHeader to return. Cancel also lets the check below confirm that the refused
                // date did not reach the header.
                form.btnCancel->click();
            }
        });
        if (c.accepted) {
            EXPECT_EQ(h.Date1, c.stored);
            EXPECT_TRUE(prompter->Asked.isEmpty());
        } else {
            EXPECT_EQ(h.Date1, SampleHeader().Date1);
        }
    }
}

TEST_F(HeaderInfoTest, AnUnknownDateShowsEmptyAndStaysUnknown)
{
    TVRKHeader h = SampleHeader();
    h.Date1 = TDateTime{1900, 1, 1, 0, 0, 0};
    form.WorkHeader = h;
    form.FillControls();
    // A masked edit holds its separators even when it is blank, so its text is not empty; the
    // absence of digits is what shows an unknown date.
    EXPECT_FALSE(form.edSDate->text().contains(QRegularExpression("[0-9]")))
        << form.edSDate->text().toStdString();
    form.StoreControls();
    EXPECT_TRUE(IsUnknownDate(form.WorkHeader.Date1));
}

// The game time is both players'; the rest of each time setting stays the player's own.
TEST_F(HeaderInfoTest, EachPlayerKeepsTheirOwnTimeSetting)
{
    TVRKHeader h = SampleHeader();
    // Black's 480 minutes are on display while White has 300. The untouched box must leave both as
    // they are.
    EXPECT_EQ(RoundTrip(h).Times, h.Times);

    // A changed game time goes to both players, so 480 and 300 both become 180. The used minutes
    // have a box for each player, and the remaining values, "S" with 3 and 60 and "N" with zeros,
    // stay where they were.
    form.edMin->setValue(180);
    form.edUBMin->setValue(170);
    form.edUWMin->setValue(175);
    form.StoreControls();
    const TPlayTime& b = form.WorkHeader.Times[1];
    const TPlayTime& w = form.WorkHeader.Times[2];
    EXPECT_EQ(b, (TPlayTime{"S", 180, 3, 60, 170}));
    EXPECT_EQ(w, (TPlayTime{"N", 180, 0, 0, 175}));
}

TEST_F(HeaderInfoTest, PlayerTabsKeepWhatWasTyped)
{
    form.WorkHeader = SampleHeader();
    form.FillControls();
    form.edPlayerName->setText("New White");
    form.edPlayerRank->setText("1d");

    // Switching tabs first stores the shown edits into the player being left and then loads the
    // other one. That is why White's new name is found in WorkHeader below although StoreControls
    // has not been called yet.
    form.tabPlayers->setCurrentIndex(1);
    EXPECT_EQ(form.edPlayerName->text(), "Black Name");
    EXPECT_EQ(form.edPlayerRank->text(), "9p");
    EXPECT_EQ(form.WorkHeader.Players[2].Name, "New White");
    form.edPlayerInfo->setText("new holder");

    form.tabPlayers->setCurrentIndex(0);
    EXPECT_EQ(form.edPlayerName->text(), "New White");
    EXPECT_EQ(form.edPlayerRank->text(), "1d");
    EXPECT_EQ(form.edPlayerInfo->text(), "challenger");

    // OK stores the shown tab too; nobody else is touched.
    form.edPlayerInfo->setText("new challenger");
    form.StoreControls();
    const TPlayers& p = form.WorkHeader.Players;
    EXPECT_EQ(p[1].Name, "Black Name");
    EXPECT_EQ(p[1].Info, "new holder");
    EXPECT_EQ(p[2].Name, "New White");
    EXPECT_EQ(p[2].Rank, "1d");
    EXPECT_EQ(p[2].Info, "new challenger");
    // Storing the two players must not bring the unused entries of the array to life.
    EXPECT_TRUE(p[0].Absent && p[3].Absent && p[4].Absent);
}

TEST_F(HeaderInfoTest, TextsConvertAndKeepWhatTheyCannotShow)
{
    TVRKHeader h = SampleHeader();
    // A text cut short inside a double-byte character has no Unicode form, and a title
    // longer than the edit takes by hand; both come back as they were when untouched.
    h.Place = std::string("Osaka\x82", 6);
    h.Title = std::string(300, 'T');
    h.Players[2].Name = Sjis("井山裕太");
    form.WorkHeader = h;
    form.FillControls();
    EXPECT_EQ(form.edPlayerName->text(), QString::fromUtf8("井山裕太"));
    // QLineEdit cuts a text set from code to its maximum length, which is 255 for this edit.
    // Seeing 300 characters means that FillControls makes room for a longer stored title.
    EXPECT_EQ(form.edTitle->text().size(), 300);
    form.StoreControls();
    EXPECT_EQ(form.WorkHeader.Place, h.Place);
    EXPECT_EQ(form.WorkHeader.Title, h.Title);
    EXPECT_EQ(form.WorkHeader.Players[2].Name, h.Players[2].Name);
    EXPECT_TRUE(form.LostCharacters().empty());

    // Typed texts are stored in CP932; what it cannot hold is kept as references.
    form.edSubTitle->setText(QString::fromUtf8("第3局 ☃"));
    // The second character lies outside the 16-bit range and is a surrogate pair in QString. It
    // has to become one reference, &#x1F600;, and not one for each half.
    form.edPlayerRank->setText(QString::fromUtf8("九段 ☃ 😀"));
    form.edPlayerInfo->setText(QString::fromUtf8("이창호"));
    form.StoreControls();
    EXPECT_EQ(form.WorkHeader.SubTitle, Sjis("第3局 ") + "&#x2603;");
    EXPECT_EQ(form.WorkHeader.Players[2].Rank, Sjis("九段 ") + "&#x2603; &#x1F600;");
    EXPECT_EQ(form.WorkHeader.Players[2].Info, "&#xC774;&#xCC3D;&#xD638;");
    EXPECT_TRUE(form.LostCharacters().empty());
    // Filling again turns the references back into characters, so a user sees the snowman and not
    // its code. As nothing is dropped on the way, LostCharacters stays empty.
    form.FillControls();
    EXPECT_EQ(form.edSubTitle->text(), QString::fromUtf8("第3局 ☃"));
    EXPECT_EQ(form.edPlayerInfo->text(), QString::fromUtf8("이창호"));
}

TEST_F(HeaderInfoTest, ViewOnlyAndSizeLocked)
{
    const struct {
        bool viewOnly;
        bool sizeLocked;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.viewOnly << " locked " << c.sizeLocked);
        TVRKHeader h = SampleHeader();
        // 13 lies inside 2..19, so the Up key has room to move it to 14; at 19 a locked and an
        // unlocked box would look the same.
        h.Size = 13;
        RunDialog(form, h, c.viewOnly, c.sizeLocked, [&] {
            for (QLineEdit* e : {form.edTOrder, form.edTitle, form.edSubTitle, form.edSDate,
                                 form.edPlace, form.edKomi, form.edDiff, form.edWriter,
                                 form.edCopyright, form.edComment, form.edPlayerName,
                                 form.edPlayerRank, form.edPlayerInfo}) {
                EXPECT_EQ(e->isReadOnly(), c.viewOnly) << e->objectName().toStdString();
            }
            for (QSpinBox* s : {form.edMin, form.edUBMin, form.edUWMin, form.edMoves}) {
                EXPECT_EQ(s->isReadOnly(), c.viewOnly) << s->objectName().toStdString();
            }
            // QComboBox has no read-only state, so the lists are disabled in view mode, while
            // edits and spin boxes remain selectable but read-only.
            for (QComboBox* l : {form.cbRule, form.cbWinner, form.cbWinReason}) {
                EXPECT_EQ(l->isEnabled(), !c.viewOnly) << l->objectName().toStdString();
            }
            EXPECT_EQ(form.spinBoardSize->isReadOnly(), c.viewOnly || c.sizeLocked);
            EXPECT_TRUE(form.tabPlayers->isEnabled());
            EXPECT_TRUE(form.btnOk->isEnabled());
            EXPECT_TRUE(form.btnCancel->isEnabled());

            // Keys do not change a locked size.
            form.spinBoardSize->setFocus();
            QTest::keyClick(form.spinBoardSize, Qt::Key_Up);
            // Both players can still be looked at.
            form.tabPlayers->setCurrentIndex(1);
            EXPECT_EQ(form.edPlayerName->text(), "Black Name");
            form.btnOk->click();
        });
        // Either lock is enough to hold the size. Only the case with neither flag set lets the key
        // press through and stores 14.
        EXPECT_EQ(h.Size, c.viewOnly || c.sizeLocked ? 13 : 14);
        // OK stores only what was changed: the time of day stays with the date.
        EXPECT_EQ(h.Date1, SampleHeader().Date1);
    }
}

TEST_F(HeaderInfoTest, OkHandsBackTheEditsCancelNothing)
{
    const TVRKHeader original = SampleHeader();
    // Used for Cancel, Escape and OK alike. The tab switch in the middle matters: it writes to the
    // form's work copy before the dialog ends, so the first two cases prove that the caller's
    // header is apart from that copy.
    auto edit = [&] {
        form.edTitle->setText("Meijin");
        form.edPlayerName->setText("Someone else");
        form.tabPlayers->setCurrentIndex(1);  // stores White's name into the work copy
        form.edPlayerName->setText("Another");
        form.cbWinner->setCurrentIndex(0);
        form.edKomi->setText("7.5");
    };

    TVRKHeader h = original;
    RunDialog(form, h, false, false, [&] {
        edit();
        form.btnCancel->click();
    });
    EXPECT_EQ(h, original);

    h = original;
    RunDialog(form, h, false, false, [&] {
        edit();
        // QDialog treats Escape as a rejection, so it must have the same effect as the Cancel
        // button.
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    EXPECT_EQ(h, original);

    h = original;
    RunDialog(form, h, false, false, [&] {
        edit();
        form.btnOk->click();
    });
    EXPECT_EQ(h.Title, "Meijin");
    EXPECT_EQ(h.Players[2].Name, "Someone else");
    EXPECT_EQ(h.Players[1].Name, "Another");
    EXPECT_EQ(h.Winner, "B");
    EXPECT_EQ(h.Komi, 7.5);
    EXPECT_EQ(h.Place, original.Place);
    EXPECT_TRUE(prompter->Asked.isEmpty());

    // The next use starts on White with the new header; the edits of the last use, left
    // on Black, go nowhere.
    h = original;
    RunDialog(form, h, false, false, [&] {
        EXPECT_EQ(form.tabPlayers->currentIndex(), 0);
        EXPECT_EQ(form.edPlayerName->text(), "White Name");
        form.btnOk->click();
    });
    EXPECT_EQ(h.Players, original.Players);

    // Enter in an edit presses OK.
    h = original;
    RunDialog(form, h, false, false, [&] {
        form.edPlace->setText("Kyoto");
        form.edPlace->setFocus();
        // The line edit leaves the Return key to the dialog, which then clicks its default button;
        // this depends on btnOk being the default, as checked in the first test.
        QTest::keyClick(form.edPlace, Qt::Key_Return);
    });
    EXPECT_EQ(h.Place, "Kyoto");
}

TEST_F(HeaderInfoTest, OkKeepsCharactersCp932CannotHoldWithoutAWord)
{
    TVRKHeader h = SampleHeader();
    RunDialog(form, h, false, false, [&] {
        form.edWriter->setText(QString::fromUtf8("Writer ☃"));
        form.btnOk->click();
    });
    EXPECT_EQ(h.Writer, "Writer &#x2603;");
    EXPECT_TRUE(prompter->Asked.isEmpty());
}

// OK on headers with what the lists and boxes cannot show exactly hands each back as it
// came, in view mode and in edit mode.
TEST_F(HeaderInfoTest, OkWithoutChangesKeepsTheHeaderExactly)
{
    // Each change gives the header something that the controls show differently or not at all:
    // size 25 appears as 19, and 6.125 does not fit two decimals. Storing by reading the controls
    // back would alter it, so an untouched field has to keep its original value.
    const struct {
        const char* Name;
        std::function<void(TVRKHeader&)> Change;
    } cases[] = {
        {"winner N1", [](TVRKHeader& h) { h.Winner = "N1"; }},
        {"winner N2", [](TVRKHeader& h) { h.Winner = "N2"; }},
        {"winner 1", [](TVRKHeader& h) { h.Winner = "1"; }},
        {"winner 2", [](TVRKHeader& h) { h.Winner = "2"; }},
        {"winner 3", [](TVRKHeader& h) { h.Winner = "3"; }},
        {"empty winner and reason", [](TVRKHeader& h) { h.Winner = h.Reason = ""; }},
        {"unknown reason with a score", [](TVRKHeader& h) { h.Reason = "X"; }},
        {"resign with a score", [](TVRKHeader& h) { h.Reason = "C"; }},
        {"unknown rule", [](TVRKHeader& h) { h.Rule = "ING"; }},
        {"size 25", [](TVRKHeader& h) { h.Size = 25; }},
        {"komi of many decimals", [](TVRKHeader& h) { h.Komi = 6.125; }},
        {"score of many decimals", [](TVRKHeader& h) { h.Score = 1.0 / 3; }},
        {"unknown date", [](TVRKHeader& h) { h.Date1 = TDateTime(); }},
        {"date with a time", [](TVRKHeader& h) { h.Date1 = TDateTime{2017, 4, 3, 20, 19, 36}; }},
        {"white's own time setting", [](TVRKHeader& h) { h.Times[2] = {"B", 60, 5, 30, 12}; }},
    };
    for (const auto& c : cases) {
        for (bool viewOnly : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (viewOnly ? ", view mode" : ", edit mode"));
            TVRKHeader original = SampleHeader();
            c.Change(original);
            TVRKHeader h = original;
            RunDialog(form, h, viewOnly, false, [&] { form.btnOk->click(); });
            // The whole header is compared, doubles included, so a score of 1.0 / 3 must return as
            // the same number and not as one parsed from "0.33".
            EXPECT_EQ(h, original);
        }
    }
}

// ---------------------------------------------------------------------------------------
// The main window's command

class GameInfomationCommandTest : public TMainWindowFixture {
protected:
    // A record with a few moves, saved in the test's folder.
    QString WriteRecord()
    {
        TVRKFile f;
        f.Header = SampleHeader();
        // Two moves on the board against 211 in the header let the tests tell which of the two
        // counts a box or a file holds. They also make the board non-empty, which locks the size
        // in the dialog.
        f.Moves.SetMove(1, MakeMove(4, 4, 1, 1, 0));
        f.Moves.SetMove(2, MakeMove(16, 16, 2, 2, 0));
        const QString path = dir_.path() + "/game.vrk";
        f.SaveRecord(QFile::encodeName(path).toStdString());
        return path;
    }

    // Chooses "Game Infomation"; act works on the dialog and closes it.
    void Command(const std::function<void(TFormHeaderInfo&)>& act)
    {
        // The trigger below blocks while the modal dialog is open, so the work is queued first, as
        // in RunDialog. The flag is set after the dialog was found with the right type, so a
        // missing or different dialog also fails the check at the end.
        bool ran = false;
        QTimer::singleShot(0, form_.get(), [&] {
            auto* form = qobject_cast<TFormHeaderInfo*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            ran = true;
            act(*form);
        });
        QAction* entry = form_->findChild<QAction*>("mnGameInfomation");
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->isEnabled());
        entry->trigger();
        EXPECT_TRUE(ran);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

    QString Label(const char* name) const
    {
        QLabel* label = form_->findChild<QLabel*>(name);
        // A missing label yields a text such as "(no lbWName)", which makes the comparison fail
        // with a readable message instead of following a null pointer.
        return label ? label->text() : QString("(no %1)").arg(name);
    }
};

TEST_F(GameInfomationCommandTest, EditedFieldsReachTheWindowAndTheSavedFile)
{
    const QString path = WriteRecord();
    TFormMain& main = Start(path);
    // A record opened from a file starts in view mode, where the dialog's fields are read-only, so
    // edit mode has to be chosen before the command.
    form_->findChild<QAction*>("mnEditMode")->trigger();
    ASSERT_FALSE(main.IsViewMode());

    Command([](TFormHeaderInfo& form) {
        EXPECT_FALSE(form.edTitle->isReadOnly());
        EXPECT_TRUE(form.spinBoardSize->isReadOnly());  // the board holds moves
        form.edTOrder->setText(QString::fromUtf8("第48期"));
        form.edTitle->setText(QString::fromUtf8("棋聖戦"));
        form.edSubTitle->setText(QString::fromUtf8("第2局"));
        form.edSDate->setText("2024/01/15");
        form.edPlace->setText("Hakodate");
        form.edMin->setValue(420);
        form.edUBMin->setValue(470);
        form.edUWMin->setValue(455);
        form.edKomi->setText("7.5");
        form.cbRule->setCurrentIndex(1);
        form.cbWinner->setCurrentIndex(0);
        form.cbWinReason->setCurrentIndex(0);
        form.edDiff->setText("3.5");
        // The moves of the game on the board, not the header's count of 211.
        EXPECT_EQ(form.edMoves->value(), 2);
        EXPECT_TRUE(form.edMoves->isReadOnly());
        form.edWriter->setText("Recorder");
        form.edCopyright->setText("Association");
        form.edComment->setText("Decisive game");
        form.edPlayerName->setText(QString::fromUtf8("井山裕太"));
        form.edPlayerRank->setText("9p");
        form.edPlayerInfo->setText("Kisei");
        // The switch stores the White entries typed above. The same three edits then belong to
        // Black, so the order of these lines decides who gets which name.
        form.tabPlayers->setCurrentIndex(1);
        form.edPlayerName->setText(QString::fromUtf8("一力遼"));
        form.edPlayerRank->setText("9p");
        form.edPlayerInfo->setText("Challenger");
        form.btnOk->click();
    });

    EXPECT_EQ(Label("lbWName"), QString::fromUtf8("井山裕太"));
    EXPECT_EQ(Label("lbBName"), QString::fromUtf8("一力遼"));
    EXPECT_EQ(Label("lbWRank"), "9p");
    // The [*] is Qt's placeholder for the modified mark. windowTitle() returns it literally,
    // whether or not the window is modified, so the modified state is checked separately.
    EXPECT_EQ(main.windowTitle(), QString::fromUtf8("game.vrk[*] — 第48期 棋聖戦 第2局 — VRK Editor"));
    EXPECT_TRUE(main.isWindowModified());
    EXPECT_TRUE(main.StatusText(1).contains("7.5")) << main.StatusText(1).toStdString();
    EXPECT_TRUE(main.GameFile().IsModified());

    form_->findChild<QAction*>("mnSave")->trigger();
    EXPECT_TRUE(prompter_->Asked.isEmpty()) << prompter_->Asked.join('|').toStdString();
    EXPECT_FALSE(main.GameFile().IsModified());

    // Reading into a fresh object shows what reached the disk, independent of what the main window
    // still holds in memory.
    TVRKFile reopened;
    ASSERT_TRUE(reopened.LoadRecord(QFile::encodeName(path).toStdString()));
    const TVRKHeader& h = reopened.Header;
    EXPECT_EQ(h.TitleOrder, Sjis("第48期"));
    EXPECT_EQ(h.Title, Sjis("棋聖戦"));
    EXPECT_EQ(h.SubTitle, Sjis("第2局"));
    EXPECT_EQ(FormatDate(h.Date1), "2024/01/15");
    EXPECT_EQ(h.Place, "Hakodate");
    EXPECT_EQ(h.Times[1].Minutes, 420);
    EXPECT_EQ(h.Times[2].Minutes, 420);
    EXPECT_EQ(h.Times[2].Kind, "N") << "white's own setting";
    EXPECT_EQ(h.Times[1].Used, 470);
    EXPECT_EQ(h.Times[2].Used, 455);
    EXPECT_EQ(h.Komi, 7.5);
    EXPECT_EQ(h.Rule, "CHN");
    EXPECT_EQ(h.Size, 19);
    EXPECT_EQ(h.Winner, "B");
    EXPECT_EQ(h.Reason, "0");
    EXPECT_EQ(h.Score, 3.5);
    // The dialog showed the 2 moves of the board in a read-only box, and OK must not write that
    // number over the stored 211.
    EXPECT_EQ(h.MoveCount, 211) << "the header's own count is kept";
    EXPECT_EQ(h.Writer, "Recorder");
    EXPECT_EQ(h.Copyright, "Association");
    EXPECT_EQ(h.Comment, "Decisive game");
    EXPECT_EQ(h.Players[2].Name, Sjis("井山裕太"));
    EXPECT_EQ(h.Players[2].Info, "Kisei");
    EXPECT_EQ(h.Players[1].Name, Sjis("一力遼"));
    EXPECT_EQ(h.Players[1].Rank, "9p");
    EXPECT_EQ(h.Players[1].Info, "Challenger");
    EXPECT_EQ(reopened.Moves.MoveCount(), 2);
}

TEST_F(GameInfomationCommandTest, OkWithoutChangesLeavesTheRecordUnmodified)
{
    TFormMain& main = Start(WriteRecord());
    // The second pass works on the same record after the first, so an OK in view mode that changed
    // anything would show up there as well.
    for (const char* mode : {"mnViewMode", "mnEditMode"}) {
        SCOPED_TRACE(mode);
        form_->findChild<QAction*>(mode)->trigger();
        Command([](TFormHeaderInfo& form) { form.btnOk->click(); });
        EXPECT_FALSE(main.GameFile().IsModified());
        EXPECT_EQ(main.GameFile().Header, SampleHeader());
    }
    prompter_->Asked.clear();
    // A new file replaces the open record, and a modified record would first bring up the question
    // whether to save it. An empty list confirms that OK left no hidden change behind.
    form_->findChild<QAction*>("mnNewFile")->trigger();
    EXPECT_TRUE(prompter_->Asked.isEmpty()) << "no Save?";
}

TEST_F(GameInfomationCommandTest, SizeOfAnEmptyBoardChangesTheBoard)
{
    // Started without a path, the window is in edit mode with an empty board, so the size is not
    // locked as it is for a record with moves.
    TFormMain& main = Start(QString());
    ASSERT_FALSE(main.IsViewMode());
    Command([](TFormHeaderInfo& form) {
        EXPECT_FALSE(form.spinBoardSize->isReadOnly());
        form.spinBoardSize->setValue(9);
        form.btnOk->click();
    });
    EXPECT_EQ(main.GameFile().Header.Size, 9);
    // Changing the header alone is not enough; the board on screen has to follow the new size.
    EXPECT_EQ(main.Board()->BoardSize(), 9);
}

TEST_F(GameInfomationCommandTest, ViewModeShowsReadOnlyAndCancelChangesNothing)
{
    TFormMain& main = Start(WriteRecord());
    ASSERT_TRUE(main.IsViewMode());
    // This is a copy, not a reference, so the comparison after the command is against the state
    // from before the dialog.
    const TVRKHeader before = main.GameFile().Header;
    Command([](TFormHeaderInfo& form) {
        EXPECT_TRUE(form.edTitle->isReadOnly());
        EXPECT_FALSE(form.cbWinner->isEnabled());
        // Looking at the other player works in view mode too, and the tab switch must not leave a
        // trace in the record.
        form.tabPlayers->setCurrentIndex(1);
        EXPECT_EQ(form.edPlayerName->text(), "Black Name");
        form.btnCancel->click();
    });
    EXPECT_EQ(main.GameFile().Header, before);
    EXPECT_FALSE(main.GameFile().IsModified());
    EXPECT_EQ(Label("lbBName"), "Black Name");
}

}  // namespace
