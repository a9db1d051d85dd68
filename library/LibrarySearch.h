#pragma once
// Finding games in the library: the filters of the library window and of vrktool search,
// turned into one SQL query whose every user text is a bound parameter.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Message.h"
#include "library/LibraryGame.h"
#include "library/Sqlite.h"

class TLibraryDb;

// The columns of the library's table, in their order on screen.
enum TLibraryColumn : int {
    lcBlack,
    lcBlackRank,
    lcWhite,
    lcWhiteRank,
    lcDate,
    lcResult,
    lcMoves,
    lcTitle,
    lcEvent,
    lcPlace,
    lcHandicap,
    lcKomi,
    lcBoardSize,
    lcFormat,
    lcPath,
    lcError,
    lcColumnCount
};

// The winners the result filter tells apart.
enum class TResultFilter { Any, BlackWon, WhiteWon, Draw, Other };

struct TLibraryQuery {
    // Words separated by blanks (and other control characters); each must appear (in any letter case: Unicode case
    // folding) in a player's name, the title, the event, the place or the comments. A word
    // given twice counts once; at most MaxSearchWords different words.
    std::string Text;
    // Must appear (in any letter case; blanks at its ends aside) in the black or the white
    // player's name.
    std::string Player;
    // Dates "yyyy", "yyyy-mm" or "yyyy-mm-dd" ("/" or "." also separate); From is the
    // first day and To the last day they name. Empty: no bound. Games without a date
    // are left out once a bound is given.
    std::string From;
    std::string To;
    TResultFilter Result = TResultFilter::Any;
    TLibraryColumn SortColumn = lcDate;
    bool Descending = false;
};

// One row of the table; Result is the text as stored by the indexing run.
struct TLibraryRow : TLibraryHeader {
    std::int64_t Id = 0;
    std::string Path;
    int Game = 1;  // the game's number in its file
    std::string Format;
    std::string Error;
    std::string Position;  // see TLibraryGame::Position
};

// The most different words of TLibraryQuery::Text a search looks for: each is a condition
// of its own, and a query of thousands would take the database seconds or fail.
constexpr size_t MaxSearchWords = 100;

// A query that cannot be run as given (too many words): the user's to change, not a fault
// of the index.
class TLibraryQueryError : public TLibraryError {
public:
    using TLibraryError::TLibraryError;
};

// Why query cannot be run (a sentence for the user), or a message without text when it can.
TMessage LibraryQueryProblem(const TLibraryQuery& query);

// The ids of the matching games in the query's order (ties in the order indexed). A date that is not
// one of the forms above throws TLibraryError naming it; too many words throw
// TLibraryQueryError with LibraryQueryProblem's sentence.
std::vector<std::int64_t> SearchGames(const TLibraryDb& db, const TLibraryQuery& query);
// The rows of ids, in the order given; ids that are gone are left out.
std::vector<TLibraryRow> FetchGames(const TLibraryDb& db, const std::vector<std::int64_t>& ids);

// The first day ("yyyy-mm-dd") of a date in one of the query's forms, or the last day
// with last; false when text is not such a date.
bool LibraryDateBound(const std::string& text, bool last, std::string& bound);
