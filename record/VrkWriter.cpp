// The writer of record files: the document as the lines of a "VRK3" file in plain text.
#include "record/VrkFiles.h"

#include "app/FileWriter.h"
#include "record/VrkFormat.h"

namespace {

void AddKey(std::vector<std::string>& lines, const char* key, const std::string& value)
{
    lines.push_back(std::string(key) + "=" + SingleLine(value));
}

std::string PersonValue(const TPlayer& p)
{
    return EscapeText(p.Name) + "," + EscapeText(p.Rank) + "," + p.Extra + "," + EscapeText(p.Info);
}

std::string TimeValue(const std::array<TPlayTime, 3>& times)
{
    std::string value;
    for (int side : {1, 2}) {
        const TPlayTime& t = times[side];
        value += "," + t.Kind + Format(";%d;%d;%d", t.Minutes, t.Extra2, t.Extra1);
    }
    for (int side : {1, 2}) {
        value += Format(",%d", times[side].Used);
    }
    return value.substr(1);
}

// The move lines of a list: its setup entries, then its moves from number `from` on. A
// missing number gets the empty-move line, as long as the gap is short (MaxFilledGap).
void AddMoveLines(std::vector<std::string>& lines, const TMoveList& list, int from)
{
    for (const TMoveInfo& m : list.SetupEntries()) {
        lines.push_back(SingleLine(MoveToText(m)));
    }
    long long next = from;
    for (const auto& entry : list.Moves()) {
        const int moveno = entry.first;
        if (moveno - next <= MaxFilledGap) {
            for (long long n = next; n < moveno; ++n) {
                TMoveInfo empty = ClearMove();
                empty.Moveno = static_cast<int>(n);
                lines.push_back(MoveToText(empty));
            }
        }
        lines.push_back(SingleLine(MoveToText(entry.second)));
        next = static_cast<long long>(moveno) + 1;
    }
}

// Comment, hash and raw lines, each possibly holding line breaks, protected so that none
// reads back as structure.
void AddTextLines(std::vector<std::string>& lines, const std::vector<std::string>& texts,
                  bool hashLines)
{
    for (const std::string& text : texts) {
        for (const std::string& line : SplitTextLines(text)) {
            lines.push_back(ProtectTextLine(line, hashLines));
        }
    }
}

void AddRawLines(std::vector<std::string>& lines, const std::vector<std::string>& texts)
{
    for (const std::string& text : texts) {
        for (const std::string& line : SplitTextLines(text)) {
            lines.push_back(ProtectRawLine(line));
        }
    }
}

}  // namespace

std::vector<std::string> TVRKFile::RecordText()
{
    std::vector<std::string> lines;
    lines.reserve(64 + static_cast<size_t>(Moves.SetupCount() + Moves.MoveCount()));
    lines.push_back("[Header]");
    WriteHeader(lines);
    if (!Article.Headline.empty()) {
        lines.push_back("[Article]");
        AddKey(lines, "Headline", Article.Headline);
        AddKey(lines, "Text", Article.Text);
    }
    if (!Remote.HostName.empty()) {
        lines.push_back("[Remote]");
        WriteRemote(lines);
    }
    if (!FilesLines.empty()) {
        lines.push_back("[Files]");
        AddRawLines(lines, FilesLines);
    }
    if (!MiscLines.empty()) {
        lines.push_back("[Misc]");
        AddRawLines(lines, MiscLines);
    }
    lines.push_back("[Data]");
    WriteData(lines);
    if (!Figures.empty()) {
        lines.push_back("[Figure]");
        WriteFigures(lines);
    }
    return lines;
}

std::string TVRKFile::PlainText()
{
    const std::vector<std::string> lines = RecordText();
    size_t size = 0;
    for (const std::string& line : lines) {
        size += line.size() + 2;
    }
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void TVRKFile::WriteHeader(std::vector<std::string>& lines)
{
    TVRKHeader& h = Header;
    h.Version = "VRK3";
    h.VersionNo = 200;
    AddKey(lines, "Ver", h.Version + Format(",%d", h.VersionNo));
    AddKey(lines, "Lang", h.Lang);
    AddKey(lines, "Crypt",
           Format("%d,PLAIN_VRK_FILE,", CryptNo) + (ReadOnlyAttr ? "READ_ONLY" : "READ_WRITE"));
    AddKey(lines, "Code", h.Code);
    AddKey(lines, "Title",
           EscapeText(h.TitleOrder) + "," + EscapeText(h.Title) + "," + EscapeText(h.SubTitle));
    AddKey(lines, "Place", h.Place);
    AddKey(lines, "Date",
           FormatDate(h.Date1) + "," + FormatTime(h.Date1) + "," + FormatDate(h.Date2) + "," +
               FormatTime(h.Date2));
    AddKey(lines, "Rule", h.Rule);
    AddKey(lines, "Size", Format("%d", h.Size));
    AddKey(lines, "Hdcp", Format("%d,", h.Handicap) + FormatFixed2(h.Komi));
    AddKey(lines, "Ptime", TimeValue(h.Times));
    AddKey(lines, "Winner", h.Winner + "," + (h.Reason == "0" ? FormatFixed2(h.Score) : h.Reason));
    AddKey(lines, "Moves", Format("%d", h.MoveCount));
    AddKey(lines, "Writer", h.Writer);
    AddKey(lines, "Copyright", h.Copyright);
    AddKey(lines, "CoordinateType", h.CoordinateType);
    AddKey(lines, "Comment", h.Comment);
    static const char* const playerKeys[] = {"", "PlayerB", "PlayerW", "PlayerB2", "PlayerW2"};
    for (int person = 1; person <= 4; ++person) {
        if (!h.Players[person].Absent) {
            AddKey(lines, playerKeys[person], PersonValue(h.Players[person]));
        }
    }
    if (!h.Players[0].Absent) {
        AddKey(lines, "Commentator", PersonValue(h.Players[0]));
    }
}

void TVRKFile::WriteRemote(std::vector<std::string>& lines) const
{
    AddKey(lines, "HostName", Remote.HostName);
    AddKey(lines, "Player", Remote.Player);
    AddKey(lines, "PhotoB", Remote.Photo[1]);
    AddKey(lines, "PhotoW", Remote.Photo[2]);
    AddKey(lines, "PhotoC", Remote.Photo[0]);
    AddKey(lines, "AdvertisingIcon", Remote.AdvertisingIcon);
    AddKey(lines, "AdvertisingPage", Remote.AdvertisingPage);
    AddKey(lines, "Notice", Remote.Notice);
    AddKey(lines, "NoticePage", Remote.NoticePage);
    AddKey(lines, "AutoSpeed", Format("%d", Remote.AutoSpeed));
}

void TVRKFile::WriteData(std::vector<std::string>& lines) const
{
    AddMoveLines(lines, Moves, 1);
}

void TVRKFile::WriteFigures(std::vector<std::string>& lines) const
{
    for (const auto& figure : Figures) {
        const TVRKFig& f = *figure;
        const bool hasText = !f.TextLines.empty() || !f.HashLines.empty();
        if (!f.Moves.Empty()) {
            lines.push_back(SingleLine(Format(".Fig,%d,%d,%d,%d,%d,", f.Moveno, f.Bounds.Left,
                                              f.Bounds.Top, f.Bounds.Right, f.Bounds.Bottom) +
                                       f.Name));
            AddMoveLines(lines, f.Moves, f.Moves.FirstMoveno());
            if (hasText) {
                lines.push_back(".Text");
                AddTextLines(lines, f.TextLines, false);
                AddTextLines(lines, f.HashLines, true);
                lines.push_back(".EndText");
            }
            lines.push_back(".EndFig");
        } else if (hasText) {
            lines.push_back(Format(".Text,%d", f.Moveno));
            AddTextLines(lines, f.TextLines, false);
            AddTextLines(lines, f.HashLines, true);
            lines.push_back(".EndText");
        }
    }
}

bool TVRKFile::SaveRecord(const std::string& fileName)
{
    FileName = fileName;
    const std::string text = PlainText();
    try {
        WriteFileSafely(fileName, text);
    } catch (const TWriteError& e) {
        throw TRecordError(e.what());
    }
    SavedText = text;
    return true;
}
