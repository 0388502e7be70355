#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Node.h"
#include "game/GameContext.h"
#include "services/LeaderboardService.h"
#include "services/LocalGameService.h"

namespace mr {

// The view of the game service: the screen that shows the leaderboards and the achievements
// (screens/LeaderboardPanel registers itself).
class GameServiceView {
  public:
    virtual ~GameServiceView() = default;
    virtual void OpenLeaderboards() = 0;
    virtual void OpenAchievements() = 0;
};

// Class-level state of the social facade: it lasts for the application start.
struct SocialStatics {
    bool isValueable = false;             // the last sign-in attempt succeeded
    bool localUserAuthenticated = false;  // the game service's own record of the local player
};

// The facade over the game service: sign-in, leaderboards and achievements. The service is the
// local one (LocalGameService): the player's bests and achievements on this device, no account and
// no network. Scene single instance beside the ad facade, which it serves as its leaderboard.
//
// The three leaderboards are the best Endless scores, the best Level reached and the best Battle
// rank (ids are build settings of the ad facade). The run end reports a new best Endless score;
// every scene start also brings the boards and the achievements up to what the game's stores
// hold, so nothing the player reached is missing even where no report was sent.
class SocialGameCenter : public Node, public LeaderboardService {
    GameContext& ctx_;

  public:
    // Build settings.
    struct Options {
        bool localPlayer = true;  // false: sign-in fails, as on a device with no player of its own
    };

    // An achievement: reach `target` of a value the game already keeps.
    enum class Measure {
        UnitLevel,    // the highest unit level made (UnlockPlaneLevel)
        LevelsWon,    // Level runs won (GameLevel − 1)
        EndlessBest,  // the best Endless score
        BattleRank,   // the Battle rank reached (1 to 21)
    };
    struct Achievement {
        const char* id;
        Measure measure;
        int target;
    };
    static const std::vector<Achievement>& Achievements();

    explicit SocialGameCenter(GameContext& ctx);
    SocialGameCenter(GameContext& ctx, Options options);
    ~SocialGameCenter() override;

    // Asks the game service to sign the local player in; the result is kept in isValueable.
    void InitAuthenticate();
    // The last sign-in succeeded and the local player is signed in.
    bool IsValueable() const;
    // Open the service's leaderboard or achievement view; only a signed-in player sees one.
    void ShowLeaderBoard();
    void ShowAchievements();
    void ReportGameScore(int64_t score, const std::string& leaderboardID);
    void ReportAchievements(const std::string& achievementId, double progress);

    // Reports what the game's stores hold and the boards lack (a best not reported yet), then
    // CatchUpAchievements.
    void CatchUp();
    // Reports every achievement whose progress, measured now, is above the stored one.
    void CatchUpAchievements();
    // An achievement's current value of its measure.
    int64_t MeasureNow(Measure m) const;

    // What the view shows.
    std::vector<LocalGameService::Entry> Scores(const std::string& leaderboardID) const {
        return service_.Scores(leaderboardID);
    }
    std::optional<int64_t> Best(const std::string& leaderboardID) const;
    double Progress(const std::string& achievementId) const { return service_.Progress(achievementId); }
    // The ids of the three boards.
    const std::string& EndlessBoard() const;
    const std::string& LevelBoard() const;
    const std::string& BattleBoard() const;

    // A score or an achievement's progress was stored.
    Event<> onChanged;
    // The screen that shows the service; null until it registers.
    GameServiceView* view = nullptr;

    // The facade's leaderboard.
    bool IsSignedIn() const override { return IsValueable(); }
    void SignIn() override { InitAuthenticate(); }
    void ShowLeaderboardView() override { ShowLeaderBoard(); }
    void ReportScore(const std::string& leaderboardKey, int64_t score) override {
        ReportGameScore(score, leaderboardKey);
    }

    void Start() override;

  private:
    SocialStatics& Statics() const { return ctx_.process.Get<SocialStatics>(); }

    Options options_;
    LocalGameService service_;
};

}  // namespace mr
