#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Prefs.h"

namespace mr {

// The game service of this build: the player of this device, their leaderboards and their
// achievements, all kept in the preference store. There is no account and no server; the local
// player is signed in by asking, unless the build has no local player. Completions are called
// before the call returns, as a service answering at once would.
class LocalGameService {
  public:
    // Stored keys: one per leaderboard (its best scores as JSON) and one for every achievement's
    // progress ("id,percent;id,percent").
    static constexpr const char* BOARD_KEY_PREFIX = "GameServiceBoard_";
    static constexpr const char* ACHIEVEMENTS_KEY = "GameServiceAchievements";
    // Scores a leaderboard keeps, best first.
    static constexpr size_t BOARD_ENTRIES = 10;

    struct Entry {
        int64_t score = 0;
        int64_t atMs = 0;  // device time of the report
        bool operator==(const Entry&) const = default;
    };

    // `signedIn` is where the local player's sign-in is kept (it lasts for the application start,
    // so it lives in process state); `hasLocalPlayer` false makes every sign-in fail.
    LocalGameService(PrefStore& prefs, Logger& log, bool& signedIn, bool hasLocalPlayer);

    void Authenticate(const std::function<void(bool success)>& done);
    bool LocalUserAuthenticated() const { return signedIn_; }

    // Adds a score to a board, which keeps its BOARD_ENTRIES best. Fails while nobody is signed in
    // or when the store cannot be written.
    void ReportScore(const std::string& boardId, int64_t score, int64_t atMs,
                     const std::function<void(bool success)>& done);
    // The board's scores, best first (of equal scores the earlier first).
    std::vector<Entry> Scores(const std::string& boardId) const;

    // Raises an achievement's progress (percent, 0 to 100); progress never goes back.
    void ReportProgress(const std::string& achievementId, double percent,
                        const std::function<void(bool success)>& done);
    // Percent done, 0 when never reported.
    double Progress(const std::string& achievementId) const;

  private:
    bool Save(const std::function<void(bool)>& done);

    PrefStore& prefs_;
    Logger& log_;
    bool& signedIn_;
    bool hasLocalPlayer_;
};

}  // namespace mr
