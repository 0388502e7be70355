/*
 * Runs transactions over a fixed number of PostgreSQL connection slots. Transact takes a slot from
 * the idle list, waiting while it is empty, runs the caller's work, commits and gives the slot
 * back. A lost connection goes back as a null slot, which the next Take to get it fills by
 * connecting again. The mutex guards only the idle list: a taken connection belongs to one
 * transaction, so its map of prepared statements needs no lock.
 */
#include <pqxx/pqxx>

#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>

#include "server/Database.h"

namespace mr::server {

namespace {

// Prepared statements belong to a PostgreSQL session, so their names live and die with the
// connection; a new one starts with an empty map.
struct PgConnection {
    explicit PgConnection(const std::string& url) : conn(url) {}
    pqxx::connection conn;
    // Statement text to its prepared name on this connection.
    std::map<std::string, std::string> prepared;
};

class PgTransaction final : public SqlTransaction {
  public:
    PgTransaction(PgConnection& c, pqxx::work& w) : c_(c), w_(w) {}
    SqlRows Query(const std::string& sql, const std::vector<SqlValue>& params) override {
        auto it = c_.prepared.find(sql);
        if (it == c_.prepared.end()) {
            // Entries are never removed, so the map's size gives an unused name: "s0", then "s1".
            // The map stays right after a rollback too, since PostgreSQL keeps a prepared
            // statement when its transaction is undone.
            const std::string name = "s" + std::to_string(c_.prepared.size());
            c_.conn.prepare(name, sql);
            it = c_.prepared.emplace(sql, name).first;
        }
        std::vector<std::string> texts;
        texts.reserve(params.size());
        for (const SqlValue& p : params) texts.push_back(p.text);
        const pqxx::result result = w_.exec_prepared(it->second, pqxx::prepare::make_dynamic_params(texts));
        SqlRows rows;
        rows.reserve(result.size());
        for (const auto& r : result) {
            SqlRow row;
            // NULL comes out as an empty string, so a caller cannot tell it from an empty text.
            for (const auto& f : r)
                row.emplace_back(f.is_null() ? std::string() : std::string(f.c_str(), f.size()));
            rows.push_back(std::move(row));
        }
        return rows;
    }
    void Script(const std::string& sql) override { w_.exec(sql); }

  private:
    PgConnection& c_;
    pqxx::work& w_;
};

class PgDb final : public SqlDatabase {
  public:
    PgDb(const std::string& url, int connections) : url_(url) {
        // At least one slot, even for 0 or less: with an empty pool the first Take would wait for
        // ever.
        for (int i = 0; i < std::max(1, connections); ++i) idle_.push_back(Connect());
    }
    SqlDialect Dialect() const override { return SqlDialect::Postgres; }

    void Transact(const std::function<void(SqlTransaction&)>& work) override {
        std::unique_ptr<PgConnection> c = Take();
        try {
            {
                // The inner block ends the pqxx::work before Give, since another thread may use
                // the connection at once. When something throws, unwinding rolls it back before
                // either handler runs.
                pqxx::work w(c->conn);
                PgTransaction tx(*c, w);
                work(tx);
                w.commit();
            }
            Give(std::move(c));
        } catch (const pqxx::broken_connection&) {
            // The server went away: the next transaction gets a new connection.
            Give(nullptr);
            throw;
        } catch (...) {
            // The work failed but the connection did not break, so it goes back with its prepared
            // statements.
            Give(std::move(c));
            throw;
        }
    }

  private:
    std::unique_ptr<PgConnection> Connect() {
        try {
            return std::make_unique<PgConnection>(url_);
        } catch (const std::exception& e) {
            // The text of a failed connection may hold the address but never a password: libpq
            // does not repeat it.
            throw std::runtime_error(std::string("cannot connect to PostgreSQL: ") + e.what());
        }
    }
    std::unique_ptr<PgConnection> Take() {
        std::unique_lock lock(mutex_);
        // There is no time limit here, so `work` must not call Transact itself: with a single slot
        // it would wait for its own connection.
        ready_.wait(lock, [&] { return !idle_.empty(); });
        std::unique_ptr<PgConnection> c = std::move(idle_.back());
        idle_.pop_back();
        // Connecting can be slow and must not hold up other threads; Give in the handler below
        // also locks this mutex.
        lock.unlock();
        if (!c || !c->conn.is_open()) {
            try {
                c = Connect();
            } catch (...) {
                Give(nullptr);  // the slot stays, to try again on the next transaction
                throw;
            }
        }
        return c;
    }
    void Give(std::unique_ptr<PgConnection> c) {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(std::move(c));
        }
        ready_.notify_one();
    }

    std::string url_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
};

}  // namespace

std::unique_ptr<SqlDatabase> OpenPostgres(const std::string& url, int connections) {
    return std::make_unique<PgDb>(url, connections);
}

}  // namespace mr::server
