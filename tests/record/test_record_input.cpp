// What a record file may turn out to be: a device, a FIFO, a folder or a file far too
// large; UTF-8 with a byte-order mark, UTF-16, or no record at all; and whether every
// sample file reaches a fixed point after one load-save cycle.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "record/RecordFileRead.h"
#include "record/VrkEncoding.h"
#include "record/VrkFiles.h"
#include "record/VrkFormat.h"
#include "tests/record/RecordTestUtil.h"

namespace fs = std::filesystem;

namespace {

const std::string SmallRecord = Crlf({"[Header]", "Ver=VRK3,200", "Size=9", "[Data]",
                                      "CC,B1,1,0", "DD,W1,2,0"});

// ---------------------------------------------------------------------------------------
// Files that are not regular files

// What a name in the scratch folder is made to be.
enum class TKind { Device, LinkToDevice, Fifo, Folder, TooLarge };

struct TSpecialCase {
    const char* Name;
    TKind Kind;
    const char* Reason;  // part of the message
};

// Makes path what the case says; false when this machine cannot (no /dev/zero).
bool Make(const TSpecialCase& c, const fs::path& path, std::string& name)
{
    name = path.string();
    switch (c.Kind) {
    case TKind::Device:
        name = "/dev/zero";
        return fs::exists(name);
    case TKind::LinkToDevice:
        fs::create_symlink("/dev/urandom", path);
        return fs::exists("/dev/urandom");
    case TKind::Fifo:
        return ::mkfifo(name.c_str(), 0600) == 0;
    case TKind::Folder:
        return fs::create_directory(path);
    case TKind::TooLarge: {
        // Sparse: takes no room on the disk.
        WriteBytes(path, SmallRecord);
        fs::resize_file(path, static_cast<uintmax_t>(MaxRecordFileSize) + 1);
        return true;
    }
    }
    return false;
}

void PrintTo(const TSpecialCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SpecialFiles : public testing::TestWithParam<TSpecialCase> {};

TEST_P(SpecialFiles, AreRefusedWithTheirNameAndReasonWithoutReadingOrWaiting)
{
    const TSpecialCase& c = GetParam();
    for (const char* extension : {".vrk", ".sgf"}) {
        SCOPED_TRACE(extension);
        TScratchDir dir;
        std::string name;
        if (!Make(c, dir / (std::string("record") + extension), name)) {
            GTEST_SKIP() << "cannot make " << c.Name << " here";
        }
        TVRKFile record;
        record.Header.Title = "old";
        try {
            record.LoadRecord(name);
            ADD_FAILURE() << "no error";
        } catch (const TRecordError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("'" + name + "'"), std::string::npos) << message;
            EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
        }
        // A new, unnamed record that does not count as modified.
        EXPECT_TRUE(record.FileName.empty());
        EXPECT_NE(record.Header.Title, "old");
        EXPECT_FALSE(record.IsModified());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Record, SpecialFiles,
    testing::Values(TSpecialCase{"Device", TKind::Device, "not a regular file (it is a character"},
                    TSpecialCase{"LinkToDevice", TKind::LinkToDevice, "character device"},
                    TSpecialCase{"Fifo", TKind::Fifo, "not a regular file (it is a FIFO)"},
                    TSpecialCase{"Folder", TKind::Folder, "Is a directory"},
                    TSpecialCase{"TooLarge", TKind::TooLarge, "larger than 1 GB"}),
    [](const testing::TestParamInfo<TSpecialCase>& info) { return info.param.Name; });

TEST(ReadRecordFile, ReadsARegularFileAndALinkToOne)
{
    TScratchDir dir;
    const std::string file = dir.File("a.vrk", SmallRecord);
    fs::create_symlink(file, dir / "link.vrk");
    EXPECT_EQ(ReadRecordFile(file), SmallRecord);
    EXPECT_EQ(ReadRecordFile((dir / "link.vrk").string()), SmallRecord);
    EXPECT_EQ(ReadRecordFile(dir.File("empty.vrk", "")), "");
}

TEST(ReadRecordFile, AFileThatCannotBeOpenedGivesTheSystemsReason)
{
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    TScratchDir dir;
    const std::string file = dir.File("locked.vrk", SmallRecord);
    fs::permissions(file, fs::perms::none);
    EXPECT_THROW(
        {
            try {
                ReadRecordFile(file);
            } catch (const TRecordError& e) {
                EXPECT_EQ(std::string(e.what()), "cannot read '" + file + "': Permission denied");
                throw;
            }
        },
        TRecordError);
}

// ---------------------------------------------------------------------------------------
// Character sets of native records

std::string Utf16Le(const std::string& ascii)
{
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

std::string Utf16Be(const std::string& ascii)
{
    std::string out;
    for (char c : ascii) {
        out += '\0';
        out += c;
    }
    return out;
}

struct TCharsetCase {
    const char* Name;
    std::string Bytes;
    std::string Title;            // UTF-8, as read; empty: the title of a new record
    std::vector<std::string> Warnings;  // parts of each warning, in order
};

std::vector<TCharsetCase> CharsetCases()
{
    const std::string ascii = Crlf({"[Header]", "Title=1,Honinbo,", "[Data]", "CC,B1,1,0"});
    const std::string japanese =
        Crlf({"[Header]", "Title=1,本因坊,", "[Data]", "CC,B1,1,0"});
    return {
        {"Cp932", Sjis(japanese), "本因坊", {}},
        {"Utf8MarkAscii", "\xEF\xBB\xBF" + ascii, "Honinbo", {}},
        {"Utf8MarkJapanese", "\xEF\xBB\xBF" + japanese, "本因坊", {"is UTF-8 text, not CP932"}},
        {"Utf16LeMark", "\xFF\xFE" + Utf16Le(ascii), "Honinbo", {"is UTF-16LE text, not CP932"}},
        {"Utf16BeMark", "\xFE\xFF" + Utf16Be(ascii), "Honinbo", {"is UTF-16BE text, not CP932"}},
        {"Utf16LeNoMark", Utf16Le(ascii), "Honinbo", {"is UTF-16LE text, not CP932"}},
        {"Utf8MarkReferenced",
         "\xEF\xBB\xBF" + Crlf({"[Header]", "Title=1,a😀b,", "[Data]", "CC,B1,1,0"}), "a😀b",
         {"is UTF-8 text", "a character in this game is kept in a form that older programs "
                           "show as a code (&#x1F600;)"}},
    };
}

void PrintTo(const TCharsetCase& c, std::ostream* os)
{
    *os << c.Name;
}

class NativeCharsets : public testing::TestWithParam<TCharsetCase> {};

TEST_P(NativeCharsets, AreReadAsTextAndWhatWasDoneIsSaid)
{
    const TCharsetCase& c = GetParam();
    TScratchDir dir;
    const std::string file = dir.File("r.vrk", c.Bytes);
    TVRKFile record;
    ASSERT_TRUE(record.LoadRecord(file));
    if (!c.Title.empty()) {
        EXPECT_EQ(Cp932ToUtf8(record.Header.Title), c.Title);
        EXPECT_EQ(record.Moves.GetMove(1).X, 3) << "the moves after the header are read";
    }
    ASSERT_EQ(record.LoadWarnings.size(), c.Warnings.size());
    for (size_t i = 0; i < c.Warnings.size(); ++i) {
        const std::string w = record.LoadWarnings[i].English();
        EXPECT_NE(w.find(file), std::string::npos) << w;
        EXPECT_NE(w.find(c.Warnings[i]), std::string::npos) << w;
    }
}

INSTANTIATE_TEST_SUITE_P(Record, NativeCharsets, testing::ValuesIn(CharsetCases()),
                         [](const testing::TestParamInfo<TCharsetCase>& info) {
                             return info.param.Name;
                         });

// A file that is not a record is an error, never an empty game: opened, converted or
// indexed, the user hears why.
TEST(NotARecord, IsRefusedWithTheReason)
{
    static const char png[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\x00[";
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Reason;  // empty: the file is a record
    } cases[] = {
        {"empty", "", "is empty"},
        {"plain text", "just some text\r\nCC,B1,1,0\r\n", "no [Header] section and no moves"},
        {"binary", std::string(png, sizeof png - 1),
         "no [Header] section and no moves"},
        {"sections of no record", "[Notes]\r\n[Data]\r\n", "no [Header] section and no moves"},
        {"header only", "[Header]\r\n", ""},
        {"moves without a header", "[Data]\r\nCC,B1,1,0\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TScratchDir dir;
        const std::string file = dir.File("r.vrk", c.Bytes);
        TVRKFile record;
        record.Header.Title = "kept?";
        if (*c.Reason == '\0') {
            EXPECT_TRUE(record.LoadRecord(file));
            EXPECT_EQ(record.FileName, file);
            continue;
        }
        try {
            record.LoadRecord(file);
            ADD_FAILURE() << "loaded as a record";
        } catch (const TRecordError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("'" + file + "'"), std::string::npos) << message;
            EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
        }
        EXPECT_TRUE(record.FileName.empty());
    }
}

TEST(NativeCharsets, AMarkBeforeTheHeaderIsNotPartOfTheText)
{
    // The text read (and the length the oldest scrambler seeds with) is the file without
    // its mark.
    TVRKFile plain;
    TVRKFile marked;
    plain.ReadRecordText(SmallRecord);
    marked.ReadRecordText("\xEF\xBB\xBF" + SmallRecord);
    EXPECT_EQ(marked.PlainText(), plain.PlainText());
    EXPECT_EQ(marked.TextLength, plain.TextLength);
    EXPECT_EQ(marked.Header.Size, 9);
}

// ---------------------------------------------------------------------------------------
// Fixed point of a load-save cycle

// The text of name after loading it and saving it as a native record under saved.
std::string LoadAndSave(const std::string& name, const std::string& saved)
{
    TVRKFile record;
    EXPECT_TRUE(record.LoadRecord(name)) << name;
    EXPECT_TRUE(record.SaveRecord(saved)) << saved;
    return ReadBytes(saved);
}

TEST(FixedPoint, EverySampleFileIsReachedAfterOneLoadSaveCycle)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(VRK_TEST_DATA)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".sgf" || ext == ".vrk")) {
            files.push_back(entry.path());
        }
    }
    ASSERT_GE(files.size(), 14u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        TScratchDir dir;
        const std::string once = LoadAndSave(file.string(), (dir / "once.vrk").string());
        const std::string twice = LoadAndSave((dir / "once.vrk").string(),
                                              (dir / "twice.vrk").string());
        EXPECT_EQ(twice, once);
    }
}

TEST(FixedPoint, IndentedSgfCommentsKeepTheirBlanks)
{
    TScratchDir dir;
    const std::string sgf = dir.File(
        "c.sgf", "(;SZ[19]C[first\n    indented four\n\tafter a tab\n. dot and blank];B[dd])");
    TVRKFile imported;
    ASSERT_TRUE(imported.LoadRecord(sgf));
    ASSERT_EQ(imported.Figures.size(), 1u);
    const std::vector<std::string> lines = imported.Figures[0]->TextLines;
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "    indented four", " after a tab",
                                               ". dot and blank"}));
    ASSERT_TRUE(imported.SaveRecord((dir / "c.vrk").string()));
    TVRKFile reloaded;
    ASSERT_TRUE(reloaded.LoadRecord((dir / "c.vrk").string()));
    ASSERT_EQ(reloaded.Figures.size(), 1u);
    EXPECT_EQ(reloaded.Figures[0]->TextLines, lines);
}

// ---------------------------------------------------------------------------------------
// Escaped values of any length

TEST(SplitEscaped, StopsAtTheFieldsAskedFor)
{
    const std::string commas(100000, ',');
    const struct {
        std::string Value;
        size_t Max;
        std::vector<std::string> Fields;
    } cases[] = {
        {"a,b\\,c,d", std::string::npos, {"a", "b\\,c", "d"}},
        {"a,b\\,c,d", 2, {"a", "b\\,c"}},
        {"a,b,c,d,e,f", 5, {"a", "b", "c", "d", "e"}},
        {"a,b", 5, {"a", "b"}},
        {"x" + commas, 4, {"x", "", "", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitEscaped(c.Value, c.Max), c.Fields) << c.Value.substr(0, 20);
    }
}

TEST(SplitEscaped, AHugeCommaRunInATitleOrPersonReadsAsBefore)
{
    const std::string commas(1000000, ',');
    TVRKFile record;
    record.ReadRecordText(Crlf({"[Header]", "Title=1,2,3" + commas, "PlayerB=Sai,9p,x,info" +
                                commas}));
    EXPECT_EQ(record.Header.TitleOrder, "1");
    EXPECT_EQ(record.Header.Title, "2");
    EXPECT_EQ(record.Header.SubTitle, "3");
    EXPECT_FALSE(record.Header.Players[1].Absent);
    EXPECT_EQ(record.Header.Players[1].Info, "info");
}

}  // namespace
