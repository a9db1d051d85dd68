#include "record/VrkFiles.h"

#include <algorithm>

#include "record/SgfImport.h"
#include "record/SgfTree.h"

namespace {

// Sources from this size on are not kept for a later reading (see SetSavedTextSource).
constexpr size_t LazySavedTextLimit = 1 << 20;

}  // namespace

bool TPlayTime::operator==(const TPlayTime& o) const
{
    return Kind == o.Kind && Minutes == o.Minutes && Extra1 == o.Extra1 && Extra2 == o.Extra2 &&
           Used == o.Used;
}

bool TPlayer::operator==(const TPlayer& o) const
{
    return Absent == o.Absent && Extra == o.Extra && Name == o.Name && Rank == o.Rank &&
           Info == o.Info;
}

bool TVRKHeader::operator==(const TVRKHeader& o) const
{
    return CodeNo == o.CodeNo && Code == o.Code && Version == o.Version &&
           VersionNo == o.VersionNo && Lang == o.Lang && TitleOrder == o.TitleOrder &&
           Title == o.Title && SubTitle == o.SubTitle && Place == o.Place && Date1 == o.Date1 &&
           Date2 == o.Date2 && Rule == o.Rule && Size == o.Size && Handicap == o.Handicap &&
           Komi == o.Komi && Times == o.Times && Winner == o.Winner && Reason == o.Reason &&
           Score == o.Score && MoveCount == o.MoveCount && Players == o.Players &&
           Writer == o.Writer && Copyright == o.Copyright && Comment == o.Comment &&
           CoordinateType == o.CoordinateType && GameInfo == o.GameInfo;
}

bool TGameInfo::operator==(const TGameInfo& o) const
{
    for (const TGameInfoField& f : GameInfoFields()) {
        if (this->*f.Field != o.*f.Field) {
            return false;
        }
    }
    return true;
}

const std::vector<TGameInfoField>& GameInfoFields()
{
    static const std::vector<TGameInfoField> fields{
        {"EV", &TGameInfo::Event},     {"RO", &TGameInfo::Round},
        {"GC", &TGameInfo::GameComment}, {"RU", &TGameInfo::Rules},
        {"TM", &TGameInfo::TimeLimit}, {"OT", &TGameInfo::Overtime},
        {"SO", &TGameInfo::Source},    {"AN", &TGameInfo::Annotator},
        {"US", &TGameInfo::User},      {"PL", &TGameInfo::ToPlay}};
    return fields;
}

std::string RuleCodeOf(const std::string& rules)
{
    std::string r = Trim(rules);
    for (char& c : r) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (r == "japanese" || r == "jp" || r == "jpn" || r == "japan") {
        return "JPN";
    }
    if (r == "chinese" || r == "cn" || r == "chn" || r == "china") {
        return "CHN";
    }
    return std::string();
}

std::string RulesOfCode(const std::string& code)
{
    if (code == "JPN") {
        return "Japanese";
    }
    if (code == "CHN") {
        return "Chinese";
    }
    return std::string();
}

bool TRect::operator==(const TRect& o) const
{
    return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
}

TVRKFig::TVRKFig(int id, int moveno, int boardSize)
    : Id(id), Moveno(moveno), Bounds{1, 1, boardSize, boardSize}
{}

bool TVRKFig::IsEmpty() const
{
    return Moves.Empty() && TextLines.empty() && HashLines.empty();
}

TVRKFile::TVRKFile() : workFigure_(std::make_unique<TVRKFig>(-1, 0, 19))
{
    NewRecord();
    MarkSaved();
}

TVRKFile::TVRKFile(TVRKFile&&) noexcept = default;
TVRKFile& TVRKFile::operator=(TVRKFile&&) noexcept = default;
TVRKFile::~TVRKFile() = default;

namespace {

const std::string& JapaneseUntitled()
{
    static const std::string untitled = Utf8ToCp932("(無題)");
    return untitled;
}

}  // namespace

bool IsPlaceholderTitle(const std::string& cp932)
{
    return cp932 == "(NoName)" || cp932 == JapaneseUntitled();
}

void TVRKFile::NewRecord()
{
    FileName.clear();
    CryptNo = 0;
    TextLength = 0;
    ReadOnlyAttr = false;

    Header = TVRKHeader();
    Header.Title = IsEnglish() ? "(NoName)" : JapaneseUntitled();
    for (int person : {1, 2}) {
        Header.Players[person].Absent = false;
        Header.Players[person].Extra = "0";
    }

    Moves.Clear();
    FigureCount = 0;
    Figures.clear();
    deferFigureOrder_ = false;

    MiscLines.clear();
    FilesLines.clear();
    SgfTree.reset();
    Remote = TVRKRemoteFiles();
    Article = TVRKArticle();
    LoadWarnings.clear();
}

bool TVRKFile::IsModified()
{
    return PlainTextFingerprint() != SavedTextFingerprint();
}

TTextFingerprint TVRKFile::SavedTextFingerprint()
{
    if (savedSource_.Pending) {
        const TSavedTextSource source = std::move(savedSource_);
        savedSource_ = TSavedTextSource();
        TVRKFile original;
        ImportSgfBytes(original, source.Bytes, source.FileName, source.Charset, source.Game);
        savedText_ = original.PlainTextFingerprint();
    }
    return savedText_;
}

void TVRKFile::SetSavedFingerprint(const TTextFingerprint& fingerprint)
{
    savedSource_ = TSavedTextSource();
    savedText_ = fingerprint;
}

void TVRKFile::SetSavedText(std::string_view text)
{
    SetSavedFingerprint(FingerprintOf(text));
}

void TVRKFile::MarkSaved()
{
    SetSavedFingerprint(PlainTextFingerprint());
}

void TVRKFile::SetSavedTextSource(std::string sgfBytes, const std::string& fileName,
                                  const std::string& charset, int game)
{
    if (sgfBytes.size() >= LazySavedTextLimit) {
        MarkSaved();
        return;
    }
    // As making the text would: the version becomes the one that is written.
    Header.Version = "VRK3";
    Header.VersionNo = 200;
    savedText_ = TTextFingerprint();
    savedSource_.Pending = true;
    savedSource_.Bytes = std::move(sgfBytes);
    savedSource_.FileName = fileName;
    savedSource_.Game = game;
    savedSource_.Charset = charset;
}

TVRKFig& TVRKFile::ResetWorkFigure(int moveno)
{
    TVRKFig& w = *workFigure_;
    w.Id = -1;
    w.Name = "(no name)";
    w.Moveno = moveno;
    w.Bounds = TRect{1, 1, Header.Size, Header.Size};
    w.Moves.Clear();
    w.TextLines.clear();
    w.HashLines.clear();
    return w;
}

namespace {

bool MovenoLess(const std::unique_ptr<TVRKFig>& f, int moveno)
{
    return f->Moveno < moveno;
}

bool LessMoveno(int moveno, const std::unique_ptr<TVRKFig>& f)
{
    return moveno < f->Moveno;
}

}  // namespace

TVRKFig& TVRKFile::FindFigure(int moveno, int ordinal)
{
    // Figures are kept in ascending order of their move numbers, so the figures of one
    // move stand together.
    auto it = std::lower_bound(Figures.begin(), Figures.end(), moveno, MovenoLess);
    for (; it != Figures.end() && (*it)->Moveno == moveno; ++it) {
        if (ordinal == 1) {
            return **it;
        }
        --ordinal;
    }
    return ResetWorkFigure(moveno);
}

void TVRKFile::StoreFigure(TVRKFig& figure)
{
    // The place: the stored figure with the same Id, if it stands before the first figure
    // of a later move; otherwise the insertion point after the figures of its move.
    auto place = Figures.end();
    if (figure.Moveno >= 0 && !deferFigureOrder_) {
        place = std::upper_bound(Figures.begin(), Figures.end(), figure.Moveno, LessMoveno);
    }
    auto found = Figures.end();
    if (figure.Id >= 1) {
        // A stored figure stands among the figures of its move; look there first.
        auto from = figure.Moveno >= 0 && !deferFigureOrder_
                        ? std::lower_bound(Figures.begin(), place, figure.Moveno, MovenoLess)
                        : Figures.begin();
        auto hasId = [&figure](const std::unique_ptr<TVRKFig>& f) { return f->Id == figure.Id; };
        found = std::find_if(from, place, hasId);
        if (found == place) {
            found = std::find_if(Figures.begin(), from, hasId);
            if (found == from) {
                found = Figures.end();
            }
        }
    }

    if (figure.IsEmpty()) {
        figure.Moveno = -1;
    }
    if (figure.Moveno < 0) {
        if (found != Figures.end()) {
            Figures.erase(found);
        }
        return;
    }
    if (found != Figures.end()) {
        return;
    }
    ++FigureCount;
    auto copy = std::make_unique<TVRKFig>(FigureCount, figure.Moveno, Header.Size);
    copy->Name = figure.Name;
    copy->Bounds = figure.Bounds;
    copy->Moves = figure.Moves;
    copy->TextLines = figure.TextLines;
    copy->HashLines = figure.HashLines;
    Figures.insert(place, std::move(copy));
}
