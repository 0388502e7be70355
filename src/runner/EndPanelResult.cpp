/*
 * Fills in the result part of the card from state that is already settled: the run's end cause,
 * the scores, the stored Battle rank and the star change. It decides none of these itself. The
 * cause goes through a pure mapping from run data to a text key, and an empty key hides the line.
 * The Battle parts switch the single-score widgets and the two-sided ones against each other. The
 * rank row is first built to the size the rank needs and then lit by a separate refresh, which can
 * run again without laying the row out anew.
 */
#include "runner/EndPanel.h"

#include <string>

#include "data/LevelDataManager.h"
#include "game/RunState.h"
#include "game/ScoreManager.h"
#include "game/ScreenHost.h"
#include "runner/EndCardLayout.h"
#include "runner/FieldTypes.h"
#include "runner/LevelStar.h"
#include "runner/RunnerLook.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/UiBuild.h"

// The result the run-end card states: why the run ended and, for a Battle, the rank with its star
// row and both sides' scores.
namespace mr {

using end_card::CAUSE_W;
using end_card::CharSprite;
using end_card::Line;

namespace {
// Distance between the centres of neighbouring stars; at 90 wide, their boxes overlap by 10.
constexpr float STAR_STEP = 80;
}  // namespace

int EndPanel::StarsForRank(int rank) {
    if (rank < 7) return 3;
    if (rank <= 10) return 4;
    return 5;
}

std::string EndPanel::CauseKey(const RunEndCause& cause) {
    using Kind = RunEndCause::Kind;
    switch (cause.kind) {
        case Kind::Finish:
            // Tested before the followers, so a rival's finish gives the same key whatever the
            // count.
            if (cause.rival) return "LABEL_End_RivalFinish";
            if (cause.followers == 0) return "LABEL_End_Finish_Alone";
            return cause.followers == 1 ? "LABEL_End_Finish_One" : "LABEL_End_Finish_Many";
        case Kind::Edge:
            return "LABEL_End_Edge";
        case Kind::Hole:
            return "LABEL_End_Hole";
        case Kind::Thorns:
            return "LABEL_End_Thorns";
        case Kind::Trap:
            // The range check comes before the cast, so an index outside the named traps gets the
            // general text and never reaches TrapTypeName.
            if (cause.trap < 0 || cause.trap > static_cast<int>(TrapType::TNTGROUND_TRAP))
                return "LABEL_End_Trap";
            return std::string("LABEL_End_Trap_") + TrapTypeName(static_cast<TrapType>(cause.trap));
        case Kind::None:
            break;
    }
    return {};
}

void EndPanel::ShowCause() {
    const RunEndCause& cause = ctx_.Run().endCause;
    const std::string key = CauseKey(cause);
    causeLabel->SetActive(!key.empty());
    if (key.empty()) return;
    // Under the header, above the character; in Battle under both sides' scores.
    const bool battle = ctx_.Run().currentGameMode == GameMode::Battle;
    ui::UiBuild::Place(*causeLabel, Line(battle ? 520 : 150, 44, CAUSE_W));
    // A rival's finish is left out here because it has its own key; the other rival causes are
    // wrapped in the RivalOut text, with the translated cause put in for XXX.
    const bool rivalOut = cause.rival && cause.kind != RunEndCause::Kind::Finish;
    if (rivalOut)
        causeLabel->SetKey("LABEL_End_RivalOut", {{"XXX", ctx_.loc.Get(key)}});
    else
        causeLabel->SetKey(key, {{"XXX", std::to_string(cause.followers)}});
    // A finish or a rival knocked out reads as good news, a fall or a trap as the lesson.
    const bool good = cause.kind == RunEndCause::Kind::Finish ? !cause.rival : rivalOut;
    causeLabel->color = gfx::Color::Hex(good ? 0x2E9E3A : 0xC0392B);
}

void EndPanel::ShowBattleScores() {
    const bool battle = ctx_.Run().currentGameMode == GameMode::Battle;
    battleScoresObj->SetActive(battle);
    starChangeLabel->SetActive(battle);
    // Both scores stand in for the single score, and the two characters for the big one.
    scoreTitle_->SetActive(!battle);
    scoreLabel->SetActive(!battle);
    modeMesh->SetActive(!battle);
    modeMeshFail->SetActive(!battle);
    // The switches above run in both directions, so they also undo what a showing in the other
    // mode left behind.
    if (!battle) return;
    const std::string& mine = host_.CurrentCharacterIndex();
    const std::string& theirs = ctx_.Run().CurrentAICharacterIndex;
    playerScoreIcon->spriteName = CharSprite(mine);
    rivalScoreIcon->spriteName = CharSprite(theirs);
    // Two runners with the same character are told apart by the tint; otherwise white clears a
    // tint set earlier.
    rivalScoreIcon->tint = theirs == mine ? gfx::Color::Hex(RIVAL_TWIN_TINT) : gfx::Color{255, 255, 255, 255};
    playerScoreLabel->SetText(std::to_string(scores_.Score()));
    rivalScoreLabel->SetText(std::to_string(scores_.AIScore()));
    if (starChange_ > 0) {
        starChangeLabel->SetKey("LABEL_Run_Star_Up");
        starChangeLabel->color = gfx::Color::Hex(0x2E9E3A);
    } else if (starChange_ < 0) {
        starChangeLabel->SetKey("LABEL_Run_Star_Down");
        starChangeLabel->color = gfx::Color::Hex(0xC0392B);
    } else {
        starChangeLabel->SetKey("LABEL_Run_Star_Kept");
        starChangeLabel->color = gfx::Color::Hex(0x6A5A8A);
    }
}

void EndPanel::ShowBattleRank() {
    const LevelDataManager& ld = ctx_.levelData;
    const int rank = ld.PlayerBattleLevel();
    const bool top = rank >= LevelDataManager::BATTLE_MAX_PLAYERLEVEL;
    leveStarAnchor->SetActive(!top);
    leveStarNumAnchor->SetActive(top);
    if (!top) {
        const int count = StarsForRank(rank);
        // Centres the row on its anchor: 4 stars start at -80 * 3 / 2 = -120 and stand at -120,
        // -40, 40 and 120.
        const float x0 = -STAR_STEP * static_cast<float>(count - 1) / 2;
        // Starts at the current size, so a repeated call adds only the stars still lacking.
        for (int i = static_cast<int>(levelStars.size()); i < count; ++i) {
            auto* star = leveStarAnchor->Add<LevelStar>(ctx_);
            levelStars.push_back(star);
        }
        for (int i = 0; i < count; ++i) {
            LevelStar* star = levelStars[static_cast<size_t>(i)];
            star->localScale = Vec3::One();
            ui::UiBuild::Place(*star, {.at = {x0 + STAR_STEP * static_cast<float>(i), 0}, .size = {90, 90}});
        }
    }
    // Runs at the top rank too, where the count label is the part on view.
    RefreshBattleRank(false);
}

void EndPanel::RefreshBattleRank(bool anim) {
    const LevelDataManager& ld = ctx_.levelData;
    gameBattleLabel->SetKey(LevelDataManager::BattleLevelKey(ld.PlayerBattleLevel()));
    const int stars = ld.PlayerBattleLevelStarNum();
    gameBattleStarLabel->SetText("x " + std::to_string(stars));
    // Lights from the left: with 2 stars, indexes 0 and 1 are lit and the rest are dark.
    for (size_t i = 0; i < levelStars.size(); ++i) levelStars[i]->SetStar(static_cast<int>(i) < stars, anim);
}

}  // namespace mr
