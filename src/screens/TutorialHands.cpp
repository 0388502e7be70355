#include "screens/TutorialHands.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "game/GameScreens.h"
#include "game/RunState.h"
#include "gfx/Art.h"
#include "merge/GiftBox.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/MergePlane.h"
#include "merge/ParkingPlace.h"
#include "merge/dialogs/BoostDialog.h"
#include "merge/screen/MergeScreenControls.h"
#include "merge/screen/TopBar.h"
#include "runner/FieldView.h"
#include "runner/GamePanel.h"
#include "runner/PlayerController.h"
#include "runner/RunRunners.h"
#include "screens/TutorialManager.h"
#include "services/SDKManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Panel.h"

namespace mr {

namespace {

// The visible, interactable button with this handler under `root`, if any.
ui::Button* FindButton(Node& root, const std::string& handler) {
    for (const auto& child : root.Children()) {
        if (auto* b = As<ui::Button>(child.get()); b && b->handler == handler && b->Visible()) return b;
        if (ui::Button* found = FindButton(*child, handler)) return found;
    }
    return nullptr;
}

ui::Rect Grown(ui::Rect r, float by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

// The merge tutorial's step 2: the two lowest units of one level on the board, the first one to be
// dragged onto the second; the hole is the tray, where the drag happens.
std::optional<HandAim> MergePairAim(MergePanel& board) {
    const auto& places = board.places;
    MergePlane* best[2] = {nullptr, nullptr};
    for (size_t i = 0; i < places.size(); ++i) {
        MergePlane* a = places[i]->GetPlane();
        if (!a || !a->Visible() || a->level >= MergePlane::PLANE_TEMPLATE_COUNT) continue;
        if (best[0] && best[0]->level <= a->level) continue;
        for (size_t j = i + 1; j < places.size(); ++j) {
            MergePlane* b = places[j]->GetPlane();
            if (b && b->Visible() && b->level == a->level) {
                best[0] = a;
                best[1] = b;
                break;
            }
        }
    }
    if (!best[0]) return std::nullopt;
    HandAim aim;
    const ui::Vec2 a = best[0]->ScreenPosition(), b = best[1]->ScreenPosition();
    aim.target = {a.x - 60, a.y - 60, 120, 120};
    aim.dragTo = b;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (ParkingPlace* p : places) {
        const ui::Vec2 at = p->ScreenPosition();
        x0 = std::min(x0, at.x);
        x1 = std::max(x1, at.x);
        y0 = std::min(y0, at.y);
        y1 = std::max(y1, at.y);
    }
    const float m = MergePanel::TRAY_MARGIN;
    aim.hole = ui::Rect{x0 - m, y0 - m, x1 - x0 + 2 * m, y1 - y0 + 2 * m};
    return aim;
}

// The first unit standing on the board, if any.
MergePlane* AnyUnit(MergePanel& board) {
    for (ParkingPlace* p : board.places)
        if (MergePlane* unit = p->GetPlane(); unit && unit->Visible()) return unit;
    return nullptr;
}

// The first gift box standing closed on a place, if any.
GiftBox* ClosedBox(MergePanel& board) {
    for (ParkingPlace* p : board.places)
        if (GiftBox* box = p->GetBox(); box && box->Visible() && !box->opened) return box;
    return nullptr;
}

// The button of an open mode with no play left today (Endless first), or empty.
std::string TicketMode(GameContext& ctx) {
    const LevelDataManager& l = ctx.levelData;
    if (l.GameLevel() > LevelDataManager::ENDLESS_UNLOCK_LEVEL_NUM && l.TodayEndlessPlayNum() <= 0)
        return "ButtonPlayEndless";
    if (l.GameLevel() > LevelDataManager::BATTLE_UNLOCK_LEVEL_NUM && l.TodayBattlePlayNum() <= 0)
        return "ButtonPlayBattle";
    return {};
}

// A button's hand: the button itself is the hole while `block` allows it.
std::optional<HandAim> ButtonAim(MergePanel& board, const std::string& handler, bool block) {
    ui::Button* b = FindButton(board, handler);
    if (!b) return std::nullopt;
    HandAim aim;
    aim.target = b->ScreenRect();
    if (block) aim.hole = Grown(aim.target, 6);
    return aim;
}

// The tile a tap sends the player's runner to: the next step's, turned.
std::optional<HandAim> TurnTileAim(GameContext& ctx, FieldView& field) {
    const auto* runner = ctx.runState ? PlayerRunner(*ctx.runState) : nullptr;
    if (!runner || runner->isDie) return std::nullopt;
    const Vec3 pos = runner->WorldPosition();
    const Vec3 turned = runner->IsRoll() ? Heading::RollMove(Heading::OtherRolling(runner->rollingDirection))
                                         : Heading::JumpMove(Heading::OtherMoving(runner->movingDirection));
    const Vec3 tile{std::nearbyint(pos.x) + turned.x, 0.25f, std::nearbyint(pos.z) + turned.z};
    float x = 0, y = 0;
    field.Camera().Project(tile, x, y);
    HandAim aim;
    aim.target = {x - 42, y - 30, 84, 60};
    return aim;
}

}  // namespace

void TutorialHands::Attach(GameContext& ctx, TutorialManager& tutorials, MergePanel& board, GamePanel& hud,
                           FieldView& field) {
    const TutorialHand::Look handLook{};
    // Both hints can be up at once, over neighbouring buttons: their bubbles are narrow enough to
    // stand side by side, and go after a few seconds, so the buy button is not hidden for long.
    const TutorialHand::Look hintLook{
        .spotlight = false, .handSize = 104, .textSize = 32, .bubbleWidth = 232, .textSeconds = 6};
    auto merge = [&](const std::string& name, const std::string& key, TutorialHand::Aimer aim) {
        tutorials.tutorialMergeSteps.push_back(
            board.Add<TutorialHand>(ctx, name, board, key, std::move(aim), handLook));
    };
    // Step 0: the first run. Nothing else on the board answers meanwhile.
    merge("TutorialHandLevel", "LABEL_Tutorial_Level",
          [&board] { return ButtonAim(board, "ButtonPlayGameLevel", true); });
    // Step 1: a unit bought. Only while it can be bought is everything else held back, so a
    // player short of coins or room is never stuck behind the hand.
    merge("TutorialHandBuy", "LABEL_Tutorial_Buy", [&board, &ctx] {
        const MergeDataManager& d = ctx.mergeData;
        const int level = d.GetTheCurrentBuyPlaneLevel();
        const bool canBuy = d.PlayerCoin() >= d.GetPriceCoin(level - 1) && board.GetEmptyPlace();
        return ButtonAim(board, "BuyPlaneClick", canBuy);
    });
    // Step 2: a merge; the board answers, its buttons do not.
    merge("TutorialHandMerge", "LABEL_Tutorial_Merge", [&board] { return MergePairAim(board); });

    auto game = [&](const std::string& name, const std::string& key) {
        return hud.Add<TutorialHand>(
            ctx, name, hud, key, [&ctx, &field] { return TurnTileAim(ctx, field); }, handLook);
    };
    tutorials.tutorialGameSteps = {
        game("TutorialHandTurn1", "LABEL_Tutorial_Turn1"), game("TutorialHandTurn2", "LABEL_Tutorial_Turn2"),
        game("TutorialHandTurn3", "LABEL_Tutorial_Turn3"), game("TutorialHandTurn4", "LABEL_Tutorial_Turn4")};
    tutorials.totorialGameTap = game("TutorialHandTap", "LABEL_Tutorial_Tap");

    auto hint = [&](const std::string& name, const std::string& key, const std::string& handler) {
        return board.Add<TutorialHand>(
            ctx, name, board, key, [&board, handler] { return ButtonAim(board, handler, false); }, hintLook);
    };
    tutorials.totorialEndless = hint("TutorialHintEndless", "LABEL_Tutorial_Endless", "ButtonPlayEndless");
    tutorials.totorialBattle = hint("TutorialHintBattle", "LABEL_Tutorial_Battle", "ButtonPlayBattle");

    // The board's hints take turns, and their bubbles keep off the buy button and the top bar.
    auto keepClear = [&board] {
        std::vector<ui::Rect> areas;
        if (ui::Button* buy = FindButton(board, "BuyPlaneClick"))
            areas.push_back(Grown(buy->ScreenRect(), 6));
        if (const auto* controls = As<MergeScreenControls>(board.Find("MergeScreenControls")))
            areas.push_back(controls->Top().Area());
        return areas;
    };
    for (Node* n : {tutorials.totorialEndless, tutorials.totorialBattle}) {
        auto* h = As<TutorialHand>(n);
        h->TakeTurnsWith(tutorials);
        h->KeepClearOf(keepClear);
        tutorials.AddTurnTakingHint(h);
    }
    const TutorialHand::Look onceLook{
        .spotlight = false, .handSize = 104, .textSize = 32, .bubbleWidth = 360};
    auto once = [&](const char* key, const std::string& name, const std::string& textKey,
                    TutorialHand::Aimer aim, std::function<bool()> possible) {
        auto* h = board.Add<TutorialHand>(ctx, name, board, textKey, std::move(aim), onceLook);
        h->TakeTurnsWith(tutorials);
        h->KeepClearOf(keepClear);
        tutorials.AddOneTimeHint(key, h, std::move(possible));
        tutorials.oneTimeHints.push_back(h);
    };
    // Selling: a unit stands on the board; the hand rests on the recycle spot it is dragged to.
    once(
        TutorialManager::KEY_TUTORIAL_SELL, "TutorialHintSell", "LABEL_Tutorial_Sell",
        [&board]() -> std::optional<HandAim> {
            const ui::WidgetView bin = board.Shown().recycleObj;
            if (!bin.visible || !AnyUnit(board)) return std::nullopt;
            HandAim aim;
            aim.target = bin.rect;
            return aim;
        },
        [&board] { return AnyUnit(board) != nullptr; });
    // Gift boxes: one stands closed on a place.
    once(
        TutorialManager::KEY_TUTORIAL_GIFT_BOX, "TutorialHintGiftBox", "LABEL_Tutorial_GiftBox",
        [&board]() -> std::optional<HandAim> {
            const GiftBox* box = ClosedBox(board);
            if (!box) return std::nullopt;
            const ui::Vec2 at = box->ScreenPosition();
            HandAim aim;
            aim.target = {at.x - 60, at.y - 60, 120, 120};
            return aim;
        },
        [&board] { return ClosedBox(board) != nullptr; });
    // Boosts: one can be had, for a video or for gems.
    once(
        TutorialManager::KEY_TUTORIAL_BOOST, "TutorialHintBoost", "LABEL_Tutorial_Boost",
        [&board] { return ButtonAim(board, "ButtonSpeed2X", false); },
        [&ctx] {
            return ctx.Sdk().CanPlayVideoAd() || ctx.mergeData.PlayerGem() >= BoostDialog::SPEED_UP.gems;
        });
    // Skills: a point to spend, on a skill screen that is there.
    once(
        TutorialManager::KEY_TUTORIAL_SKILL, "TutorialHintSkill", "LABEL_Tutorial_Skill",
        [&board] { return ButtonAim(board, "ButtonSkill", false); },
        [&ctx] { return ctx.levelData.SkillPoint() > 0 && ctx.Screens().skillPanel.Get() != nullptr; });
    // Tickets: an open mode has no play left today, and a video would bring them back.
    once(
        TutorialManager::KEY_TUTORIAL_TICKET, "TutorialHintTicket", "LABEL_Tutorial_Ticket",
        [&board, &ctx] {
            const std::string handler = TicketMode(ctx);
            return handler.empty() ? std::nullopt : ButtonAim(board, handler, false);
        },
        [&ctx] { return !TicketMode(ctx).empty() && ctx.Sdk().CanPlayVideoAd(); });

    ctx.Merge().Context().tutorial = &tutorials;
}

void DumpTutorials(GameContext& ctx, nlohmann::json& out) {
    const TutorialManager* tm = ctx.tutorialManager;
    if (!tm) return;
    nlohmann::json j;
    j["showing"] = tm->IsShowTutorial();
    j["canTouch"] = tm->IsCanTouch();
    j["mergeEnd"] = tm->IsMergeTutorialEnd();
    j["gameEnd"] = tm->IsGameTutorialEnd();
    auto rect = [](const ui::Rect& r) {
        return nlohmann::json{{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
    };
    // The hands up now, each with what it points at.
    nlohmann::json hands = nlohmann::json::array();
    auto add = [&](const Node* n) {
        const auto* hand = As<const TutorialHand>(n);
        if (!hand || !hand->Live()) return;
        nlohmann::json h;
        h["name"] = hand->name;
        h["text"] = hand->Text().Text();
        h["blocking"] = hand->Blocking();
        const ui::Label& text = hand->Text();
        h["textShown"] = hand->TextShown();
        h["textSize"] = text.fontSize;
        h["textRect"] = rect(text.ScreenRect());
        h["bubbleRect"] = rect(hand->BubbleRect());
        if (const auto r = hand->HandRect()) h["handRect"] = rect(*r);
        if (const auto aim = hand->Aim()) {
            h["target"] = rect(aim->target);
            if (aim->dragTo) h["dragTo"] = {{"x", aim->dragTo->x}, {"y", aim->dragTo->y}};
            if (aim->hole) h["hole"] = rect(*aim->hole);
        }
        hands.push_back(std::move(h));
    };
    for (const Node* n : tm->tutorialMergeSteps) add(n);
    for (const Node* n : tm->tutorialGameSteps) add(n);
    add(tm->totorialGameTap);
    add(tm->totorialEndless);
    add(tm->totorialBattle);
    for (const Node* n : tm->oneTimeHints) add(n);
    j["hands"] = std::move(hands);
    out["tutorial"] = std::move(j);
}

}  // namespace mr
