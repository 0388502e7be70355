/*
 * Keeps the scores with their label texts and sends each rewritten text out through an event.
 * Points arrive through AddScore, which in Endless hands a beaten best on to UpdateHighScore and
 * so to the stored preferences. The object holds the context's score slot while it lives.
 */
#include "game/ScoreManager.h"

#include "game/RunState.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace mr {

namespace {
// Sums are made in 64 bits and cut back here: 2147483647 + 10 stays 2147483647, where int
// arithmetic would overflow.
int ClampToInt(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

ScoreManager::ScoreManager(GameContext& ctx) : Node("ScoreManager"), ctx_(ctx) {
    ctx_.scoreManager = this;
    Reset();
    // The best-score label is made from a localised word: it follows a language switch.
    Listen(ctx_.loc.onLanguageChanged, [this] { SetHighScore(highScore_); });
}

ScoreManager::~ScoreManager() {
    // Another ScoreManager may have taken the slot since; its pointer must stay.
    if (ctx_.scoreManager == this) ctx_.scoreManager = nullptr;
}

void ScoreManager::Reset() {
    SetScore(0);
    SetHighScore(ctx_.prefs.GetInt(KEY_HIGHSCORE, 0));
    hasNewHighScore_ = false;
}

void ScoreManager::SetScore(int v) {
    score_ = v;
    scoreLabel_ = std::to_string(v);
    SetScoreLabel.Invoke(scoreLabel_);
}

void ScoreManager::SetAIScore(int v) {
    aiScore_ = v;
    aiScoreLabel_ = std::to_string(v);
    SetAIScoreLabel.Invoke(aiScoreLabel_);
}

void ScoreManager::SetHighScore(int v) {
    highScore_ = v;
    topScoreLabel_ = ctx_.loc.Get("LABEL_TOP") + " " + std::to_string(v);
    SetTopScoreLabel.Invoke(topScoreLabel_);
}

void ScoreManager::AddScore(int amount) {
    SetScore(ClampToInt(static_cast<int64_t>(score_) + amount));
    ScoreUpdated.Invoke(score_);
    const GameMode mode = currentMode ? currentMode() : ctx_.Run().currentGameMode;
    // Strictly above: with a best of 50, reaching 50 stores nothing and 51 does. The flag
    // describes the latest call only, so AddScore(0) right after a best clears it.
    if (score_ > highScore_ && mode == GameMode::Endless) {
        UpdateHighScore(score_);
        hasNewHighScore_ = true;
    } else {
        hasNewHighScore_ = false;
    }
}

void ScoreManager::UpdateHighScore(int newHighScore) {
    if (newHighScore <= highScore_) return;
    SetHighScore(newHighScore);
    ctx_.prefs.SetInt(KEY_HIGHSCORE, newHighScore);
    ctx_.prefs.Flush();
    HighscoreUpdated.Invoke(newHighScore);
}

}  // namespace mr
