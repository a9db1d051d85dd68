#pragma once
// The library's index: an SQLite database of one row per record file, with the texts for
// full-text search. It is opened by the editor and by vrktool alike, each with its own
// connection; several readers and one writer at a time work side by side (WAL mode).
//
// Opening never writes through a symbolic link, and a file that is not a usable index (not
// a database, damaged, or made by a newer version) is moved aside and replaced by a fresh
// one, so the library never stops working because of its own file.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "library/LibraryGame.h"
#include "library/Sqlite.h"

// The size and time a file had when it was indexed.
struct TFileStamp {
    std::int64_t Size = 0;
    std::int64_t MTime = 0;
};

// The index of the library kept in a data folder ("DIR/" gives "DIR/library.db"): the one
// place where the editor and vrktool name it.
std::string LibraryIndexPath(const std::string& dataFolder);

class TLibraryDb {
public:
    // The layout this build writes. A later build migrates older layouts forward step by
    // step (see Migrate); a newer layout is moved aside.
    static constexpr int SchemaVersion = 2;
    static constexpr char FileName[] = "library.db";

    // Opens or creates the index at path. Throws TLibraryError naming the file when path
    // or one of its companions (-wal, -shm, -journal) is a symbolic link, or when it
    // cannot be opened or created. A file that is not a usable index is renamed aside
    // first; Notice() then says so.
    explicit TLibraryDb(const std::string& path);
    ~TLibraryDb();
    TLibraryDb(const TLibraryDb&) = delete;
    TLibraryDb& operator=(const TLibraryDb&) = delete;

    const std::string& Path() const { return path_; }
    // What opening had to do that the user should know (the old file moved aside, and
    // where to); empty when nothing.
    std::string Notice() const { return notice_.English(); }
    const TMessage& NoticeMessage() const { return notice_; }
    // The comment texts are searched through SQLite's FTS5 (trigram) index; false when the
    // SQLite build has no FTS5, and searches then read every row.
    bool HasFullText() const { return fullText_; }
    sqlite3* Handle() const { return db_; }

    // Path -> stamp of every row under folder (an absolute path without a trailing "/").
    std::unordered_map<std::string, TFileStamp> Stamps(const std::string& folder) const;
    // Replaces the rows of the games' paths by the games, in one transaction.
    void Store(const std::vector<TLibraryGame>& games);
    // Deletes the rows of paths, in one transaction.
    void Remove(const std::vector<std::string>& paths);
    // Deletes every row under folder and folder's entry; returns the number of games.
    int RemoveFolder(const std::string& folder);
    // Records that folder was indexed (kept for vrktool and the window alike).
    void NoteFolder(const std::string& folder);
    // The folders indexed so far, in path order.
    std::vector<std::string> Folders() const;
    int GameCount() const;

    // The bounds of the rows under folder as a half-open range of paths: every path p with
    // low <= p < high, in SQLite's binary order. No pattern, so any character is literal.
    static void FolderRange(const std::string& folder, std::string& low, std::string& high);

private:
    void Open();
    void Close();
    // Creates or migrates the schema (PrepareSchemaOnce), again while another program holds
    // the lock, up to the busy timeout. Throws TNewerSchema when the file's layout is newer
    // than SchemaVersion.
    void PrepareSchema();
    void PrepareSchemaOnce();
    int SchemaVersionOfFile() const;
    // The steps from layout from to SchemaVersion, inside the caller's write transaction.
    void Migrate(int from);
    // The file is moved aside because it is damaged (the reason SQLite gave as detail) or
    // because a newer version made it (its layout as detail).
    enum TAsideReason { Damaged, Newer };
    void MoveAside(TAsideReason reason, const std::string& detail);

    std::string path_;
    TMessage notice_;
    sqlite3* db_ = nullptr;
    bool fullText_ = false;
};

// Refuses (TLibraryError naming it) when path or its -wal, -shm or -journal companion is a
// symbolic link, so that a link planted there cannot redirect the writes.
void CheckNoLinks(const std::string& path);
