// The SQLite statement and transaction owners.
#include "library/Sqlite.h"

#include <sqlite3.h>

namespace {

[[noreturn]] void Fail(sqlite3* db, int code)
{
    throw TLibraryError(sqlite3_errmsg(db), code & 0xff);
}

}  // namespace

TSqlStatement::TSqlStatement(sqlite3* db, const std::string& sql) : db_(db)
{
    const int rc =
        sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        Fail(db_, rc);
    }
}

TSqlStatement::~TSqlStatement()
{
    sqlite3_finalize(stmt_);
}

TSqlStatement& TSqlStatement::Bind(int index, const std::string& text)
{
    const int rc = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                     SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) {
        Fail(db_, rc);
    }
    return *this;
}

TSqlStatement& TSqlStatement::BindBlob(int index, const std::string& bytes)
{
    const int rc = sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()),
                                     SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) {
        Fail(db_, rc);
    }
    return *this;
}

TSqlStatement& TSqlStatement::Bind(int index, std::int64_t value)
{
    const int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK) {
        Fail(db_, rc);
    }
    return *this;
}

TSqlStatement& TSqlStatement::Bind(int index, double value)
{
    const int rc = sqlite3_bind_double(stmt_, index, value);
    if (rc != SQLITE_OK) {
        Fail(db_, rc);
    }
    return *this;
}

TSqlStatement& TSqlStatement::BindNull(int index)
{
    const int rc = sqlite3_bind_null(stmt_, index);
    if (rc != SQLITE_OK) {
        Fail(db_, rc);
    }
    return *this;
}

bool TSqlStatement::Step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    Fail(db_, rc);
}

void TSqlStatement::Run()
{
    while (Step()) {
    }
}

void TSqlStatement::Reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::string TSqlStatement::Text(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (text == nullptr) {
        return std::string();
    }
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::string TSqlStatement::Blob(int column) const
{
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    if (bytes == nullptr) {
        return std::string();
    }
    return std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::string_view TSqlStatement::BlobView(int column) const
{
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    if (bytes == nullptr) {
        return std::string_view();
    }
    return std::string_view(bytes, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::int64_t TSqlStatement::Int64(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

double TSqlStatement::Real(int column) const
{
    return sqlite3_column_double(stmt_, column);
}

bool TSqlStatement::IsNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

void ExecSql(sqlite3* db, const std::string& sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string text = message != nullptr ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw TLibraryError(text, rc & 0xff);
    }
}

TSqlTransaction::TSqlTransaction(sqlite3* db) : db_(db)
{
    ExecSql(db_, "BEGIN IMMEDIATE");
}

TSqlTransaction::~TSqlTransaction()
{
    if (open_) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void TSqlTransaction::Commit()
{
    ExecSql(db_, "COMMIT");
    open_ = false;
}

TSqlReadTransaction::TSqlReadTransaction(sqlite3* db) : db_(db)
{
    if (sqlite3_get_autocommit(db_) != 0) {
        ExecSql(db_, "BEGIN");
        open_ = true;
    }
}

TSqlReadTransaction::~TSqlReadTransaction()
{
    if (open_) {
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }
}
