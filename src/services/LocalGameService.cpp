/*
 * Keeps scores and achievement progress as text in the preference store, with no cached copy: each
 * query parses the stored text, and a report that changes something parses, edits and rewrites it.
 * Reports are refused until Authenticate has set the shared sign-in flag, while reading needs no
 * sign-in. Accepted reports end in Save, whose flush result is what the completion receives.
 */
#include "services/LocalGameService.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "game/TextTable.h"

namespace mr {

namespace {

// Exact when read back, so a progress measured again compares equal. The game never changes the C
// locale, so the decimal point is always ".".
std::string PercentText(double v) {
    char buf[32];
    // Seventeen significant digits identify any double: 33.3 is written as 33.299999999999997. The
    // longest such text is 24 characters, so 32 bytes are enough.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

TextTable LoadAchievements(const PrefStore& prefs, Logger& log) {
    TextTable t;
    t.Override(prefs.GetString(LocalGameService::ACHIEVEMENTS_KEY), log, "achievements",
               [](const std::string& v) { return ParseDouble(v).has_value(); });
    return t;
}

}  // namespace

LocalGameService::LocalGameService(PrefStore& prefs, Logger& log, bool& signedIn, bool hasLocalPlayer)
    : prefs_(prefs), log_(log), signedIn_(signedIn), hasLocalPlayer_(hasLocalPlayer) {}

void LocalGameService::Authenticate(const std::function<void(bool)>& done) {
    signedIn_ = hasLocalPlayer_;
    if (done) done(signedIn_);
}

bool LocalGameService::Save(const std::function<void(bool)>& done) {
    const bool ok = prefs_.Flush();
    if (done) done(ok);
    return ok;
}

std::vector<LocalGameService::Entry> LocalGameService::Scores(const std::string& boardId) const {
    std::vector<Entry> out;
    const std::string text = prefs_.GetString(BOARD_KEY_PREFIX + boardId);
    if (text.empty()) return out;
    // With exceptions turned off, malformed text gives a discarded value, which fails the array
    // test below.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_array()) {
        log_.Warn("Leaderboard " + boardId + " holds no list of scores; it reads as empty");
        return out;
    }
    for (const auto& e : j) {
        // One unusable entry is skipped without losing the rest of the board.
        if (!e.is_object() || !e.contains("score") || !e["score"].is_number_integer()) continue;
        const bool dated = e.contains("at") && e["at"].is_number_integer();
        // An entry without a whole-number time still counts, with time 0.
        out.push_back({e["score"].get<int64_t>(), dated ? e["at"].get<int64_t>() : 0});
    }
    // ReportScore's binary search needs this descending order, and a stable sort keeps equal
    // scores in their stored order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Entry& a, const Entry& b) { return a.score > b.score; });
    if (out.size() > BOARD_ENTRIES) out.resize(BOARD_ENTRIES);
    return out;
}

void LocalGameService::ReportScore(const std::string& boardId, int64_t score, int64_t atMs,
                                   const std::function<void(bool)>& done) {
    if (!signedIn_) {
        if (done) done(false);
        return;
    }
    std::vector<Entry> scores = Scores(boardId);
    // After every equal or better score: a later report of the same score ranks below the first.
    const auto at = std::upper_bound(scores.begin(), scores.end(), score,
                                     [](int64_t s, const Entry& e) { return s > e.score; });
    scores.insert(at, {score, atMs});
    // A score below a full board's ten lands eleventh and is cut here, yet the report still
    // completes with the flush result.
    if (scores.size() > BOARD_ENTRIES) scores.resize(BOARD_ENTRIES);
    nlohmann::json j = nlohmann::json::array();
    for (const Entry& e : scores) j.push_back({{"score", e.score}, {"at", e.atMs}});
    prefs_.SetString(BOARD_KEY_PREFIX + boardId, j.dump());
    Save(done);
}

double LocalGameService::Progress(const std::string& achievementId) const {
    const auto v = LoadAchievements(prefs_, log_).Get(achievementId);
    return v ? ParseDouble(*v).value_or(0) : 0;
}

void LocalGameService::ReportProgress(const std::string& achievementId, double percent,
                                      const std::function<void(bool)>& done) {
    if (!signedIn_) {
        if (done) done(false);
        return;
    }
    TextTable t = LoadAchievements(prefs_, log_);
    const double was = t.Get(achievementId) ? ParseDouble(*t.Get(achievementId)).value_or(0) : 0;
    // A report of 120 counts as 100. With 50 stored, a report of 30 changes nothing but still
    // flushes and completes.
    const double now = std::clamp(percent, 0.0, 100.0);
    if (now > was) {
        if (!t.Set(achievementId, PercentText(now), &log_)) {
            if (done) done(false);
            return;
        }
        prefs_.SetString(ACHIEVEMENTS_KEY, t.ToText());
    }
    Save(done);
}

}  // namespace mr
