/*
 * Builds the words of a share picture and paints them. OfRun and OfBests gather a ShareStory from
 * the run, the level data and the scores; share::Draw then lays it out on the canvas from back to
 * front, reading nothing of the run itself. Localised texts are fetched on both sides: the story's
 * lines when it is built, the game name and the invitation when it is drawn.
 */
#include "game/SharePicture.h"

#include <algorithm>
#include <string>

#include "data/LevelDataManager.h"
#include "engine/Localization.h"
#include "game/GameContext.h"
#include "game/PlayerCharacter.h"
#include "game/RunState.h"
#include "game/ScoreManager.h"
#include "game/ScreenHost.h"
#include "gfx/Art.h"

namespace mr {

namespace {

// Fills the first "{0}" of a localised text: "Level {0}" with "7" gives "Level 7". A text without
// the placeholder comes back unchanged.
std::string Said(const GameContext& ctx, const std::string& key, const std::string& figure) {
    std::string text = ctx.loc.Get(key);
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, figure);
    return text;
}

int CharacterLevel(const ScreenHost& gm) {
    // The id is the level written with three digits ("007").
    int level = 0;
    for (char ch : gm.CurrentCharacterIndex()) {
        if (ch < '0' || ch > '9') return 1;
        // "035" runs 0, 3, 35. The cap at 1000 keeps a long row of digits from overflowing int
        // before the final clamp brings it to CHARACTER_COUNT.
        level = std::min(level * 10 + (ch - '0'), 1000);
    }
    return std::clamp(level, 1, CHARACTER_COUNT);
}

}  // namespace

// Reads the live run and score, so it has to be called before a ScoreManager::Reset puts the score
// back to 0.
ShareStory ShareStory::OfRun(GameContext& ctx, bool success) {
    const ScreenHost& gm = ctx.Host();
    const LevelDataManager& ld = ctx.levelData;
    const int score = ctx.Score().Score();
    ShareStory s;
    s.character = CharacterLevel(gm);
    s.world = ctx.Run().currentTheme;
    switch (ctx.Run().currentGameMode) {
        // With GameLevel at 8 after a win the headline names level 7; the lower bound of 1 keeps a
        // level 0 from being shown.
        case GameMode::Level:
            // A crossing has raised the level already: the one just won is the one before.
            s.headline = success
                             ? Said(ctx, "Share_Level_Won", std::to_string(std::max(1, ld.GameLevel() - 1)))
                             : Said(ctx, "Share_Level_Lost", std::to_string(ld.GameLevel()));
            s.lines.push_back(Said(ctx, "Share_Score", std::to_string(score)));
            break;
        case GameMode::Endless:
            s.headline = Said(ctx, "Share_Endless", std::to_string(score));
            s.lines.push_back(Said(ctx, "Share_Best_Endless", std::to_string(ctx.Score().HighScore())));
            break;
        case GameMode::Battle:
            s.headline = ctx.loc.Get(success ? "Share_Battle_Won" : "Share_Battle_Lost");
            s.lines.push_back(Said(ctx, "Share_Score", std::to_string(score)));
            s.lines.push_back(Said(ctx, "Share_Rank",
                                   ctx.loc.Get(LevelDataManager::BattleLevelKey(ld.PlayerBattleLevel()))));
            break;
    }
    return s;
}

ShareStory ShareStory::OfBests(GameContext& ctx) {
    const ScreenHost& gm = ctx.Host();
    const LevelDataManager& ld = ctx.levelData;
    ShareStory s;
    s.character = CharacterLevel(gm);
    s.world = ctx.Run().currentTheme;
    s.headline = ctx.loc.Get("Share_Best_Title");
    s.lines.push_back(Said(ctx, "Share_Best_Level", std::to_string(ld.GameLevel())));
    // Without a score manager, or with no Endless best yet, this line is left out and the card
    // gets one line shorter.
    if (ctx.scoreManager && ctx.scoreManager->HighScore() > 0)
        s.lines.push_back(Said(ctx, "Share_Best_Endless", std::to_string(ctx.scoreManager->HighScore())));
    s.lines.push_back(
        Said(ctx, "Share_Rank", ctx.loc.Get(LevelDataManager::BattleLevelKey(ld.PlayerBattleLevel()))));
    return s;
}

namespace share {

void Draw(gfx::Canvas& c, const GameContext& ctx, const ShareStory& story) {
    constexpr float W = gfx::Canvas::WIDTH, H = gfx::Canvas::HEIGHT;
    const gfx::Color ink = gfx::Color::Hex(0x2A1250);
    // The sprite name is put together from the theme's word, as in "bg_Snow", so changing a word
    // in WorldThemeName also changes which background is asked for.
    gfx::Art::Draw(c, std::string("bg_") + WorldThemeName(story.world), 0, 0, W, H, 1);
    // A veil at the top and the bottom so the words read on any world.
    c.LinearGradient(0, 0, 0, 300, {20, 10, 40, 200}, {20, 10, 40, 0});
    c.FillRect(0, 0, W, 300);
    // Both gradients are fully transparent at the inner edge of their rectangles, at 300 and 760,
    // so no seam shows across the background.
    c.LinearGradient(0, 760, 0, H, {20, 10, 40, 0}, {20, 10, 40, 210});
    c.FillRect(0, 760, W, H - 760);

    const std::string& name = ctx.loc.Get("Game_Name");
    // The outline is painted first and the fill over it at the same place; in the other order the
    // wide stroke would eat into the letters.
    c.StrokeColor(ink);
    c.LineWidth(14);
    c.StrokeText(name, W / 2, 160, 104, gfx::TextAlign::Center, true, W - 80);
    c.FillColor(gfx::Color::Hex(0xFFD84A));
    c.Text(name, W / 2, 160, 104, gfx::TextAlign::Center, true, W - 80);

    // 330 is half of 660: the rays are centred on the picture's width and on the character's
    // middle height, and are drawn first to stay behind it.
    gfx::Art::Draw(c, "light_rays", W / 2 - 330, share::CHARACTER_Y + CHARACTER_SIZE / 2 - 330, 660, 660,
                   0.9f);
    gfx::Art::Draw(c, gfx::Art::CharacterSprite(story.character), CHARACTER_X, CHARACTER_Y, CHARACTER_SIZE,
                   CHARACTER_SIZE, 1);

    // The result on a card of its own.
    const float cardY = 790, cardH = 150 + 62 * static_cast<float>(story.lines.size());
    // The height grows by 62 for each line, the same step the text loop below uses: two lines give
    // 274, so the card ends at 1064. Changing one 62 means changing the other.
    c.FillRoundRect(50, cardY, W - 100, cardH, 36, {255, 255, 255, 235});
    c.StrokeRoundRect(50, cardY, W - 100, cardH, 36, gfx::Color::Hex(0xFB8C00), 8);
    c.FillColor(ink);
    c.Text(story.headline, W / 2, cardY + 84, 60, gfx::TextAlign::Center, true, W - 160);
    c.FillColor(gfx::Color::Hex(0x4A3B6B));
    for (size_t i = 0; i < story.lines.size(); ++i)
        c.Text(story.lines[i], W / 2, cardY + 156 + 62 * static_cast<float>(i), 42, gfx::TextAlign::Center,
               true, W - 160);

    c.FillColor({255, 255, 255, 240});
    c.Text(ctx.loc.Get("Share_Invite"), W / 2, H - 80, 40, gfx::TextAlign::Center, true, W - 80);
}

std::string OutcomeToastKey(ShareOutcome outcome) {
    switch (outcome) {
        case ShareOutcome::Shared:
            return "LABEL_Toast_Shared";
        case ShareOutcome::Downloaded:
            return "LABEL_Toast_Share_Saved";
        case ShareOutcome::Cancelled:
            return "";
        // These two share the failure text after the switch, as does a value outside the enum.
        case ShareOutcome::Failed:
        case ShareOutcome::Unsupported:
            break;
    }
    return "LABEL_Toast_Share_Failed";
}

}  // namespace share
}  // namespace mr
