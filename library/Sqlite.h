#pragma once
// A thin owner of SQLite's C handles: a connection and prepared statements that bind every
// value as a parameter. Failures throw TLibraryError with SQLite's message.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/Message.h"

struct sqlite3;
struct sqlite3_stmt;

// A library index that cannot be opened, read or written. The message names the file;
// what() is its English text.
class TLibraryError : public std::runtime_error {
public:
    // SQLite's own message, which has no translation.
    explicit TLibraryError(const std::string& text, int code = 0)
        : TLibraryError(TMessage(text), code)
    {
    }
    explicit TLibraryError(const TMessage& message, int code = 0)
        : std::runtime_error(message.English()), Message(message), Code(code)
    {
    }
    TMessage Message;
    // SQLite's primary result code, or 0 when the failure is not SQLite's.
    int Code = 0;
};

class TSqlStatement {
public:
    // Prepares sql on db; throws TLibraryError when it does not compile.
    TSqlStatement(sqlite3* db, const std::string& sql);
    ~TSqlStatement();
    TSqlStatement(const TSqlStatement&) = delete;
    TSqlStatement& operator=(const TSqlStatement&) = delete;

    // Parameters count from 1, as in SQLite.
    TSqlStatement& Bind(int index, const std::string& text);
    TSqlStatement& Bind(int index, std::int64_t value);
    TSqlStatement& Bind(int index, int value)
    {
        return Bind(index, static_cast<std::int64_t>(value));
    }
    TSqlStatement& Bind(int index, double value);
    // Bytes as a BLOB (not text: no character set applies).
    TSqlStatement& BindBlob(int index, const std::string& bytes);
    TSqlStatement& BindNull(int index);

    // The next row: true while there is one; throws on failure.
    bool Step();
    // Runs the statement to its end.
    void Run();
    // Ready to run again with new bindings.
    void Reset();

    // Columns count from 0. NULL gives an empty text or 0.
    std::string Text(int column) const;
    std::string Blob(int column) const;
    // The bytes in place, valid until the statement steps, resets or is destroyed.
    std::string_view BlobView(int column) const;
    std::int64_t Int64(int column) const;
    int Int(int column) const { return static_cast<int>(Int64(column)); }
    double Real(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs one or more statements without parameters; throws TLibraryError.
void ExecSql(sqlite3* db, const std::string& sql);

// A transaction that rolls back unless committed (BEGIN IMMEDIATE, so that a writer waits
// for the lock at the start rather than failing half-way).
class TSqlTransaction {
public:
    explicit TSqlTransaction(sqlite3* db);
    ~TSqlTransaction();
    void Commit();

private:
    sqlite3* db_;
    bool open_ = true;
};

// Reads of many statements in one snapshot, and in one read transaction: outside one each
// statement takes and releases the file's locks again. Nothing when a transaction is open.
class TSqlReadTransaction {
public:
    explicit TSqlReadTransaction(sqlite3* db);
    ~TSqlReadTransaction();
    TSqlReadTransaction(const TSqlReadTransaction&) = delete;
    TSqlReadTransaction& operator=(const TSqlReadTransaction&) = delete;

private:
    sqlite3* db_;
    bool open_ = false;
};
