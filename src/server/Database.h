#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mr::server {

// A query's parameter, always bound (never spliced into the text): numbers go as their decimal
// text, which both databases read into a number column.
struct SqlValue {
    std::string text;
    SqlValue(std::string s) : text(std::move(s)) {}
    SqlValue(const char* s) : text(s) {}
    SqlValue(int64_t v) : text(std::to_string(v)) {}
    SqlValue(int v) : text(std::to_string(v)) {}
    SqlValue(double v);
};
using SqlRow = std::vector<std::string>;
using SqlRows = std::vector<SqlRow>;

// One transaction on one connection. Every statement is a prepared one with its parameters bound;
// statements are written with PostgreSQL's $1, $2, … and the SQLite side reads them as ?1, ?2.
class SqlTransaction {
  public:
    virtual ~SqlTransaction() = default;
    virtual SqlRows Query(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
    // Statements of the schema (no parameters), run as they are.
    virtual void Script(const std::string& sql) = 0;
};

// What the two databases differ in, for the schema's migrations.
enum class SqlDialect { Sqlite, Postgres };

class SqlDatabase {
  public:
    virtual ~SqlDatabase() = default;
    virtual SqlDialect Dialect() const = 0;
    // Runs `work` in one transaction: committed when it returns, rolled back when it throws (the
    // exception then goes on). A commit has reached the disk when this returns.
    virtual void Transact(const std::function<void(SqlTransaction&)>& work) = 0;
};

// sqlite:PATH opens (or creates) a SQLite file in WAL mode with synchronous=FULL;
// postgresql://… (or postgres://…) connects to PostgreSQL with a pool of `connections`.
// Throws std::runtime_error with a readable message when it cannot.
std::unique_ptr<SqlDatabase> OpenDatabase(const std::string& url, int connections = 4);
std::unique_ptr<SqlDatabase> OpenSqlite(const std::string& path);
std::unique_ptr<SqlDatabase> OpenPostgres(const std::string& url, int connections);

}  // namespace mr::server
