#pragma once
#include <functional>
#include <string>

#include "engine/Event.h"
#include "engine/Node.h"
#include "game/GameContext.h"
#include "game/GameTypes.h"

namespace mr {

// The scene's score service: the player's and the opponent's score in a run and the best Endless
// score, with the texts of the HUD's score labels.
class ScoreManager : public Node {
  public:
    static constexpr const char* KEY_HIGHSCORE = "HIGHSCORE";

    explicit ScoreManager(GameContext& ctx);
    ~ScoreManager() override;

    // The player's score in this run; setting it rewrites the score label.
    int Score() const { return score_; }
    void SetScore(int v);
    // Adds to the score; in Endless a new best is stored at once.
    void AddScore(int amount);
    // The opponent's score; setting it rewrites the opponent's label.
    int AIScore() const { return aiScore_; }
    void SetAIScore(int v);
    // The best Endless score.
    int HighScore() const { return highScore_; }
    // The last AddScore set a new best.
    bool HasNewHighScore() const { return hasNewHighScore_; }
    // Stores `newHighScore` as the best when it beats it.
    void UpdateHighScore(int newHighScore);
    // Start of a scene: score 0, best from the store, no new best.
    void Reset();

    // Texts of the HUD's score, opponent score and best-score labels.
    const std::string& ScoreLabel() const { return scoreLabel_; }
    const std::string& TopScoreLabel() const { return topScoreLabel_; }

    // Mode of the run in progress; when unset, the game manager's mode (tests of the score alone
    // set it instead of building a game manager).
    std::function<GameMode()> currentMode;

    Event<int> ScoreUpdated;
    Event<int> HighscoreUpdated;
    // A label text changed; the HUD copies it into its label.
    Event<const std::string&> SetScoreLabel;
    Event<const std::string&> SetAIScoreLabel;
    Event<const std::string&> SetTopScoreLabel;

  private:
    void SetHighScore(int v);

    GameContext& ctx_;
    int score_ = 0;
    int aiScore_ = 0;
    int highScore_ = 0;
    bool hasNewHighScore_ = false;
    std::string scoreLabel_, aiScoreLabel_, topScoreLabel_;
};

}  // namespace mr
