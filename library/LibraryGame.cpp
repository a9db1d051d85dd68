// Reading one record file into the fields the library keeps.
#include "library/LibraryGame.h"

#include <algorithm>
#include <exception>

#include "base/UsrUtils.h"
#include "engine/MngMove.h"
#include "library/GamePositions.h"
#include "record/RecordFileRead.h"
#include "record/SgfImport.h"
#include "record/VrkFiles.h"

namespace {

std::string Text(const std::string& cp932)
{
    return Cp932ToUtf8(cp932);
}

// The record's date, or an empty text for the reader's "no date" (1 January 1900).
std::string DateText(const TDateTime& date)
{
    if (date.Year == 1900 && date.Month == 1 && date.Day == 1) {
        return std::string();
    }
    return Format("%04d-%02d-%02d", date.Year, date.Month, date.Day);
}

void AddBlock(std::string& comments, const std::string& text)
{
    if (text.empty()) {
        return;
    }
    if (!comments.empty()) {
        comments += '\n';
    }
    comments += Text(text);
}

std::string CommentTexts(const TVRKFile& record)
{
    std::string comments;
    AddBlock(comments, record.Header.Comment);
    // The game information beyond the header is found as the comments are.
    const TGameInfo& info = record.Header.GameInfo;
    for (const std::string* text : {&info.GameComment, &info.Source, &info.Annotator,
                                    &info.User, &info.Rules}) {
        AddBlock(comments, *text);
    }
    for (const auto& figure : record.Figures) {
        std::string block;
        for (const std::string& line : figure->TextLines) {
            block += line;
            block += '\n';
        }
        if (!block.empty()) {
            block.pop_back();
        }
        AddBlock(comments, block);
    }
    AddBlock(comments, record.Article.Headline);
    AddBlock(comments, record.Article.Text);
    return comments;
}

// The position after the last move, as the board view would show it (size within 2..19).
std::string FinalPosition(const TVRKFile& record)
{
    const int size = std::clamp(record.Header.Size, 2, 19);
    TMngMove position;
    position.SetSize(size);
    position.Clear();
    position.Replay(record.Moves, record.Moves.LastMoveno());
    std::string rows(static_cast<size_t>(size * size), '.');
    for (int y = 1; y <= size; ++y) {
        for (int x = 1; x <= size; ++x) {
            const int color = position.GetCell(x, y).Color;
            if (color != 0) {
                rows[static_cast<size_t>((y - 1) * size + x - 1)] =
                    StoneColor(color) == 1 ? 'X' : 'O';
            }
        }
    }
    return rows;
}

}  // namespace

std::string LibraryFormat(const std::string& path)
{
    const size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') {
        return std::string();
    }
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (IsRecordFileName(path)) {
        return ext;
    }
    return std::string();
}

namespace {

// What the index keeps of a loaded record.
void FillGame(TLibraryGame& game, const TVRKFile& record)
{
    const TVRKHeader& h = record.Header;
    game.Title = Text(h.Title);
    // The event: the subtitle, and the event and round an SGF file names.
    std::string event = h.SubTitle;
    for (const std::string* part : {&h.GameInfo.Event, &h.GameInfo.Round}) {
        if (!part->empty()) {
            event += (event.empty() ? "" : " ") + *part;
        }
    }
    game.Event = Text(event);
    game.Place = Text(h.Place);
    game.Date = DateText(h.Date1);
    game.Black = Text(h.Players[1].Name);
    game.BlackRank = Text(h.Players[1].Rank);
    game.White = Text(h.Players[2].Name);
    game.WhiteRank = Text(h.Players[2].Rank);
    game.Handicap = h.Handicap;
    game.Komi = h.Komi;
    game.Winner = h.Winner;
    game.Reason = h.Reason;
    game.Score = h.Score;
    game.Result = Text(record.ResultText());
    game.Moves = record.Moves.LastMoveno();
    game.BoardSize = h.Size;
    game.Comments = CommentTexts(record);
    game.Position = FinalPosition(record);
    game.MoveData = EncodeGameMoves(GameMovesOf(h.Size, record.Moves));
}

}  // namespace

TLibraryGame ReadLibraryGame(const std::string& path)
{
    TLibraryGame game;
    game.Path = path;
    game.Format = LibraryFormat(path);
    TVRKFile record;
    try {
        if (!record.LoadRecord(path)) {
            game.Error = "cannot read '" + path + "': No such file or directory";
            return game;
        }
    } catch (const std::exception& e) {
        game.Error = e.what();
        return game;
    }
    FillGame(game, record);
    return game;
}

std::vector<TLibraryGame> ReadLibraryGames(const std::string& path)
{
    if (!IsSgfFileName(path)) {
        return {ReadLibraryGame(path)};
    }
    std::vector<TLibraryGame> games;
    try {
        const std::string bytes = ReadRecordFile(path);
        ImportSgfGames(bytes, path, std::string(),
                       [&](int number, TVRKFile* record, const TRecordError* error) {
                           TLibraryGame game;
                           game.Path = path;
                           game.Game = number;
                           game.Format = LibraryFormat(path);
                           if (record != nullptr) {
                               FillGame(game, *record);
                           } else {
                               game.Error = error->what();
                           }
                           games.push_back(std::move(game));
                       });
    } catch (const std::exception& e) {
        TLibraryGame game;
        game.Path = path;
        game.Format = LibraryFormat(path);
        game.Error = e.what();
        return {game};
    }
    return games;
}

std::string LibraryResultText(const std::string& winner, const std::string& reason, double score)
{
    TVRKFile record;
    record.Header.Winner = winner;
    record.Header.Reason = reason;
    record.Header.Score = score;
    return Text(record.ResultText());
}
