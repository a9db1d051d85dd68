// The writer of record files: the document as the lines of a "VRK3" file in plain text.
#include "record/VrkFiles.h"

#include <algorithm>
#include <functional>

#include "base/FileWriter.h"
#include "record/VrkFormat.h"

// The text of a record as it is built: either one string with CR LF after every line
// (the file's bytes), or a list of lines, or the file's bytes handed on a block at a time.
// Lines are built in place, so that writing a record costs about as much as copying its
// bytes.
class TRecordTextSink {
public:
    // The file's bytes in one string (TakeText).
    TRecordTextSink() = default;
    explicit TRecordTextSink(std::vector<std::string>& lines) : lines_(&lines) {}
    // The bytes go to write a block at a time and are not kept.
    explicit TRecordTextSink(const std::function<void(std::string_view)>& write) : write_(&write)
    {
        text_.reserve(2 * BlockSize);
    }

    // The string to append the next line to; End finishes the line.
    std::string& Begin()
    {
        if (lines_ != nullptr) {
            lines_->emplace_back();
            return lines_->back();
        }
        start_ = text_.size();
        return text_;
    }
    void End()
    {
        if (lines_ == nullptr) {
            text_ += "\r\n";
            if (write_ != nullptr && text_.size() >= BlockSize) {
                Flush();
            }
        }
    }
    // Hands the rest of the text on.
    void Flush()
    {
        if (write_ != nullptr && !text_.empty()) {
            (*write_)(text_);
            text_.clear();
        }
    }
    // The part of the line begun last (for in-place corrections).
    char* LineData() { return lines_ != nullptr ? lines_->back().data() : text_.data() + start_; }
    size_t LineSize() const
    {
        return lines_ != nullptr ? lines_->back().size() : text_.size() - start_;
    }

    void Line(std::string_view line)
    {
        Begin().append(line);
        End();
    }
    void Reserve(size_t bytes)
    {
        if (lines_ == nullptr) {
            text_.reserve(bytes);
        }
    }
    std::string TakeText() { return std::move(text_); }

private:
    static constexpr size_t BlockSize = 64 * 1024;

    std::vector<std::string>* lines_ = nullptr;
    const std::function<void(std::string_view)>* write_ = nullptr;
    std::string text_;
    size_t start_ = 0;
};

namespace {

void AddKey(TRecordTextSink& out, const char* key, const std::string& value)
{
    std::string& line = out.Begin();
    line += key;
    line += '=';
    line += SingleLine(value);
    out.End();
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

// One move line; a label may hold line breaks, which become blanks.
void AddMoveLine(TRecordTextSink& out, const TMoveInfo& m)
{
    AppendMoveText(out.Begin(), m);
    if (!m.Label.empty()) {
        char* line = out.LineData();
        for (size_t i = 0, n = out.LineSize(); i < n; ++i) {
            if (line[i] == '\r' || line[i] == '\n' || line[i] == '\0') {
                line[i] = ' ';
            }
        }
    }
    out.End();
}

// The move lines of a list: its setup entries, then its moves from number `from` on. A
// missing number gets the empty-move line, as long as the gap is short (MaxFilledGap).
void AddMoveLines(TRecordTextSink& out, const TMoveList& list, int from)
{
    for (const TMoveInfo& m : list.SetupEntries()) {
        AddMoveLine(out, m);
    }
    long long next = from;
    TMoveInfo empty = ClearMove();
    for (const TMoveInfo& entry : list.Moves()) {
        const int moveno = entry.Moveno;
        if (moveno - next <= MaxFilledGap) {
            for (long long n = next; n < moveno; ++n) {
                empty.Moveno = static_cast<int>(n);
                AddMoveLine(out, empty);
            }
        }
        AddMoveLine(out, entry);
        next = static_cast<long long>(moveno) + 1;
    }
}

// Comment, hash and raw lines, each possibly holding line breaks, protected so that none
// reads back as structure.
void AddTextLines(TRecordTextSink& out, const std::vector<std::string>& texts, bool hashLines)
{
    for (const std::string& text : texts) {
        for (const std::string& line : SplitTextLines(text)) {
            out.Line(ProtectTextLine(line, hashLines));
        }
    }
}

void AddRawLines(TRecordTextSink& out, const std::vector<std::string>& texts)
{
    for (const std::string& text : texts) {
        for (const std::string& line : SplitTextLines(text)) {
            out.Line(ProtectRawLine(line));
        }
    }
}

// A guess of the text's size, so that the buffer grows once or not at all.
size_t ExpectedSize(const TVRKFile& record)
{
    const TMoveList& moves = record.Moves;
    size_t size = 1024 + 16 * static_cast<size_t>(moves.SetupCount() + moves.MoveCount());
    if (moves.MoveCount() > 0) {
        // Filled gaps: at most the missing numbers between the first and the last move.
        const long long span = static_cast<long long>(moves.LastMoveno()) - moves.FirstMoveno() +
                               1 - moves.MoveCount();
        size += 16 * static_cast<size_t>(std::min<long long>(
                         span, static_cast<long long>(moves.MoveCount()) * MaxFilledGap));
    }
    return size;
}

}  // namespace

void TVRKFile::BuildText(TRecordTextSink& out)
{
    out.Line("[Header]");
    WriteHeader(out);
    if (!Article.Headline.empty()) {
        out.Line("[Article]");
        AddKey(out, "Headline", Article.Headline);
        AddKey(out, "Text", Article.Text);
    }
    if (!Remote.HostName.empty()) {
        out.Line("[Remote]");
        WriteRemote(out);
    }
    if (!FilesLines.empty()) {
        out.Line("[Files]");
        AddRawLines(out, FilesLines);
    }
    if (!MiscLines.empty()) {
        out.Line("[Misc]");
        AddRawLines(out, MiscLines);
    }
    out.Line("[Data]");
    WriteData(out);
    if (!Figures.empty()) {
        out.Line("[Figure]");
        WriteFigures(out);
    }
}

std::vector<std::string> TVRKFile::RecordText()
{
    std::vector<std::string> lines;
    lines.reserve(64 + static_cast<size_t>(Moves.SetupCount() + Moves.MoveCount()));
    TRecordTextSink out(lines);
    BuildText(out);
    return lines;
}

std::string TVRKFile::PlainText()
{
    TRecordTextSink out;
    out.Reserve(ExpectedSize(*this));
    BuildText(out);
    return out.TakeText();
}

void TVRKFile::WritePlainText(const std::function<void(std::string_view)>& write)
{
    TRecordTextSink out(write);
    BuildText(out);
    out.Flush();
}

TTextFingerprint TVRKFile::PlainTextFingerprint()
{
    TFingerprinter fingerprinter;
    WritePlainText([&fingerprinter](std::string_view block) { fingerprinter.Add(block); });
    return fingerprinter.Result();
}

void TVRKFile::WriteHeader(TRecordTextSink& lines)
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

void TVRKFile::WriteRemote(TRecordTextSink& lines) const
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

void TVRKFile::WriteData(TRecordTextSink& lines) const
{
    AddMoveLines(lines, Moves, 1);
}

void TVRKFile::WriteFigures(TRecordTextSink& lines) const
{
    for (const auto& figure : Figures) {
        const TVRKFig& f = *figure;
        const bool hasText = !f.TextLines.empty() || !f.HashLines.empty();
        if (!f.Moves.Empty()) {
            lines.Line(SingleLine(Format(".Fig,%d,%d,%d,%d,%d,", f.Moveno, f.Bounds.Left,
                                         f.Bounds.Top, f.Bounds.Right, f.Bounds.Bottom) +
                                  f.Name));
            AddMoveLines(lines, f.Moves, f.Moves.FirstMoveno());
            if (hasText) {
                lines.Line(".Text");
                AddTextLines(lines, f.TextLines, false);
                AddTextLines(lines, f.HashLines, true);
                lines.Line(".EndText");
            }
            lines.Line(".EndFig");
        } else if (hasText) {
            lines.Line(Format(".Text,%d", f.Moveno));
            AddTextLines(lines, f.TextLines, false);
            AddTextLines(lines, f.HashLines, true);
            lines.Line(".EndText");
        }
    }
}

bool TVRKFile::SaveRecord(const std::string& fileName)
{
    FileName = fileName;
    // The text goes to the file a block at a time, and its fingerprint is made on the way.
    TFingerprinter fingerprinter;
    try {
        WriteFileSafely(fileName, [this, &fingerprinter](const TBytesWriter& write) {
            fingerprinter = TFingerprinter();
            WritePlainText([&](std::string_view block) {
                fingerprinter.Add(block);
                write(block);
            });
        });
    } catch (const TWriteError& e) {
        throw TRecordError(e.Message());
    }
    SetSavedFingerprint(fingerprinter.Result());
    return true;
}
