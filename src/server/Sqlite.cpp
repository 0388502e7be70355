#include <sqlite3.h>

#include <map>
#include <mutex>
#include <stdexcept>

#include "server/Database.h"

namespace mr::server {

namespace {

// SQLite's numbered parameters are ?N; the statements are written with $N for both databases.
std::string ToSqliteParams(const std::string& sql) {
    // SQLite would take $2 as a name and number names by first appearance, so in "SET name = $2
    // WHERE id = $1" the two values would swap. Written as ?2 it keeps its number. Every $ is
    // changed, so no literal in a statement may hold one.
    std::string out = sql;
    for (char& c : out)
        if (c == '$') c = '?';
    return out;
}

class SqliteDb final : public SqlDatabase, private SqlTransaction {
  public:
    explicit SqliteDb(const std::string& path) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("cannot open the SQLite file " + path + ": " + message);
        }
        sqlite3_busy_timeout(db_, 10000);
        Script("PRAGMA journal_mode=WAL");
        // Every acknowledged write is on the disk: a commit waits for the WAL's fsync.
        Script("PRAGMA synchronous=FULL");
        Script("PRAGMA foreign_keys=ON");
        // A refused switch to WAL need not raise an error, so the mode in effect is read back.
        const SqlRows mode = Query("PRAGMA journal_mode", {});
        if (mode.empty() || mode[0].empty() || mode[0][0] != "wal")
            throw std::runtime_error("the SQLite file " + path + " cannot use write-ahead logging");
    }
    ~SqliteDb() override {
        // sqlite3_close refuses a connection that still has unfinalized statements, so they go
        // first.
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }

    SqlDialect Dialect() const override { return SqlDialect::Sqlite; }

    // The mutex is not recursive: work must not call Transact on the same database again.
    void Transact(const std::function<void(SqlTransaction&)>& work) override {
        // One connection, one writer at a time; WAL lets the file's other readers go on meanwhile.
        std::lock_guard lock(mutex_);
        // IMMEDIATE takes the write lock at the start, so work that reads first cannot fail later
        // when it turns to writing.
        Script("BEGIN IMMEDIATE");
        try {
            work(*this);
            Script("COMMIT");
        } catch (...) {
            // Script would throw if the rollback failed and hide the exception that caused it, so
            // the result is ignored here.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

  private:
    SqlRows Query(const std::string& sql, const std::vector<SqlValue>& params) override {
        sqlite3_stmt* stmt = Prepared(sql);
        // A cached statement still carries its last use; clearing the bindings makes a parameter
        // left out NULL instead of an old value.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const std::string& v = params[i].text;
            // Parameters count from 1. Values go in as text, and a numeric column's affinity turns
            // them back into numbers.
            if (sqlite3_bind_text(stmt, static_cast<int>(i + 1), v.data(), static_cast<int>(v.size()),
                                  SQLITE_TRANSIENT) != SQLITE_OK)
                Fail("bind");
        }
        SqlRows rows;
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                const std::string message = sqlite3_errmsg(db_);
                sqlite3_reset(stmt);
                throw std::runtime_error("SQLite: " + message);
            }
            SqlRow row;
            const int n = sqlite3_column_count(stmt);
            for (int c = 0; c < n; ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                // NULL comes back as an empty string, so callers cannot tell the two apart.
                row.emplace_back(text ? std::string(text, sqlite3_column_bytes(stmt, c)) : std::string());
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(stmt);
        return rows;
    }

    void Script(const std::string& sql) override {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "error";
            sqlite3_free(error);
            throw std::runtime_error("SQLite: " + message);
        }
    }

    sqlite3_stmt* Prepared(const std::string& sql) {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        sqlite3_stmt* stmt = nullptr;
        const std::string text = ToSqliteParams(sql);
        if (sqlite3_prepare_v2(db_, text.c_str(), static_cast<int>(text.size()), &stmt, nullptr) != SQLITE_OK)
            Fail("prepare");
        statements_.emplace(sql, stmt);
        return stmt;
    }

    // The message is that of the connection's latest call, so this must run right after the one
    // that failed.
    [[noreturn]] void Fail(const char* what) {
        throw std::runtime_error(std::string("SQLite ") + what + ": " + sqlite3_errmsg(db_));
    }

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

std::unique_ptr<SqlDatabase> OpenSqlite(const std::string& path) {
    return std::make_unique<SqliteDb>(path);
}

}  // namespace mr::server
