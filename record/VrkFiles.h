#pragma once
// The record document: game information, moves, figures (comment texts and diagrams at
// move numbers) and the carried sections of a record file. Reading, writing, the result
// texts and the SGF import have their own files; this header is the document's table of
// contents.
//
// Every text is a byte string in CP932, exactly as in the file.

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/Message.h"
#include "base/UsrUtils.h"
#include "engine/movelist.h"
#include "record/TextFingerprint.h"

class TCrypt;
class TSgfGameTree;
class TRecordTextSink;
class TSectionLines;

// A file that cannot be read or written, or a file that is not a game record at all.
// The message names the file and the reason; what() is its English text.
class TRecordError : public std::runtime_error {
public:
    explicit TRecordError(const TMessage& message)
        : std::runtime_error(message.English()), Message(message)
    {
    }
    // A message that has no translation of its own (a system's reason as it stands).
    explicit TRecordError(const std::string& text) : TRecordError(TMessage(text)) {}

    TMessage Message;
};

// One side's time setting and time used.
struct TPlayTime {
    std::string Kind = "N";  // at most one byte
    int Minutes = 0;         // allotted time in minutes
    int Extra1 = 0;          // fourth number in the file
    int Extra2 = 0;          // third number in the file
    int Used = 0;            // minutes used

    bool operator==(const TPlayTime& o) const;
};

struct TPlayer {
    bool Absent = true;  // not written; a line of fewer than four fields reads as absent
    std::string Extra;   // third field, kept verbatim
    std::string Name;
    std::string Rank;
    std::string Info;

    bool operator==(const TPlayer& o) const;
};

// Persons: 0 commentator, 1 black, 2 white, 3 black's and 4 white's pair-go partner.
using TPlayers = std::array<TPlayer, 5>;

// Game information that the native header has no key for, as SGF gives it (texts in CP932;
// the game comment's lines joined by LF). A native record carries it in "[Misc]" lines
// "SgfInfo.ID=text" (ID the SGF property), older programs keep them as they are.
struct TGameInfo {
    std::string Event;        // EV
    std::string Round;        // RO
    std::string GameComment;  // GC
    std::string Rules;        // RU, as written ("Japanese", "AGA", "NZ" ...)
    std::string TimeLimit;    // TM, seconds
    std::string Overtime;     // OT
    std::string Source;       // SO
    std::string Annotator;    // AN
    std::string User;         // US
    std::string ToPlay;       // PL: "B", "W" or empty

    bool operator==(const TGameInfo& o) const;
    bool operator!=(const TGameInfo& o) const { return !(*this == o); }
};

// The fields of TGameInfo with their SGF property names, in the order they are written.
struct TGameInfoField {
    const char* Id;
    std::string TGameInfo::*Field;
};
const std::vector<TGameInfoField>& GameInfoFields();

// The rule code of the header ("JPN", "CHN", or empty for others) that an SGF RU value
// names, and the RU value of a code ("Japanese", "Chinese", empty for others).
std::string RuleCodeOf(const std::string& rules);
std::string RulesOfCode(const std::string& code);

struct TVRKHeader {
    int CodeNo = 0;  // leading number of Code, derived on reading
    std::string Code = "0";
    std::string Version = "VRK3";
    int VersionNo = 200;
    std::string Lang = "SJIS";
    std::string TitleOrder;
    std::string Title;
    std::string SubTitle;
    std::string Place;
    TDateTime Date1;
    TDateTime Date2;
    std::string Rule = "JPN";
    int Size = 19;
    int Handicap = 0;
    double Komi = 5.5;
    // Index 1 black, 2 white, so that the index reads as the colour; 0 is not used.
    std::array<TPlayTime, 3> Times;
    std::string Winner = "E";
    std::string Reason = "E";
    double Score = 0;
    int MoveCount = 0;
    TPlayers Players;
    std::string Writer;
    std::string Copyright;
    std::string Comment;
    std::string CoordinateType = "JPN";
    TGameInfo GameInfo;  // not a header key: "[Misc]" lines

    bool operator==(const TVRKHeader& o) const;
    bool operator!=(const TVRKHeader& o) const { return !(*this == o); }
};

struct TVRKRemoteFiles {
    std::string HostName;
    std::string Player;
    std::array<std::string, 3> Photo;  // 0 "PhotoC", 1 "PhotoB", 2 "PhotoW"
    std::string AdvertisingIcon;
    std::string AdvertisingPage;
    std::string Notice;
    std::string NoticePage;
    int AutoSpeed = 1000;
};

struct TVRKArticle {
    std::string Headline;
    std::string Text;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool operator==(const TRect& o) const;
};

// A figure: a comment text and optionally a diagram of stones, at a move number.
class TVRKFig {
public:
    // Bounds (1, 1, size, size), empty name and lists.
    TVRKFig(int id, int moveno, int boardSize);

    int Id;  // -1 for the work figure; 1, 2, 3 ... as stored
    std::string Name;
    int Moveno;  // 0 before the first move; negative: not to be stored
    TRect Bounds;
    TMoveList Moves;
    std::vector<std::string> TextLines;
    std::vector<std::string> HashLines;  // text-block lines beginning with ".#,"

    // No moves, no text lines, no hash lines.
    bool IsEmpty() const;
};

class TVRKFile {
public:
    // A new record; its text counts as saved, so it does not count as modified.
    TVRKFile();
    TVRKFile(TVRKFile&&) noexcept;
    TVRKFile& operator=(TVRKFile&&) noexcept;
    ~TVRKFile();

    std::string FileName;  // empty for a new record
    int CryptNo = 0;
    int TextLength = 0;  // part of the scrambler seed of the oldest version
    bool ReadOnlyAttr = false;
    std::vector<std::unique_ptr<TVRKFig>> Figures;  // ascending Moveno, stable
    int FigureCount = 0;                            // the last Id given
    TMoveList Moves;
    TVRKHeader Header;
    TVRKRemoteFiles Remote;
    TVRKArticle Article;
    std::vector<std::string> MiscLines;  // without the lines of the game info and the tree
    std::vector<std::string> FilesLines;
    // The SGF game tree the record came from, kept whole (see SgfTree.h); null for a record
    // that did not come from SGF. The moves and figures are the editor's view of it.
    std::unique_ptr<TSgfGameTree> SgfTree;
    // What the user should hear about the last load, when it did not fail: notes (a
    // character set converted or guessed, characters kept as references) and losses
    // (parts of the file left out or changed). The place %1 of each is the file's name.
    std::vector<TMessage> LoadWarnings;

    // Resets everything to a new record (English or Japanese title by the Language
    // variable). The saved text and the work figure are not touched.
    void NewRecord();

    // Resets, then reads a native record (".vrk", ".vrj") or imports an SGF file (any
    // other extension; FileName stays an SGF file's own name, so Save writes SGF there).
    // False when the file does not exist (the document is then a new,
    // unnamed record). Throws TRecordError when the file cannot be read, when a native file
    // is no record (empty, or without a [Header] section and without moves) or an import
    // finds no game in it; the document is then a new, unnamed, unmodified record. sgfCharset,
    // when not empty, is the character set to read an SGF file in, chosen by the user. game,
    // when not 0, is the number (from 1) of the game of a collection to read; a file of one
    // game has only game 1.
    bool LoadRecord(const std::string& fileName, const std::string& sgfCharset = std::string(),
                    int game = 0);
    // Resets, then reads bytes as the content of a native record file, exactly as
    // LoadRecord reads a ".vrk" file once it has its bytes. FileName stays empty.
    void ReadRecordText(const std::string& bytes);
    // Writes the record under fileName (through a temporary file, renamed over the
    // target) and makes FileName that name: as SGF when the name ends in ".sgf" or ".mgt"
    // (the kept tree with the record's edits, see SgfExport.h), else as a native record. Throws TRecordError when it cannot be written;
    // FileName has changed, the saved text not, so the record still counts as modified.
    bool SaveRecord(const std::string& fileName);

    // The lines of the record file. Side effect: Version "VRK3", VersionNo 200.
    std::vector<std::string> RecordText();
    // RecordText with CR LF after every line: the file's bytes.
    std::string PlainText();
    // The plain text handed to write in blocks of some ten kilobytes, never held whole.
    void WritePlainText(const std::function<void(std::string_view)>& write);
    // The fingerprint of the plain text, made as the text is written, without holding it.
    TTextFingerprint PlainTextFingerprint();
    // The plain text differs from the saved text.
    bool IsModified();

    // The saved text is the plain text as last loaded or saved (CR LF line ends); the
    // document keeps its fingerprint, not the text. After an import it is made when it is
    // first asked for, from the bytes that were read, so that opening a file does not pay
    // for it; the answer is the same as if it had been made at once.
    TTextFingerprint SavedTextFingerprint();
    void SetSavedText(std::string_view text);
    // The present plain text becomes the saved text.
    void MarkSaved();
    // The saved text is the plain text of these bytes once imported: an SGF file named
    // fileName read in the character set charset (empty: the file's own). Version and
    // VersionNo become "VRK3" and 200, as they do when the text is made. Called right
    // after the document was imported from the bytes: a source of a megabyte or more is
    // made into the saved text at once, from the document, so that a huge file is neither
    // held nor read a second time.
    void SetSavedTextSource(std::string sgfBytes, const std::string& fileName,
                            const std::string& charset = std::string(), int game = 0);

    // The ordinal-th stored figure (from 1) at moveno, or the work figure reset to moveno.
    TVRKFig& FindFigure(int moveno, int ordinal);
    // Keeps a stored figure, removes it once it is empty, or stores a copy of the work
    // figure (unless it is empty) with the next Id after the figures of its move number.
    void StoreFigure(TVRKFig& figure);
    // The work figure, emptied and set to moveno and the current board size.
    TVRKFig& ResetWorkFigure(int moveno);
    TVRKFig& WorkFigure() { return *workFigure_; }

    // The result and komi as text, English or Japanese by the Language variable.
    std::string ResultText() const;
    std::string KomiText() const;

    // Deletes passes (and any entry beyond the board's columns) at the end of the moves.
    void TrimTrailingPasses();

private:
    // The steps of reading: each takes the lines of its section.
    // Reads the text of a native record; false when it is no record: neither a [Header]
    // section nor a move or setup entry was found.
    // The text is read where it is: its lines are views into it, never copies.
    bool ReadNative(std::string_view bytes);
    void ReadHeader(const std::vector<std::string_view>& lines, TCrypt& crypt);
    void ReadData(const TSectionLines& lines, TCrypt& crypt);
    void ReadFigures(const TSectionLines& lines, TCrypt& crypt);
    void ReadRemote(const std::vector<std::string_view>& lines);
    void ReadArticle(const std::vector<std::string_view>& lines);
    // Takes the lines of the game info and of the kept tree out of MiscLines.
    void ReadMiscExtras();
    // The steps of RecordText and PlainText: each appends its lines.
    void BuildText(TRecordTextSink& out);
    void WriteHeader(TRecordTextSink& lines);
    void WriteRemote(TRecordTextSink& lines) const;
    void WriteData(TRecordTextSink& lines) const;
    void WriteFigures(TRecordTextSink& lines) const;
    void WriteMiscExtras(TRecordTextSink& lines) const;

    // The saved text is now the text with this fingerprint.
    void SetSavedFingerprint(const TTextFingerprint& fingerprint);

    std::unique_ptr<TVRKFig> workFigure_;
    TTextFingerprint savedText_;
    // The bytes that give the saved text, while it has not been made.
    struct TSavedTextSource {
        bool Pending = false;
        std::string Bytes;
        std::string FileName;
        std::string Charset;
        int Game = 0;
    } savedSource_;
    // While the reader stores figures they are appended and put in order at the end, so
    // that a file of a million figures in any order loads in linear time.
    bool deferFigureOrder_ = false;
};

// The name ends in ".sgf" or ".mgt" (any case): the record is saved as SGF there.
bool IsSgfFileName(const std::string& fileName);
// The name ends in the extension of a record the program reads, in any case: native
// (".vrk", ".vrj"), SGF (".sgf", ".mgt") or a server's format (".gib", ".ngf", ".ugf",
// ".ugi").
bool IsRecordFileName(const std::string& fileName);

// Whether a title (CP932) is the placeholder a new record gets, "(NoName)" or its Japanese
// form: it names nothing, and is neither shown as a title nor exported.
bool IsPlaceholderTitle(const std::string& cp932);

// The text after "[code]" in a code table such as "[B]Black[W]White", up to the next "[";
// empty when the table has no such code.
std::string CodeText(const std::string& code, const std::string& table);
