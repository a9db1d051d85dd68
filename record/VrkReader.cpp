// The reader of record files: the sections of a ".vrk" or ".vrj" file into the document,
// and the hand-over of every other file to the SGF import. Reading never fails on the
// content of a file; only a file that cannot be read is an error.
#include "record/VrkFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "record/Crypt.h"
#include "record/ForeignImport.h"
#include "record/RecordFileRead.h"
#include "record/SgfImport.h"
#include "record/SgfTree.h"
#include "record/VrkEncoding.h"
#include "record/VrkFormat.h"

namespace {

// The values of a section of key=value lines. Keys are matched without regard to the case
// of ASCII letters; the first line of a key counts; a missing key reads as empty.
// The values stay in the lines, which must outlive the object: a huge value is not copied.
class TKeyValues {
public:
    explicit TKeyValues(const std::vector<std::string_view>& lines)
    {
        for (const std::string_view line : lines) {
            const size_t equals = line.find('=');
            if (equals != std::string::npos) {
                values_.emplace(Lower(std::string(line.substr(0, equals))),
                                line.substr(equals + 1));
            }
        }
    }

    std::string Get(const std::string& key) const
    {
        const auto it = values_.find(Lower(key));
        return it == values_.end() ? std::string() : std::string(it->second);
    }

private:
    static std::string Lower(std::string text)
    {
        for (char& c : text) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        return text;
    }

    std::unordered_map<std::string, std::string_view> values_;
};

// The section of a line, by its name.
enum TSection {
    NoSection,
    HeaderSection,
    DataSection,
    FigureSection,
    RemoteSection,
    ArticleSection,
    MiscSection,
    FilesSection,
    SectionCount
};

TSection SectionOf(std::string_view line)
{
    static const std::pair<std::string_view, TSection> sections[] = {
        {"[Header]", HeaderSection},   {"[Data]", DataSection}, {"[Figure]", FigureSection},
        {"[Remote]", RemoteSection},   {"[Article]", ArticleSection},
        {"[Misc]", MiscSection},       {"[Files]", FilesSection}};
    for (const auto& [name, section] : sections) {
        if (line == name) {
            return section;
        }
    }
    return NoSection;
}

}  // namespace

// The lines of one section, where they stand in the text: one range of whole lines for
// every stretch of the file under the section's name (a name may come more than once).
class TSectionLines {
public:
    explicit TSectionLines(const TFileLines& file) : file_(file) {}

    void AddRange(size_t begin, size_t end)
    {
        if (end > begin) {
            ranges_.emplace_back(begin, end);
        }
    }
    // The number of lines for which keep(line) holds.
    template <class F>
    size_t Count(F&& keep) const
    {
        size_t count = 0;
        ForEach([&](std::string_view line) { count += keep(line) ? 1 : 0; });
        return count;
    }
    template <class F>
    void ForEach(F&& visit) const
    {
        for (const auto& [begin, end] : ranges_) {
            TFileLines lines = file_.Part(begin, end);
            std::string_view line;
            while (lines.Next(line)) {
                visit(line);
            }
        }
    }
    std::vector<std::string_view> Lines() const
    {
        std::vector<std::string_view> lines;
        ForEach([&lines](std::string_view line) { lines.push_back(line); });
        return lines;
    }

private:
    TFileLines file_;
    std::vector<std::pair<size_t, size_t>> ranges_;
};

namespace {

// The extension of a file name with its dot, or empty; a dot in a folder name does not
// count.
std::string Extension(const std::string& fileName)
{
    const size_t slash = fileName.find_last_of('/');
    const size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return std::string();
    }
    return fileName.substr(dot);
}

std::string LowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The name a loaded file is saved under: its own for a native record and for an SGF file
// (".sgf", ".mgt"), which is saved as SGF; any other name gets ".vrk" instead, so that a
// file imported from an unknown kind is saved as a native record beside it.
std::string SaveFileName(const std::string& fileName)
{
    const std::string ext = Extension(fileName);
    if ((ext.compare(0, 3, ".vr") == 0 && ext.size() >= 3) || IsSgfFileName(fileName)) {
        return fileName;
    }
    return fileName.substr(0, fileName.size() - ext.size()) + ".vrk";
}

// A 32-bit sum, wrapping as the seed of the scrambler does.
std::int32_t SeedOf(int cryptNo, int textLength)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(cryptNo) +
                                     static_cast<std::uint32_t>(textLength));
}

}  // namespace

bool IsRecordFileName(const std::string& fileName)
{
    const std::string ext = LowerAscii(Extension(fileName));
    return ext == ".vrk" || ext == ".vrj" || IsSgfFileName(fileName) ||
           ForeignFormatOf(fileName) != TForeignFormat::None;
}

bool TVRKFile::LoadRecord(const std::string& fileName, const std::string& sgfCharset, int game)
{
    NewRecord();
    std::error_code ec;
    const bool exists = !fileName.empty() && std::filesystem::exists(fileName, ec);
    if (!exists && !ec) {
        MarkSaved();
        return false;
    }
    FileName = SaveFileName(fileName);
    try {
        const std::string ext = LowerAscii(Extension(fileName));
        const TForeignFormat foreign = ForeignFormatOf(fileName);
        const bool native = ext == ".vrk" || ext == ".vrj";
        if (game > 1 && (native || foreign != TForeignFormat::None)) {
            throw TRecordError(TMessage(
                VRK_MESSAGE("Messages", "%1: the file holds %2 games; there is no game %3"),
                {fileName, "1", std::to_string(game)}));
        }
        if (foreign != TForeignFormat::None) {
            // A server's format becomes an SGF game first, then imports as SGF does.
            ImportForeignBytes(*this, foreign, ReadRecordFile(fileName), fileName, sgfCharset);
            return true;
        }
        if (ext != ".vrk" && ext != ".vrj") {
            return ImportSgf(*this, fileName, sgfCharset, game);  // which sets the saved text
        }
        TNativeText text = NativeRecordText(ReadRecordFile(fileName));
        if (!ReadNative(text.Text)) {
            // An empty file, a file of some other kind, or one that is not text: opened,
            // converted or indexed, it would pass for an empty game.
            throw TRecordError(NotARecordMessage(fileName, text));
        }
        for (TMessage& w : NativeTextWarnings(fileName, text)) {
            LoadWarnings.push_back(std::move(w));
        }
        // The text as the writer makes it from what was just read: only its fingerprint
        // is kept, and the bytes that were read go.
        MarkSaved();
    } catch (...) {
        // A failure leaves a new, unnamed record that does not count as modified.
        NewRecord();
        MarkSaved();
        throw;
    }
    return true;
}

void TVRKFile::ReadRecordText(const std::string& bytes)
{
    NewRecord();
    ReadNative(NativeRecordText(bytes).Text);
    MarkSaved();
}

bool TVRKFile::ReadNative(std::string_view bytes)
{
    // One pass finds the sections and the length; each section is then read from its
    // place in the text.
    TFileLines lines(bytes);
    const std::string_view text = lines.Text();
    std::vector<TSectionLines> sections(SectionCount, TSectionLines(lines));
    bool headerFound = false;
    long long totalLength = 0;
    TSection current = NoSection;
    size_t runBegin = 0;
    std::string_view line;
    for (size_t lineBegin = 0; lines.Next(line); lineBegin = lines.Position()) {
        totalLength += static_cast<long long>(line.size()) + 2;
        // A line that begins with "[" but is no section name stays a line of the open
        // section, so that a comment such as "[Note] ..." is not lost.
        if (!line.empty() && line[0] == '[') {
            const TSection section = SectionOf(line);
            if (section != NoSection) {
                sections[current].AddRange(runBegin, lineBegin);
                current = section;
                runBegin = lines.Position();
                headerFound = headerFound || section == HeaderSection;
            }
        }
    }
    sections[current].AddRange(runBegin, text.size());
    TextLength = static_cast<int>(static_cast<std::uint32_t>(totalLength));

    sections[MiscSection].ForEach(
        [this](std::string_view raw) { MiscLines.push_back(UnprotectRawLine(raw)); });
    sections[FilesSection].ForEach(
        [this](std::string_view raw) { FilesLines.push_back(UnprotectRawLine(raw)); });

    TCrypt crypt;
    ReadHeader(sections[HeaderSection].Lines(), crypt);
    const bool oldest = Header.Version == "VRK";
    const bool swapped = Header.Version == "VRK2";
    if (!oldest) {
        crypt.SetSeed(SeedOf(CryptNo, TextLength), swapped);
    }
    ReadData(sections[DataSection], crypt);
    TrimTrailingPasses();
    if (!oldest) {
        crypt.SetSeed(SeedOf(CryptNo, TextLength), swapped);
    }
    ReadFigures(sections[FigureSection], crypt);
    ReadRemote(sections[RemoteSection].Lines());
    ReadArticle(sections[ArticleSection].Lines());
    ReadMiscExtras();
    return headerFound || Moves.SetupCount() + Moves.MoveCount() > 0;
}

void TVRKFile::ReadMiscExtras()
{
    const std::string infoKey = "SgfInfo.";
    std::vector<std::string> kept;
    std::vector<std::string> tree;
    for (std::string& line : MiscLines) {
        if (TSgfGameTree::IsTreeLine(line)) {
            tree.push_back(std::move(line));
            continue;
        }
        if (line.compare(0, infoKey.size(), infoKey) == 0) {
            const size_t equals = line.find('=');
            const std::string id = line.substr(infoKey.size(), equals - infoKey.size());
            const auto& fields = GameInfoFields();
            const auto field = std::find_if(fields.begin(), fields.end(),
                                            [&](const TGameInfoField& f) { return id == f.Id; });
            if (equals != std::string::npos && field != fields.end()) {
                Header.GameInfo.*(field->Field) = UnescapeMiscText(line.substr(equals + 1));
                continue;
            }
        }
        kept.push_back(std::move(line));
    }
    MiscLines = std::move(kept);
    if (!tree.empty()) {
        SgfTree = TSgfGameTree::FromMiscLines(tree);
        if (!SgfTree) {
            // Not a tree this version can read: the lines stay as they are.
            MiscLines.insert(MiscLines.end(), tree.begin(), tree.end());
        }
    }
}

void TVRKFile::ReadHeader(const std::vector<std::string_view>& lines, TCrypt& crypt)
{
    const TKeyValues keys(lines);
    TVRKHeader& h = Header;
    TArgv fields(",,");

    h.Code = keys.Get("Code");
    h.CodeNo = StrToNum(h.Code);
    h.Lang = keys.Get("Lang");

    fields.SetArg(0, keys.Get("Ver"));
    if (fields.Argc() >= 2) {
        h.Version = fields.GetArg(1);
        h.VersionNo = StrToNum(fields.GetArg(2));
        if (h.Version != "VRK") {
            TextLength = 0;
        }
    }

    fields.SetArg(0, keys.Get("Crypt"));
    if (fields.Argc() >= 2) {
        CryptNo = StrToIntDef(fields.GetArg(1), 0);
        crypt.SetEnabled(fields.GetArg(2) != "PLAIN_VRK_FILE");
        crypt.SetSeed(SeedOf(CryptNo, TextLength), h.Version == "VRK2");
        crypt.Decode(fields.GetArg(2));
        if (h.Version == "VRK") {
            ReadOnlyAttr = CryptNo != 0;
        } else {
            ReadOnlyAttr = crypt.Decode(fields.GetArg(3)) != "READ_WRITE";
        }
    }

    const std::vector<std::string> title = SplitEscaped(keys.Get("Title"), 4);
    if (title.size() >= 3) {
        h.TitleOrder = Unescape(title[0]);
        h.Title = Unescape(title[1]);
        h.SubTitle = Unescape(title[2]);
    }

    h.Place = keys.Get("Place");

    fields.SetArg(0, keys.Get("Date"));
    if (fields.Argc() >= 4) {
        h.Date1 = WithTimeOfDay(SafeStrToDate(fields.GetArg(1)), SafeStrToTime(fields.GetArg(2)));
        h.Date2 = WithTimeOfDay(SafeStrToDate(fields.GetArg(3)), SafeStrToTime(fields.GetArg(4)));
    }

    h.Rule = keys.Get("Rule");

    // A missing size, or one below 2, keeps the size of a new record: with a size of 0 the
    // trimming of passes at the end of the game would delete every move.
    const int size = StrToNum(keys.Get("Size"));
    if (size >= 2) {
        h.Size = size;
    }

    fields.SetArg(0, keys.Get("Hdcp"));
    if (fields.Argc() >= 2) {
        h.Handicap = StrToNum(fields.GetArg(1));
        h.Komi = SafeStrToFloat(fields.GetArg(2));
    }

    fields.SetArg(0, keys.Get("Winner"));
    if (fields.Argc() >= 2) {
        h.Winner = fields.GetArg(1);
        h.Reason = fields.GetArg(2);
        if (!h.Reason.empty() && h.Reason[0] >= '0' && h.Reason[0] <= '9') {
            h.Score = SafeStrToFloat(h.Reason);
            h.Reason = "0";
        }
    }

    h.MoveCount = StrToNum(keys.Get("Moves"));
    h.Writer = keys.Get("Writer");
    h.Copyright = keys.Get("Copyright");
    h.CoordinateType = keys.Get("CoordinateType");
    h.Comment = keys.Get("Comment");

    // The oldest version writes the kind letter directly before the minutes, and one
    // character before each time used.
    fields.SetArg(0, keys.Get("Ptime"));
    if (fields.Argc() >= 4) {
        const bool oldest = h.Version == "VRK";
        TArgv parts(";;");
        for (int side : {1, 2}) {
            std::string setting = fields.GetArg(side);
            if (oldest) {
                setting.insert(std::min<size_t>(1, setting.size()), ";");
            }
            parts.SetArg(0, setting);
            TPlayTime& t = h.Times[side];
            t = TPlayTime();
            t.Kind = parts.GetArg(1).substr(0, 1);
            t.Minutes = StrToNum(parts.GetArg(2));
            t.Extra2 = StrToNum(parts.GetArg(3));
            t.Extra1 = StrToNum(parts.GetArg(4));
            std::string used = fields.GetArg(side + 2);
            if (oldest && !used.empty()) {
                used.erase(0, 1);
            }
            t.Used = StrToNum(used);
        }
    }

    static const char* const playerKeys[] = {"Commentator", "PlayerB", "PlayerW", "PlayerB2",
                                             "PlayerW2"};
    static const char* const memberKeys[] = {"Commentator", "BMemb1", "WMemb1", "BMemb2", "WMemb2"};
    const bool members = !keys.Get("BMemb1").empty();
    for (int person = 0; person <= 4; ++person) {
        const std::vector<std::string> value =
            SplitEscaped(keys.Get(members ? memberKeys[person] : playerKeys[person]), 5);
        TPlayer& p = h.Players[person];
        p = TPlayer();
        p.Absent = value.size() < 4;
        p.Name = Unescape(value[0]);
        p.Rank = value.size() > 1 ? Unescape(value[1]) : std::string();
        p.Extra = value.size() > 2 ? value[2] : std::string();
        p.Info = value.size() > 3 ? Unescape(value[3]) : std::string();
    }
}

void TVRKFile::ReadData(const TSectionLines& lines, TCrypt& crypt)
{
    if (!crypt.Enabled) {
        // Room for exactly the lines of four fields: a million moves take what they need,
        // and a million lines of something else take nothing.
        Moves.Reserve(lines.Count(IsMoveLine));
    }
    TMoveList::TBulkLoad load(Moves);
    lines.ForEach([&](std::string_view line) {
        TMoveInfo m;
        // A line that is not a move line (not four fields, or an empty first field) adds
        // nothing.
        if (crypt.Enabled ? TextToMove(crypt.Decode(std::string(line)), m)
                          : TextToMove(line, m)) {
            Moves.SetMove(-1, m);
        }
    });
}

void TVRKFile::TrimTrailingPasses()
{
    for (;;) {
        const int last = Moves.LastMoveno();
        const TMoveInfo m = Moves.GetMove(last);
        if (m.X <= Header.Size) {
            return;
        }
        Moves.SetMove(last, ClearMove());
    }
}

void TVRKFile::ReadFigures(const TSectionLines& lines, TCrypt& crypt)
{
    bool inFigure = false;
    bool inText = false;
    TVRKFig* w = workFigure_.get();
    TArgv fields(",,");
    deferFigureOrder_ = true;
    // The moves of a figure block come in any order; each block is sorted once at its end.
    std::optional<TMoveList::TBulkLoad> load;
    lines.ForEach([&](std::string_view line) {
        const std::string_view trimmed = TrimView(line);
        const std::string_view keyword = trimmed.substr(0, trimmed.find(','));
        if (keyword == ".Fig") {
            load.reset();
            fields.SetArg(0, std::string(trimmed));
            w = &ResetWorkFigure(StrToIntDef(fields.GetArg(2), -1));
            load.emplace(w->Moves);
            w->Bounds = TRect{StrToIntDef(fields.GetArg(3), 1), StrToIntDef(fields.GetArg(4), 1),
                              StrToIntDef(fields.GetArg(5), Header.Size),
                              StrToIntDef(fields.GetArg(6), Header.Size)};
            // The name is the rest of the line: the writer puts it there as it is, commas
            // and all.
            size_t at = 0;
            for (int comma = 0; comma < 6 && at != std::string_view::npos; ++comma) {
                at = trimmed.find(',', at == 0 ? 0 : at + 1);
            }
            w->Name = at == std::string_view::npos ? std::string()
                                                   : std::string(trimmed.substr(at + 1));
            inFigure = true;
        } else if (keyword == ".EndFig") {
            inFigure = false;
            load.reset();
            StoreFigure(*w);
        } else if (keyword == ".Text") {
            inText = true;
            if (!inFigure) {
                load.reset();
                fields.SetArg(0, std::string(trimmed));
                w = &ResetWorkFigure(StrToIntDef(fields.GetArg(2), -1));
            }
        } else if (keyword == ".EndText") {
            inText = false;
            if (!inFigure) {
                load.reset();
                StoreFigure(*w);
            }
        } else if (inText) {
            if (trimmed.compare(0, 3, ".#,") == 0) {
                w->HashLines.emplace_back(trimmed);
            } else {
                w->TextLines.push_back(UnprotectTextLine(trimmed));
            }
        } else {
            TMoveInfo m;
            if (crypt.Enabled ? TextToMove(crypt.Decode(std::string(line)), m)
                              : TextToMove(line, m)) {
                w->Moves.SetMove(-1, m);
            }
        }
    });
    load.reset();
    deferFigureOrder_ = false;
    std::stable_sort(Figures.begin(), Figures.end(),
                     [](const std::unique_ptr<TVRKFig>& a, const std::unique_ptr<TVRKFig>& b) {
                         return a->Moveno < b->Moveno;
                     });
}

void TVRKFile::ReadRemote(const std::vector<std::string_view>& lines)
{
    const TKeyValues keys(lines);
    Remote.HostName = keys.Get("HostName");
    Remote.Player = keys.Get("Player");
    Remote.Photo[0] = keys.Get("PhotoC");
    Remote.Photo[1] = keys.Get("PhotoB");
    Remote.Photo[2] = keys.Get("PhotoW");
    Remote.AdvertisingIcon = keys.Get("AdvertisingIcon");
    Remote.AdvertisingPage = keys.Get("AdvertisingPage");
    Remote.Notice = keys.Get("Notice");
    Remote.NoticePage = keys.Get("NoticePage");
    Remote.AutoSpeed = StrToIntDef(keys.Get("AutoSpeed"), 1000);
}

void TVRKFile::ReadArticle(const std::vector<std::string_view>& lines)
{
    const TKeyValues keys(lines);
    Article.Headline = keys.Get("Headline");
    Article.Text = keys.Get("Text");
}
