// Round trips of random documents: for everything the file format carries exactly, the
// text of the document read back from its text is the text itself, byte for byte.
#include "record/VrkFiles.h"

#include <random>

#include <gtest/gtest.h>

#include "tests/record/RecordTestUtil.h"

namespace {

// Builds a document from a seed, limited to values the format can carry exactly, so that a
// difference after reading points to the writer or the reader. The helpers share one random
// stream, so adding, removing or moving a draw changes what follows for the same seed. Results can
// also differ between standard libraries, which are free in how they implement the distributions.
class TRandomRecord {
public:
    explicit TRandomRecord(unsigned seed) : random_(seed) {}

    // Expects a fresh record, since moves, figures and lines are added to what is already there.
    void Fill(TVRKFile& r)
    {
        TVRKHeader& h = r.Header;
        r.CryptNo = Int(-100000, 100000);
        r.ReadOnlyAttr = Chance(3);
        h.Code = Text(Symbols);
        // The reader derives CodeNo from Code, so a number drawn separately would not come back.
        h.CodeNo = StrToNum(h.Code);
        h.Lang = Text(Plain);
        h.TitleOrder = Text(Escaped);
        h.Title = Text(Escaped);
        h.SubTitle = Text(Escaped);
        h.Place = Text(Plain);
        h.Date1 = Date();
        h.Date2 = Date();
        h.Rule = Pick<std::string>({"JPN", "CHN", "PAR", Text(Plain)});
        // Starts at 2 because a smaller size reads back as 19.
        h.Size = Int(2, 25);
        h.Handicap = Int(0, 9);
        // Quarter steps from -10 to 10 are exact in binary, so the comparison of headers needs no
        // tolerance.
        h.Komi = Int(-40, 40) * 0.25;
        for (int side : {1, 2}) {
            // The kind is a single letter because the reader keeps no more than the first.
            h.Times[side] = {std::string(1, static_cast<char>('A' + Int(0, 25))), Int(0, 600),
                             Int(0, 99), Int(0, 99), Int(0, 600)};
        }
        h.Winner = Pick<std::string>({"B", "W", "D", "N1", "E", ""});
        h.Reason = Pick<std::string>({"0", "C", "T", "F2", "E", "", "X"});
        // Reason and score share one field in the file, and a score is read back only together
        // with the reason "0". With another reason it has to be 0 here.
        h.Score = h.Reason == "0" ? Int(0, 200) * 0.5 : 0;
        h.MoveCount = Int(0, 400);
        for (TPlayer& p : h.Players) {
            p = TPlayer();
            if (Chance(2)) {
                p = {false, Text(Symbols), Text(Escaped), Text(Escaped), Text(Escaped)};
            }
        }
        h.Writer = Text(Plain);
        h.Copyright = Text(Plain);
        h.Comment = Text(Plain);
        h.CoordinateType = Text(Plain);

        FillMoves(r.Moves, h.Size, 1, Int(0, 60), Int(0, 4));
        for (int i = Int(0, 6); i > 0; --i) {
            TVRKFig& w = r.ResetWorkFigure(Int(0, 60));
            w.Name = Trim(Text(Symbols));
            // Bounds may lie outside the board or run backwards; they must come back unchanged.
            w.Bounds = {Int(-2, 19), Int(-2, 19), Int(-2, 19), Int(-2, 19)};
            if (Chance(2)) {
                FillMoves(w.Moves, h.Size, Int(1, 40), Int(0, 8), Int(0, 2));
            }
            for (int k = Int(0, 5); k > 0; --k) {
                w.TextLines.push_back(CommentLine());
            }
            for (int k = Int(0, 2); k > 0; --k) {
                w.HashLines.push_back(Trim(".#," + Text(Plain)));
            }
            r.StoreFigure(w);
        }
        if (Chance(3)) {
            r.Remote = {"host" + Text(Plain), Text(Plain), {Text(Plain), Text(Plain), Text(Plain)},
                        Text(Plain), Text(Plain), Text(Plain), Text(Plain), Int(-5, 5000)};
        }
        if (Chance(3)) {
            r.Article = {"head" + Text(Plain), Text(Plain)};
        }
        for (auto* lines : {&r.MiscLines, &r.FilesLines}) {
            for (int k = Chance(2) ? Int(1, 4) : 0; k > 0; --k) {
                // Bare section names, and one already behind a blank, test how the writer protects
                // such lines.
                lines->push_back(Chance(3) ? Pick<std::string>({"[Data]", " [Misc]", "[Figure]"})
                                           : Text(Plain));
            }
        }
    }

private:
    // Character sets of the texts: plain values take anything but line breaks; escaped
    // values commas and backslashes too; symbols neither commas nor backslashes.
    enum TKind { Plain, Escaped, Symbols };

    // Both ends are included.
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool Chance(int oneIn) { return Int(1, oneIn) == 1; }
    // The list must not be empty. It is built in full before the choice, so a Text() in it uses up
    // random numbers even when another item is picked.
    template <class T>
    T Pick(std::initializer_list<T> items)
    {
        return *(items.begin() + Int(0, static_cast<int>(items.size()) - 1));
    }

    // Joins up to eight pieces: about two in ten are Japanese characters and one in ten a
    // character with a meaning in the format, the rest printable ASCII. For Symbols that middle
    // share falls to ASCII as well.
    std::string Text(TKind kind)
    {
        static const std::vector<std::string> japanese = {
            Utf8ToCp932("碁"), Utf8ToCp932("表"), Utf8ToCp932("ソ"), Utf8ToCp932("①"),
            Utf8ToCp932("黒"), "\xb1"};  // 表 and ソ end in the byte of a backslash
        std::string text;
        for (int i = Int(0, 8); i > 0; --i) {
            const int choice = Int(0, 9);
            if (choice < 2) {
                text += japanese[Int(0, static_cast<int>(japanese.size()) - 1)];
            } else if (choice == 2 && kind != Symbols) {
                text += Pick<std::string>({",", "\\", "\\\\", "=", ";", "[", "\""});
            } else {
                text += static_cast<char>(Int(32, 126));
                // Looks at the character just added and not at the whole text, where 0x5C may be
                // the second byte of a Japanese character.
                if (kind == Symbols && (text.back() == ',' || text.back() == '\\')) {
                    text.back() = 'x';
                }
            }
        }
        return text;
    }

    // A third of the lines imitate figure markers, section names or already protected lines, which
    // the writer must keep from being read as such.
    std::string CommentLine()
    {
        std::string line = Chance(3) ? Pick<std::string>({".EndText", ".Fig,3", "..Text",
                                                          ".#,x", "[Data]", "[Header]",
                                                          ".EndFig,", "", "..#,y", "  indented",
                                                          ". dot", "\t.EndText", "..  two",
                                                          " [Data]", "   "})
                                     : Text(Plain);
        if (Chance(8)) {
            line = std::string(static_cast<size_t>(Int(1, 3)), ' ') + line;
        }
        // The reader drops trailing blanks: only lines without them are carried exactly.
        const bool trailing = !line.empty() && static_cast<unsigned char>(line.back()) <= ' ';
        // Adding a letter keeps the leading blanks under test: three blanks become three blanks
        // and an x. An empty line stays empty.
        return trailing ? line + "x" : line;
    }

    // The day stops at 28 so that the date exists in each month; the reader does not accept an
    // impossible one.
    TDateTime Date()
    {
        return {Int(1900, 2100), Int(1, 12), Int(1, 28), Int(0, 23), Int(0, 59), Int(0, 59)};
    }

    // Setup entries (stones and labels that are no numbers), then count moves from first
    // on without gaps, whose last one is on the board; passes in between.
    void FillMoves(TMoveList& list, int size, int first, int count, int setups)
    {
        for (int i = 0; i < setups; ++i) {
            TMoveInfo m = MakeMove(Int(1, size), Int(1, size), Int(0, 4), 0, Int(0, 99));
            if (Chance(2)) {
                // The leading letter keeps the label from being a number.
                m.Label = std::string(1, static_cast<char>('A' + Int(0, 25))) + Text(Symbols);
            }
            list.SetMove(0, m);
        }
        for (int n = first; n < first + count; ++n) {
            // The last move has n + 1 == first + count and so is not a pass, because the reader
            // drops passes at the end of a game.
            const bool pass = n + 1 < first + count && Chance(8);
            list.SetMove(n, pass ? MakePass(Int(1, 4), n, 0)
                                 : MakeMove(Int(1, size), Int(1, size), Int(1, 4), n,
                                            Int(0, 3000)));
        }
    }

    // The one source of random numbers for all helpers, set by the seed in the constructor.
    std::mt19937 random_;
};

}  // namespace

// Three hundred fixed seeds, each named on failure so that its document can be built again alone.
// The language changes with the seed, and the round trip has to hold either way.
TEST(RoundTrip, RandomDocumentsReadBackToTheSameText)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        TLanguage language(seed % 2 == 0 ? "English" : "");
        TVRKFile record;
        TRandomRecord(seed).Fill(record);
        const std::string text = record.PlainText();
        TVRKFile again;
        again.ReadRecordText(text);
        ASSERT_EQ(again.PlainText(), text) << "seed " << seed;
        // Equal texts alone would not reveal a value the writer leaves out, since it would be
        // missing from both. Comparing with the original header does.
        EXPECT_EQ(again.Header, record.Header) << "seed " << seed;
        EXPECT_EQ(again.MiscLines, record.MiscLines) << "seed " << seed;
        ASSERT_EQ(again.Figures.size(), record.Figures.size()) << "seed " << seed;
        for (size_t i = 0; i < again.Figures.size(); ++i) {
            EXPECT_EQ(again.Figures[i]->TextLines, record.Figures[i]->TextLines);
        }
    }
}
