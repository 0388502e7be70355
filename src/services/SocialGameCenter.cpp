/*
 * Brings the leaderboards and achievements up to the progress the game has already stored. Start
 * signs in when no earlier sign-in holds, then CatchUp compares each board with the game's own
 * stores and reports what is ahead; achievements follow as percentages of their targets. A stored
 * report raises onChanged. The sign-in result sits in process-wide state, so it outlives this
 * node, and the catch-up does nothing without it.
 */
#include "services/SocialGameCenter.h"

#include <algorithm>

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "game/ScoreManager.h"
#include "services/SDKManager.h"

namespace mr {

const std::vector<SocialGameCenter::Achievement>& SocialGameCenter::Achievements() {
    // Milestones of what the game already counts, spread so a new player meets the first ones soon
    // and the last ones mark the ends of the game: the top unit and the top Battle rank.
    static const std::vector<Achievement> list = {
        {"unit_10", Measure::UnitLevel, 10},        {"unit_20", Measure::UnitLevel, 20},
        {"unit_35", Measure::UnitLevel, 35},        {"levels_10", Measure::LevelsWon, 10},
        {"levels_50", Measure::LevelsWon, 50},      {"endless_100", Measure::EndlessBest, 100},
        {"endless_500", Measure::EndlessBest, 500}, {"rank_7", Measure::BattleRank, 7},
        {"rank_16", Measure::BattleRank, 16},       {"rank_21", Measure::BattleRank, 21},
    };
    return list;
}

SocialGameCenter::SocialGameCenter(GameContext& ctx) : SocialGameCenter(ctx, Options{}) {}

SocialGameCenter::SocialGameCenter(GameContext& ctx, Options options)
    : Node("SocialGameCenter"),
      ctx_(ctx),
      options_(options),
      service_(ctx.prefs, ctx.log, ctx.process.Get<SocialStatics>().localUserAuthenticated,
               options.localPlayer) {
    ctx_.Sdk().leaderboard = this;
}

SocialGameCenter::~SocialGameCenter() {
    // Another instance may have registered itself since, so only this one's own registration is
    // cleared. ctx_.sdk is tested first because the facade can be null by now.
    if (ctx_.sdk && ctx_.sdk->leaderboard == this) ctx_.sdk->leaderboard = nullptr;
}

void SocialGameCenter::Start() {
    // A sign-in kept from an earlier scene is reused. CatchUp tests IsValueable again, so after a
    // failed sign-in it reports nothing.
    if (!IsValueable()) InitAuthenticate();
    CatchUp();
}

const std::string& SocialGameCenter::EndlessBoard() const {
    return ctx_.Sdk().Settings().endlessLeaderboardId;
}

const std::string& SocialGameCenter::LevelBoard() const {
    return ctx_.Sdk().Settings().levelLeaderboardId;
}

const std::string& SocialGameCenter::BattleBoard() const {
    return ctx_.Sdk().Settings().battleLeaderboardId;
}

// ---------------------------------------------------------------- sign-in and views

void SocialGameCenter::InitAuthenticate() {
    service_.Authenticate([this](bool success) {
        Statics().isValueable = success;
        ctx_.log.Info(success ? "login result is ok" : "login result is fail");
    });
}

bool SocialGameCenter::IsValueable() const {
    return Statics().isValueable && service_.LocalUserAuthenticated();
}

void SocialGameCenter::ShowLeaderBoard() {
    if (!service_.LocalUserAuthenticated()) {
        ctx_.log.Info("------- InitAuthenticate first ---------");
        return;
    }
    if (!view) {
        ctx_.log.Warn("SocialGameCenter: this scene has no leaderboard view");
        return;
    }
    view->OpenLeaderboards();
}

void SocialGameCenter::ShowAchievements() {
    if (!service_.LocalUserAuthenticated()) {
        ctx_.log.Info("------- InitAuthenticate first ---------");
        return;
    }
    if (!view) {
        ctx_.log.Warn("SocialGameCenter: this scene has no achievement view");
        return;
    }
    view->OpenAchievements();
}

// ---------------------------------------------------------------- reports

void SocialGameCenter::ReportGameScore(int64_t score, const std::string& leaderboardID) {
    ctx_.log.Info("Reporting score " + std::to_string(score) + " on leaderboard " + leaderboardID);
    bool stored = false;
    // `stored` is a local captured by reference and read straight after the call, so the callback
    // has to run before ReportScore returns.
    service_.ReportScore(leaderboardID, score, ctx_.NowMs(), [this, &stored](bool success) {
        stored = success;
        ctx_.log.Info(success ? "Reported score successfully" : "Failed to report score");
    });
    if (!stored) return;
    // Listeners hear of the score first; an achievement stored below raises the event again, so
    // one report can fire it several times.
    onChanged.Invoke();
    // A new best may complete an achievement.
    if (leaderboardID == EndlessBoard()) CatchUpAchievements();
}

void SocialGameCenter::ReportAchievements(const std::string& achievementId, double progress) {
    bool stored = false;
    service_.ReportProgress(achievementId, progress, [this, &stored](bool success) {
        stored = success;
        ctx_.log.Info(success ? "Successfully reported achievement progress"
                              : "Failed to report achievement");
    });
    if (stored) onChanged.Invoke();
}

// Takes the first entry as the best, so it depends on the service listing the highest score first.
// An empty board gives nullopt, which the callers here turn into 0.
std::optional<int64_t> SocialGameCenter::Best(const std::string& leaderboardID) const {
    const auto scores = service_.Scores(leaderboardID);
    if (scores.empty()) return std::nullopt;
    return scores.front().score;
}

int64_t SocialGameCenter::MeasureNow(Measure m) const {
    switch (m) {
        case Measure::UnitLevel:
            return ctx_.mergeData.UnlockPlaneLevel();
        case Measure::LevelsWon:
            // One less than GameLevel: at 11 this gives 10, which completes levels_10. The max
            // keeps a GameLevel of 0 from giving -1.
            return std::max(0, ctx_.levelData.GameLevel() - 1);
        case Measure::EndlessBest:
            // The score service stores a new best the moment it is made; a report may hold more.
            return std::max<int64_t>(ctx_.prefs.GetInt(ScoreManager::KEY_HIGHSCORE, 0),
                                     Best(EndlessBoard()).value_or(0));
        case Measure::BattleRank:
            return ctx_.levelData.PlayerBattleLevel();
    }
    return 0;
}

void SocialGameCenter::CatchUp() {
    if (!IsValueable()) return;
    const struct {
        const std::string& board;
        int64_t value;
    } reached[] = {
        {EndlessBoard(), ctx_.prefs.GetInt(ScoreManager::KEY_HIGHSCORE, 0)},
        {LevelBoard(), ctx_.levelData.GameLevel()},
        {BattleBoard(), ctx_.levelData.PlayerBattleLevel()},
    };
    // A board without entries counts as 0, so a value of 0 is not sent to it. With a stored best
    // of 120, a high score of 120 is skipped and 121 is sent.
    for (const auto& r : reached)
        if (r.value > Best(r.board).value_or(0)) ReportGameScore(r.value, r.board);
    CatchUpAchievements();
}

void SocialGameCenter::CatchUpAchievements() {
    if (!IsValueable()) return;
    for (const Achievement& a : Achievements()) {
        // A percentage capped at 100: unit level 7 gives 70 for unit_10 and 35 for unit_20, while
        // level 12 gives 100 for unit_10, not 120. The casts keep the fraction that integer
        // division would drop.
        const double percent = std::min(
            100.0, 100.0 * static_cast<double>(MeasureNow(a.measure)) / static_cast<double>(a.target));
        // Strictly above, so a repeated pass does not report unchanged progress again.
        if (percent > service_.Progress(a.id)) ReportAchievements(a.id, percent);
    }
}

}  // namespace mr
