// The record commands of vrktool: dump (the document as JSON), text (the file text that
// saving writes) and convert (to a native record or to SGF).
#include <cstdio>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "record/SgfExport.h"
#include "record/VrkFiles.h"
#include "tools/vrktool.h"

namespace {

// Builds one JSON object line by line of fields: {"a": 1, "b": "x"}.
class TJsonObject {
public:
    TJsonObject& Add(const char* key, const std::string& json)
    {
        text_ += (text_.empty() ? "{" : ", ") + JsonString(key) + ": " + json;
        return *this;
    }
    std::string Text() const { return text_.empty() ? "{}" : text_ + "}"; }

private:
    std::string text_;
};

// Writes one JSON object field by field straight to a stream, in the form TJsonObject
// builds: the dump of a huge record never holds its whole JSON text, only one entry of an
// array at a time.
class TJsonStream {
public:
    explicit TJsonStream(std::ostream& out) : out_(out) {}

    TJsonStream& Add(const char* key, const std::string& json)
    {
        Key(key);
        out_ << json;
        return *this;
    }
    // A value that write(out) writes itself.
    template <class F>
    TJsonStream& AddWritten(const char* key, F&& write)
    {
        Key(key);
        write(out_);
        return *this;
    }
    void End() { out_ << (first_ ? "{}" : "}"); }

private:
    void Key(const char* key)
    {
        out_ << (first_ ? "{" : ", ") << JsonString(key) << ": ";
        first_ = false;
    }

    std::ostream& out_;
    bool first_ = true;
};

std::string JsonBool(bool value)
{
    return value ? "true" : "false";
}

std::string JsonInt(int value)
{
    return std::to_string(value);
}

template <class T, class F>
std::string JsonArray(const T& items, F&& toJson)
{
    std::string text = "[";
    bool first = true;
    for (const auto& item : items) {
        text += (first ? "" : ", ") + toJson(item);
        first = false;
    }
    return text + "]";
}

void AppendJsonTexts(std::string& out, const std::vector<std::string>& texts)
{
    out += '[';
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            out += ", ";
        }
        AppendJsonCp932(out, texts[i]);
    }
    out += ']';
}

std::string JsonTexts(const std::vector<std::string>& texts)
{
    std::string text;
    AppendJsonTexts(text, texts);
    return text;
}

std::string JsonDate(const TDateTime& value)
{
    return JsonString(FormatDate(value) + " " + FormatTime(value));
}

// Appends one JSON object field by field, {"a": 1, "b": "x"}, with no string for a
// value: the form of the entries of a dump, of which there may be millions.
class TJsonFields {
public:
    explicit TJsonFields(std::string& out) : out_(out) { out_ += '{'; }

    TJsonFields& Int(const char* key, int value)
    {
        Key(key);
        AppendNumber(out_, value);
        return *this;
    }
    TJsonFields& Cp932(const char* key, const std::string& value)
    {
        Key(key);
        AppendJsonCp932(out_, value);
        return *this;
    }
    // A value that write(out) appends itself.
    template <class F>
    TJsonFields& Written(const char* key, F&& write)
    {
        Key(key);
        write(out_);
        return *this;
    }
    void End() { out_ += '}'; }

private:
    void Key(const char* key)
    {
        out_ += first_ ? "\"" : ", \"";
        out_ += key;
        out_ += "\": ";
        first_ = false;
    }

    std::string& out_;
    bool first_ = true;
};

void AppendJsonMove(std::string& out, const TMoveInfo& m)
{
    TJsonFields(out)
        .Int("x", m.X)
        .Int("y", m.Y)
        .Int("color", m.Color)
        .Int("moveno", m.Moveno)
        .Cp932("label", m.Label)
        .Int("time", m.Time)
        .End();
}

// The list's entries as a JSON array; after each entry, flush(out) may take the text
// written so far.
template <class F>
void AppendJsonMoves(std::string& out, const TMoveList& list, F&& flush)
{
    out += '[';
    bool first = true;
    list.ForEach([&](const TMoveInfo& m) {
        if (!first) {
            out += ", ";
        }
        first = false;
        AppendJsonMove(out, m);
        flush(out);
    });
    out += ']';
}

void AppendJsonFigure(std::string& out, const TVRKFig& f)
{
    const TRect& r = f.Bounds;
    TJsonFields(out)
        .Int("id", f.Id)
        .Cp932("name", f.Name)
        .Int("moveno", f.Moveno)
        .Written("bounds",
                 [&r](std::string& text) {
                     const int values[] = {r.Left, r.Top, r.Right, r.Bottom};
                     for (size_t i = 0; i < 4; ++i) {
                         text += i == 0 ? "[" : ", ";
                         AppendNumber(text, values[i]);
                     }
                     text += ']';
                 })
        .Written("moves",
                 [&f](std::string& text) { AppendJsonMoves(text, f.Moves, [](std::string&) {}); })
        .Written("textLines", [&f](std::string& text) { AppendJsonTexts(text, f.TextLines); })
        .Written("hashLines", [&f](std::string& text) { AppendJsonTexts(text, f.HashLines); })
        .End();
}

// Text that goes to a stream a block at a time: a huge dump is never held whole, and
// the stream is not called for every value.
class TBlockWriter {
public:
    explicit TBlockWriter(std::ostream& out) : out_(out) {}
    ~TBlockWriter() { Flush(); }

    std::string& Text() { return text_; }
    // Writes the text when a block has gathered.
    void Ready()
    {
        if (text_.size() >= 64 * 1024) {
            Flush();
        }
    }
    void Flush()
    {
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
    }

private:
    std::ostream& out_;
    std::string text_;
};

std::string JsonTime(const TPlayTime& t)
{
    return TJsonObject()
        .Add("kind", JsonCp932(t.Kind))
        .Add("minutes", JsonInt(t.Minutes))
        .Add("extra1", JsonInt(t.Extra1))
        .Add("extra2", JsonInt(t.Extra2))
        .Add("used", JsonInt(t.Used))
        .Text();
}

std::string JsonPlayer(const TPlayer& p)
{
    return TJsonObject()
        .Add("absent", JsonBool(p.Absent))
        .Add("extra", JsonCp932(p.Extra))
        .Add("name", JsonCp932(p.Name))
        .Add("rank", JsonCp932(p.Rank))
        .Add("info", JsonCp932(p.Info))
        .Text();
}

std::string JsonHeader(const TVRKHeader& h)
{
    return TJsonObject()
        .Add("code", JsonCp932(h.Code))
        .Add("codeNo", JsonInt(h.CodeNo))
        .Add("version", JsonCp932(h.Version))
        .Add("versionNo", JsonInt(h.VersionNo))
        .Add("lang", JsonCp932(h.Lang))
        .Add("titleOrder", JsonCp932(h.TitleOrder))
        .Add("title", JsonCp932(h.Title))
        .Add("subTitle", JsonCp932(h.SubTitle))
        .Add("place", JsonCp932(h.Place))
        .Add("date1", JsonDate(h.Date1))
        .Add("date2", JsonDate(h.Date2))
        .Add("rule", JsonCp932(h.Rule))
        .Add("size", JsonInt(h.Size))
        .Add("handicap", JsonInt(h.Handicap))
        .Add("komi", JsonNumber(h.Komi))
        .Add("times", "[" + JsonTime(h.Times[1]) + ", " + JsonTime(h.Times[2]) + "]")
        .Add("winner", JsonCp932(h.Winner))
        .Add("reason", JsonCp932(h.Reason))
        .Add("score", JsonNumber(h.Score))
        .Add("moveCount", JsonInt(h.MoveCount))
        .Add("writer", JsonCp932(h.Writer))
        .Add("copyright", JsonCp932(h.Copyright))
        .Add("comment", JsonCp932(h.Comment))
        .Add("coordinateType", JsonCp932(h.CoordinateType))
        .Add("players", JsonArray(h.Players, JsonPlayer))
        .Text();
}

std::string JsonGameInfo(const TGameInfo& g)
{
    return TJsonObject()
        .Add("event", JsonCp932(g.Event))
        .Add("round", JsonCp932(g.Round))
        .Add("gameComment", JsonCp932(g.GameComment))
        .Add("rules", JsonCp932(g.Rules))
        .Add("timeLimit", JsonCp932(g.TimeLimit))
        .Add("overtime", JsonCp932(g.Overtime))
        .Add("source", JsonCp932(g.Source))
        .Add("annotator", JsonCp932(g.Annotator))
        .Add("user", JsonCp932(g.User))
        .Add("toPlay", JsonCp932(g.ToPlay))
        .Text();
}

std::string JsonRemote(const TVRKRemoteFiles& r)
{
    return TJsonObject()
        .Add("hostName", JsonCp932(r.HostName))
        .Add("player", JsonCp932(r.Player))
        .Add("photo", JsonArray(r.Photo, JsonCp932))
        .Add("advertisingIcon", JsonCp932(r.AdvertisingIcon))
        .Add("advertisingPage", JsonCp932(r.AdvertisingPage))
        .Add("notice", JsonCp932(r.Notice))
        .Add("noticePage", JsonCp932(r.NoticePage))
        .Add("autoSpeed", JsonInt(r.AutoSpeed))
        .Text();
}

void ExpectArguments(const std::vector<std::string>& args, size_t count, const char* usage)
{
    if (args.size() != count) {
        throw TUsageError(std::string(args.size() < count ? "missing" : "too many") +
                          " arguments (usage: vrktool " + usage + ")");
    }
}

int RunDump(const std::vector<std::string>& args)
{
    ExpectArguments(args, 1, "dump FILE");
    TVRKFile record;
    LoadForTool(args[0], record);
    // The modified test first: it is what the editor asks right after opening.
    const bool modified = record.IsModified();
    // Streamed: the moves and the figures one entry at a time.
    TJsonStream(std::cout)
        .Add("loaded", JsonBool(true))
        .Add("fileName", IsValidUtf8(record.FileName) ? JsonString(record.FileName)
                                                      : JsonCp932(record.FileName))
        .Add("cryptNo", JsonInt(record.CryptNo))
        .Add("textLength", JsonInt(record.TextLength))
        .Add("readOnly", JsonBool(record.ReadOnlyAttr))
        .Add("header", JsonHeader(record.Header))
        .Add("gameInfo", JsonGameInfo(record.Header.GameInfo))
        .AddWritten("moves",
                    [&record](std::ostream& out) {
                        TBlockWriter block(out);
                        AppendJsonMoves(block.Text(), record.Moves,
                                        [&block](std::string&) { block.Ready(); });
                    })
        .Add("firstMoveno", JsonInt(record.Moves.FirstMoveno()))
        .Add("lastMoveno", JsonInt(record.Moves.LastMoveno()))
        .Add("figureCount", JsonInt(record.FigureCount))
        .AddWritten("figures",
                    [&record](std::ostream& out) {
                        TBlockWriter block(out);
                        std::string& text = block.Text();
                        text += '[';
                        for (size_t i = 0; i < record.Figures.size(); ++i) {
                            if (i > 0) {
                                text += ", ";
                            }
                            AppendJsonFigure(text, *record.Figures[i]);
                            block.Ready();
                        }
                        text += ']';
                    })
        .Add("remote", JsonRemote(record.Remote))
        .Add("article", TJsonObject()
                            .Add("headline", JsonCp932(record.Article.Headline))
                            .Add("text", JsonCp932(record.Article.Text))
                            .Text())
        .Add("miscLines", JsonTexts(record.MiscLines))
        .Add("filesLines", JsonTexts(record.FilesLines))
        .Add("resultText", JsonCp932(record.ResultText()))
        .Add("komiText", JsonCp932(record.KomiText()))
        .Add("modified", JsonBool(modified))
        .End();
    std::cout << "\n";
    return 0;
}

int RunText(const std::vector<std::string>& args)
{
    ExpectArguments(args, 1, "text FILE");
    TVRKFile record;
    LoadForTool(args[0], record);
    // A block at a time: a huge record's text is never held whole.
    record.WritePlainText([](std::string_view block) {
        std::fwrite(block.data(), 1, block.size(), stdout);
    });
    std::fflush(stdout);
    return 0;
}

int RunConvert(const std::vector<std::string>& args)
{
    ExpectArguments(args, 2, "convert IN OUT");
    const std::string& out = args[1];
    // The conversion would replace the record by what it keeps of it (an SGF collection
    // by its first game).
    if (SameFile(args[0], out)) {
        throw TToolFailure("not converting '" + args[0] + "' into itself: '" + out +
                           "' is the same file");
    }
    TVRKFile record;
    LoadForTool(args[0], record);
    if (IsSgfFileName(out)) {
        WriteFileAtomically(out, ExportSgf(record));
        return 0;
    }
    try {
        record.SaveRecord(out);
    } catch (const TRecordError& e) {
        throw TToolFailure(e.what());
    }
    return 0;
}

const TRegisterCommand dumpCommand({"dump", "dump FILE [--charset SET] [--game N]", false, RunDump});
const TRegisterCommand textCommand({"text", "text FILE [--charset SET]", false, RunText});
const TRegisterCommand convertCommand({"convert", "convert IN OUT [--charset SET]", false, RunConvert});

}  // namespace
