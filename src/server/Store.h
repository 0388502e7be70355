#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/Database.h"

namespace mr::server {

struct Player {
    std::string id;
    std::string name;
};

// A verified run as it is kept.
struct StoredRun {
    std::string playerId;
    std::string digest;  // what makes the run itself (RunVerdict::digest): one digest, one run
    std::string build;
    std::string board;  // level, endless or battle
    int64_t level = 0;
    std::string character;
    std::string seed;
    int64_t score = 0;  // as the server's replay computed it
    int64_t frames = 0;
    std::string record;  // the record's JSON, so runs can be replayed again by a later build
    int64_t createdMs = 0;
};

struct BoardEntry {
    int64_t rank = 0;
    std::string playerId;
    std::string name;
    int64_t score = 0;
};

struct Transfer {
    std::string body;
    std::string playerId;
};

// The game's records in one SQL database; the same statements run on SQLite and PostgreSQL.
class Store {
  public:
    // Brings the schema up to the newest version (each migration in a transaction of its own).
    explicit Store(std::unique_ptr<SqlDatabase> db);

    static int NewestSchemaVersion();
    int SchemaVersion();

    // False when the id or the token's hash is taken (the caller draws new ones).
    bool CreatePlayer(const std::string& id, const std::string& tokenHash, const std::string& name,
                      int64_t nowMs);
    std::optional<Player> PlayerByTokenHash(const std::string& tokenHash);
    std::optional<Player> PlayerById(const std::string& id);
    void RenamePlayer(const std::string& id, const std::string& name);

    bool HasRun(const std::string& digest);
    // Stores the run and raises its player's best on its board. False (and nothing changed) when
    // a run with the same digest is already stored.
    bool AddRun(const StoredRun& run);
    int64_t RunCount();
    int64_t RunCountOf(const std::string& playerId);

    std::vector<BoardEntry> Top(const std::string& board, int count);
    // The player's place, and `span` places on either side; empty when the player has no score.
    std::vector<BoardEntry> Around(const std::string& board, const std::string& playerId, int span);
    std::optional<BoardEntry> Rank(const std::string& board, const std::string& playerId);

    void PutSave(const std::string& playerId, const std::string& body, int64_t nowMs);
    std::optional<std::string> Save(const std::string& playerId);

    // False when the code is taken by a transfer still valid.
    bool CreateTransfer(const std::string& code, const std::string& playerId, const std::string& body,
                        int64_t expiresMs, int64_t nowMs);
    // The transfer's save, once: a code is gone when read, and when it has expired.
    std::optional<Transfer> TakeTransfer(const std::string& code, int64_t nowMs);

    // Raises an achievement's progress; progress never goes back.
    void RaiseAchievement(const std::string& playerId, const std::string& id, double percent);
    std::map<std::string, double> Achievements(const std::string& playerId);

  private:
    void Migrate();
    std::unique_ptr<SqlDatabase> db_;
};

}  // namespace mr::server
