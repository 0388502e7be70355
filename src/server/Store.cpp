/*
 * Keeps players, runs, best scores, saves, transfer codes and achievements in a SQL database, with
 * the same statements for SQLite and PostgreSQL. Constructing the store brings the schema up to
 * date, so the other methods can count on its tables. They do their SQL inside Transact and carry
 * results out through a local that the lambda captures by reference. Rules such as one row per
 * digest or keeping the better score sit in the SQL itself, as ON CONFLICT clauses, and a
 * RETURNING row tells whether an insert took place.
 */
#include "server/Store.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace mr::server {

// 17 significant digits bring any finite double back exactly: 0.1 becomes 0.10000000000000001. The
// longest such text, with sign, point and exponent, is 24 characters, well within the buffer.
SqlValue::SqlValue(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    text = buffer;
}

namespace {

// The schema's versions, oldest first. A released version is never edited: a change is a new
// version appended here, which every database of an older schema runs once at start.
struct Migration {
    int version;
    const char* sqlite;
    // Null means that MigrationText derives the PostgreSQL text from the SQLite one.
    const char* postgres;
};

const Migration MIGRATIONS[] = {
    {1,
     R"SQL(
CREATE TABLE players (
  id TEXT PRIMARY KEY,
  token_hash TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  created_ms BIGINT NOT NULL
);
CREATE TABLE runs (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  player_id TEXT NOT NULL REFERENCES players(id),
  digest TEXT NOT NULL UNIQUE,
  build TEXT NOT NULL,
  board TEXT NOT NULL,
  level BIGINT NOT NULL,
  runner_character TEXT NOT NULL,
  seed TEXT NOT NULL,
  score BIGINT NOT NULL,
  frames BIGINT NOT NULL,
  record TEXT NOT NULL,
  created_ms BIGINT NOT NULL
);
CREATE INDEX runs_by_player ON runs(player_id);
CREATE TABLE bests (
  board TEXT NOT NULL,
  player_id TEXT NOT NULL REFERENCES players(id),
  score BIGINT NOT NULL,
  achieved_ms BIGINT NOT NULL,
  run_id BIGINT NOT NULL,
  PRIMARY KEY (board, player_id)
);
CREATE INDEX bests_by_rank ON bests(board, score DESC, achieved_ms, player_id);
CREATE TABLE saves (
  player_id TEXT PRIMARY KEY REFERENCES players(id),
  body TEXT NOT NULL,
  updated_ms BIGINT NOT NULL
);
CREATE TABLE transfers (
  code TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id),
  body TEXT NOT NULL,
  expires_ms BIGINT NOT NULL
);
CREATE INDEX transfers_by_player ON transfers(player_id);
CREATE TABLE achievements (
  player_id TEXT NOT NULL REFERENCES players(id),
  id TEXT NOT NULL,
  percent DOUBLE PRECISION NOT NULL,
  PRIMARY KEY (player_id, id)
);
)SQL",
     nullptr},  // the same text, but for the run's key (below)
};

std::string MigrationText(const Migration& m, SqlDialect d) {
    if (d == SqlDialect::Postgres) {
        if (m.postgres) return m.postgres;
        // PostgreSQL numbers its rows with an identity column where SQLite has AUTOINCREMENT.
        std::string text = m.sqlite;
        const std::string from = "INTEGER PRIMARY KEY AUTOINCREMENT";
        // The loop ends because the replacement does not contain the text searched for.
        for (std::size_t at; (at = text.find(from)) != std::string::npos;)
            text.replace(at, from.size(), "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY");
        return text;
    }
    return m.sqlite;
}

int64_t WallMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// An empty string stands for SQL NULL, as from MAX over an empty table, and counts as 0. Other
// text that does not start with a number makes stoll throw.
int64_t ToInt(const std::string& s) {
    return s.empty() ? 0 : std::stoll(s);
}

}  // namespace

Store::Store(std::unique_ptr<SqlDatabase> db) : db_(std::move(db)) {
    if (!db_) throw std::invalid_argument("no database");
    Migrate();
}

int Store::NewestSchemaVersion() {
    // Reads the last entry, so the versions in MIGRATIONS must ascend.
    return MIGRATIONS[std::size(MIGRATIONS) - 1].version;
}

void Store::Migrate() {
    // The table of applied versions has to exist before the loop below can ask it anything.
    db_->Transact([&](SqlTransaction& tx) {
        tx.Script(
            "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_ms BIGINT "
            "NOT NULL)");
    });
    for (const Migration& m : MIGRATIONS) {
        // Each version has its own transaction, which also records it: a failure undoes both the
        // tables and the record, while earlier versions stay applied.
        db_->Transact([&](SqlTransaction& tx) {
            // Two servers starting at once on one PostgreSQL: the second waits, then finds the
            // version applied. (SQLite's writer lock does the same.)
            if (db_->Dialect() == SqlDialect::Postgres) tx.Query("SELECT pg_advisory_xact_lock(31031)");
            // This return leaves just the lambda; the loop goes on with the next version.
            if (!tx.Query("SELECT version FROM schema_migrations WHERE version = $1", {m.version}).empty())
                return;
            tx.Script(MigrationText(m, db_->Dialect()));
            tx.Query("INSERT INTO schema_migrations (version, applied_ms) VALUES ($1, $2)",
                     {m.version, WallMs()});
        });
    }
    // A database at version 2 opened by a server that knows only version 1 passes the loop without
    // a change and is refused here.
    if (SchemaVersion() > NewestSchemaVersion())
        throw std::runtime_error("the database holds a newer schema (version " +
                                 std::to_string(SchemaVersion()) + ") than this server knows");
}

int Store::SchemaVersion() {
    int version = 0;
    db_->Transact([&](SqlTransaction& tx) {
        const SqlRows rows = tx.Query("SELECT MAX(version) FROM schema_migrations");
        if (!rows.empty()) version = static_cast<int>(ToInt(rows[0][0]));
    });
    return version;
}

// ON CONFLICT names no column, so a taken id and a taken token hash both give false, with nothing
// written.
bool Store::CreatePlayer(const std::string& id, const std::string& tokenHash, const std::string& name,
                         int64_t nowMs) {
    bool created = false;
    db_->Transact([&](SqlTransaction& tx) {
        created = !tx.Query(
                         "INSERT INTO players (id, token_hash, name, created_ms) VALUES ($1, $2, $3, $4) "
                         "ON CONFLICT DO NOTHING RETURNING id",
                         {id, tokenHash, name, nowMs})
                       .empty();
    });
    return created;
}

std::optional<Player> Store::PlayerByTokenHash(const std::string& tokenHash) {
    std::optional<Player> player;
    db_->Transact([&](SqlTransaction& tx) {
        const SqlRows rows = tx.Query("SELECT id, name FROM players WHERE token_hash = $1", {tokenHash});
        if (!rows.empty()) player = Player{rows[0][0], rows[0][1]};
    });
    return player;
}

std::optional<Player> Store::PlayerById(const std::string& id) {
    std::optional<Player> player;
    db_->Transact([&](SqlTransaction& tx) {
        const SqlRows rows = tx.Query("SELECT id, name FROM players WHERE id = $1", {id});
        if (!rows.empty()) player = Player{rows[0][0], rows[0][1]};
    });
    return player;
}

void Store::RenamePlayer(const std::string& id, const std::string& name) {
    db_->Transact([&](SqlTransaction& tx) {
        // An unknown id matches no row and passes without an error.
        tx.Query("UPDATE players SET name = $2 WHERE id = $1", {id, name});
    });
}

bool Store::HasRun(const std::string& digest) {
    bool found = false;
    db_->Transact([&](SqlTransaction& tx) {
        found = !tx.Query("SELECT id FROM runs WHERE digest = $1", {digest}).empty();
    });
    return found;
}

// Stores the run and updates the player's best in one transaction, so a best cannot be saved
// without its run. A digest already stored, by whichever player, gives false and leaves the bests
// alone; this holds even if HasRun said no a moment before.
bool Store::AddRun(const StoredRun& r) {
    bool added = false;
    db_->Transact([&](SqlTransaction& tx) {
        const SqlRows id = tx.Query(
            "INSERT INTO runs (player_id, digest, build, board, level, runner_character, seed, score, "
            "frames, "
            "record, created_ms) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) "
            "ON CONFLICT (digest) DO NOTHING RETURNING id",
            {r.playerId, r.digest, r.build, r.board, r.level, r.character, r.seed, r.score, r.frames,
             r.record, r.createdMs});
        if (id.empty()) return;
        added = true;
        // Only a strictly higher score replaces the best. With 500 reached at time 1000, another
        // 500 at 2000 changes nothing, so the player keeps the earlier time that decides ties.
        tx.Query(
            "INSERT INTO bests (board, player_id, score, achieved_ms, run_id) VALUES ($1, $2, $3, $4, $5) "
            "ON CONFLICT (board, player_id) DO UPDATE SET score = excluded.score, "
            "achieved_ms = excluded.achieved_ms, run_id = excluded.run_id WHERE excluded.score > bests.score",
            {r.board, r.playerId, r.score, r.createdMs, ToInt(id[0][0])});
    });
    return added;
}

int64_t Store::RunCount() {
    int64_t n = 0;
    // COUNT gives one row even for an empty table, so the result is indexed without a check.
    db_->Transact([&](SqlTransaction& tx) { n = ToInt(tx.Query("SELECT COUNT(*) FROM runs")[0][0]); });
    return n;
}

int64_t Store::RunCountOf(const std::string& playerId) {
    int64_t n = 0;
    db_->Transact([&](SqlTransaction& tx) {
        n = ToInt(tx.Query("SELECT COUNT(*) FROM runs WHERE player_id = $1", {playerId})[0][0]);
    });
    return n;
}

namespace {
// This order must agree with the comparison in RankIn, or a player's rank would differ from their
// place on the page. The player id comes last so that no two rows tie.
const char* BOARD_PAGE =
    "SELECT b.player_id, p.name, b.score FROM bests b JOIN players p ON p.id = b.player_id WHERE b.board = "
    "$1 "
    "ORDER BY b.score DESC, b.achieved_ms ASC, b.player_id ASC LIMIT $2 OFFSET $3";

std::vector<BoardEntry> Page(SqlTransaction& tx, const std::string& board, int64_t limit, int64_t offset) {
    std::vector<BoardEntry> out;
    // Ranks follow from the offset: after skipping 20 rows, the first entry is rank 21.
    int64_t rank = offset;
    for (const SqlRow& row : tx.Query(BOARD_PAGE, {board, limit, offset}))
        out.push_back(BoardEntry{++rank, row[0], row[1], ToInt(row[2])});
    return out;
}

// The rank is one more than the number of rows ahead. With 900, then 700 at time 100 and 700 at
// time 200, the last has two ahead and is third. A player without a score on the board gets
// nullopt.
std::optional<BoardEntry> RankIn(SqlTransaction& tx, const std::string& board, const std::string& playerId) {
    const SqlRows mine = tx.Query(
        "SELECT b.score, b.achieved_ms, p.name FROM bests b JOIN players p ON p.id = b.player_id "
        "WHERE b.board = $1 AND b.player_id = $2",
        {board, playerId});
    if (mine.empty()) return std::nullopt;
    const int64_t score = ToInt(mine[0][0]);
    const int64_t at = ToInt(mine[0][1]);
    // Ties go to whoever reached the score first.
    const SqlRows ahead = tx.Query(
        "SELECT COUNT(*) FROM bests WHERE board = $1 AND (score > $2 OR (score = $2 AND (achieved_ms < $3 OR "
        "(achieved_ms = $3 AND player_id < $4))))",
        {board, score, at, playerId});
    return BoardEntry{ToInt(ahead[0][0]) + 1, playerId, mine[0][2], score};
}
}  // namespace

std::vector<BoardEntry> Store::Top(const std::string& board, int count) {
    std::vector<BoardEntry> out;
    db_->Transact([&](SqlTransaction& tx) { out = Page(tx, board, count, 0); });
    return out;
}

std::optional<BoardEntry> Store::Rank(const std::string& board, const std::string& playerId) {
    std::optional<BoardEntry> out;
    db_->Transact([&](SqlTransaction& tx) { out = RankIn(tx, board, playerId); });
    return out;
}

std::vector<BoardEntry> Store::Around(const std::string& board, const std::string& playerId, int span) {
    std::vector<BoardEntry> out;
    db_->Transact([&](SqlTransaction& tx) {
        const std::optional<BoardEntry> mine = RankIn(tx, board, playerId);
        if (!mine) return;
        // Rank 10 with span 3 gives first 7, limit 7 and offset 6: ranks 7 to 13. Rank 2 with span
        // 3 is cut at the top: first 1, limit 5, offset 0, so ranks 1 to 5. Near the bottom the
        // query simply finds fewer rows.
        const int64_t first = std::max<int64_t>(1, mine->rank - span);
        out = Page(tx, board, mine->rank + span - first + 1, first - 1);
    });
    return out;
}

// One row per player: a later save overwrites the earlier one, whatever their times.
void Store::PutSave(const std::string& playerId, const std::string& body, int64_t nowMs) {
    db_->Transact([&](SqlTransaction& tx) {
        tx.Query(
            "INSERT INTO saves (player_id, body, updated_ms) VALUES ($1, $2, $3) ON CONFLICT (player_id) "
            "DO UPDATE SET body = excluded.body, updated_ms = excluded.updated_ms",
            {playerId, body, nowMs});
    });
}

// nullopt means no save was ever put; a save with an empty body still comes back as a value.
std::optional<std::string> Store::Save(const std::string& playerId) {
    std::optional<std::string> body;
    db_->Transact([&](SqlTransaction& tx) {
        const SqlRows rows = tx.Query("SELECT body FROM saves WHERE player_id = $1", {playerId});
        if (!rows.empty()) body = rows[0][0];
    });
    return body;
}

bool Store::CreateTransfer(const std::string& code, const std::string& playerId, const std::string& body,
                           int64_t expiresMs, int64_t nowMs) {
    bool created = false;
    db_->Transact([&](SqlTransaction& tx) {
        // Expired rows go first, whoever owns them, which also frees their codes for the insert
        // below.
        tx.Query("DELETE FROM transfers WHERE expires_ms <= $1", {nowMs});
        // A player's new code replaces the one before.
        tx.Query("DELETE FROM transfers WHERE player_id = $1", {playerId});
        // False means another player holds the code, and the caller needs a different one. The
        // deletes above are committed even then, so the player's previous code is already gone.
        created = !tx.Query(
                         "INSERT INTO transfers (code, player_id, body, expires_ms) VALUES ($1, $2, $3, $4) "
                         "ON CONFLICT (code) DO NOTHING RETURNING code",
                         {code, playerId, body, expiresMs})
                       .empty();
    });
    return created;
}

// Deleting and reading in one statement makes a code work once: of two callers with the same code,
// one gets the row. A code expires at the very millisecond of expires_ms, matching the clean-up in
// CreateTransfer. Unknown, used and expired codes all give nullopt.
std::optional<Transfer> Store::TakeTransfer(const std::string& code, int64_t nowMs) {
    std::optional<Transfer> out;
    db_->Transact([&](SqlTransaction& tx) {
        const SqlRows rows =
            tx.Query("DELETE FROM transfers WHERE code = $1 AND expires_ms > $2 RETURNING body, player_id",
                     {code, nowMs});
        if (!rows.empty()) out = Transfer{rows[0][0], rows[0][1]};
    });
    return out;
}

// Progress never falls: with 40 stored, a report of 25 changes nothing and one of 60 replaces it.
void Store::RaiseAchievement(const std::string& playerId, const std::string& id, double percent) {
    db_->Transact([&](SqlTransaction& tx) {
        tx.Query(
            "INSERT INTO achievements (player_id, id, percent) VALUES ($1, $2, $3) ON CONFLICT (player_id, "
            "id) "
            "DO UPDATE SET percent = excluded.percent WHERE excluded.percent > achievements.percent",
            {playerId, id, percent});
    });
}

std::map<std::string, double> Store::Achievements(const std::string& playerId) {
    std::map<std::string, double> out;
    db_->Transact([&](SqlTransaction& tx) {
        for (const SqlRow& row :
             tx.Query("SELECT id, percent FROM achievements WHERE player_id = $1", {playerId}))
            out[row[0]] = std::stod(row[1]);
    });
    return out;
}

std::unique_ptr<SqlDatabase> OpenDatabase(const std::string& url, int connections) {
    if (url.rfind("sqlite:", 0) == 0) {
        const std::string path = url.substr(7);
        if (path.empty()) throw std::runtime_error("sqlite: needs a file path (sqlite:data/mergeroll.db)");
        return OpenSqlite(path);
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return OpenPostgres(url, connections);
    throw std::runtime_error("the database must be sqlite:PATH or postgresql://…");
}

}  // namespace mr::server
