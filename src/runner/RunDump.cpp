#include "runner/RunDump.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Engine.h"
#include "game/GameManagerStatics.h"
#include "game/GameScreens.h"
#include "game/RunState.h"
#include "game/ScoreManager.h"
#include "runner/CameraController.h"
#include "runner/EndPanel.h"
#include "runner/FieldObjects.h"
#include "runner/GamePanel.h"
#include "runner/GroundManager.h"
#include "runner/PayoutCoinBurst.h"
#include "runner/Pickups.h"
#include "runner/PlayerController.h"
#include "runner/RunRunners.h"
#include "runner/RunnerLook.h"
#include "runner/TrapController.h"
#include "ui/Label.h"

namespace mr {

namespace {

// Steps ahead of the lead's step in progress that `lead.ahead` covers.
constexpr int LOOK_AHEAD = 8;

nlohmann::json Cell(int x, int z) {
    return nlohmann::json::array({x, z});
}

nlohmann::json Cell(const Vec3& p) {
    return Cell(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z)));
}

// What is seen on cell (x, z): the ground ("tile", "hole", "trap", "off" the band, or "unbuilt"
// beyond the rows built so far), what stands there ("obstacle", "wall") and what waits there to
// be picked up ("helper", "coin", "gem", "chip", "fill").
struct Seen {
    const char* ground = "tile";
    const char* stands = nullptr;
    const char* pickup = nullptr;
};

// A 0xRRGGBB colour as "#rrggbb".
std::string Colour(uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", rgb & 0xFFFFFFu);
    return text;
}

const char* PickupName(const Node& n) {
    if (const auto* h = As<const HelpController>(&n)) return h->collected ? nullptr : "helper";
    if (const auto* g = As<const GoldController>(&n)) {
        if (g->collected) return nullptr;
        return g->isGem ? "gem" : g->isEnergy ? "chip" : "coin";
    }
    if (const auto* p = As<const FieldPickup>(&n)) return p->kind == TileThing::FillItem ? "fill" : nullptr;
    return nullptr;
}

Seen Look(const GroundManager& ground, int x, int z) {
    Seen s;
    if (GroundManager::IsVectorOutGround({static_cast<float>(x), 0, static_cast<float>(z)})) {
        s.ground = "off";
        return s;
    }
    int place = 0;
    const FieldRow* line = ground.LineAt(x, z, &place);
    if (!line) {
        s.ground = "unbuilt";
        return s;
    }
    const GroundTile* tile = line->tiles[static_cast<size_t>(place)];
    s.ground = tile && !tile->IsDestroying() ? (tile->ActiveSelf() ? "tile" : "hole") : "hole";
    for (const auto& child : line->Children()) {
        const Node& n = *child;
        if (n.IsDestroying() || As<const GroundTile>(&n)) continue;
        const Vec3 p = n.WorldPosition();
        if (std::lround(p.x) != x || std::lround(p.z) != z) continue;
        if (As<const TrapController>(&n)) {
            s.ground = "trap";
        } else if (const auto* o = As<const FieldObstacle>(&n)) {
            if (!o->knocked) s.stands = o->wall ? "wall" : "obstacle";
        } else if (const char* name = PickupName(n)) {
            s.pickup = name;
        }
    }
    return s;
}

}  // namespace

void DumpRun(GameContext& ctx, nlohmann::json& out) {
    const RunState* state = ctx.runState;
    if (!state || !state->mPlayerController || state->gameState == GameState::Prepare) return;
    nlohmann::json runners = nlohmann::json::array();
    auto add = [&runners](IRunner* r, const char* side) {
        if (!r) return;
        const Vec3 p = r->WorldPosition();
        nlohmann::json j = {{"side", side},
                            {"x", std::lround(p.x)},
                            {"z", std::lround(p.z)},
                            {"alive", !r->isDie},
                            {"marked", r->playerMark != nullptr}};
        if (const auto* pc = As<const PlayerController>(r)) {
            j["kind"] = AnimationTypeName(pc->animationType);
            j["turns"] = pc->turns;
            if (pc->isDie) j["death"] = DeathCauseName(pc->deathCause);
            // The Battle rival of the player's own character wears its tint.
            if (pc->theChild.tint == RIVAL_TWIN_TINT) j["rivalTint"] = true;
        }
        runners.push_back(std::move(j));
    };
    add(state->mPlayerController, "player");
    add(state->otherPlayerController, "rival");
    out["runners"] = std::move(runners);
    // Why the run ended, as the end card says it (null while it goes on).
    if (state->endCause.kind != RunEndCause::Kind::None || state->gameState == GameState::GameOver) {
        const RunEndCause& c = state->endCause;
        nlohmann::json j = {{"cause", RunEndKindName(c.kind)}, {"side", c.rival ? "rival" : "player"}};
        if (c.kind == RunEndCause::Kind::Trap) j["trap"] = TrapTypeName(static_cast<TrapType>(c.trap));
        if (c.kind == RunEndCause::Kind::Finish) j["followers"] = c.followers;
        out["endCause"] = std::move(j);
    } else {
        out["endCause"] = nullptr;
    }

    // Where a runner's body is drawn, in the screen's logical pixels.
    const CameraController* camera = CameraController::Find(ctx.engine);
    auto screen = [camera](const IRunner& r) {
        if (!camera) return nlohmann::json();
        float sx = 0, sy = 0;
        camera->View().Project(r.WorldPosition(), sx, sy);
        return nlohmann::json::array({std::lround(sx), std::lround(sy)});
    };
    // Each side's followers in chain order, the first right behind its lead.
    nlohmann::json chain = nlohmann::json::array();
    auto link = [&](IRunner* f, const char* side) {
        if (!f) return;
        nlohmann::json j = {{"side", side}, {"at", Cell(f->WorldPosition())}, {"alive", !f->isDie}};
        if (const auto* pc = As<const PlayerController>(f)) {
            j["character"] = pc->characterId;
            j["body"] = Colour(pc->look.body);
        }
        j["screen"] = screen(*f);
        chain.push_back(std::move(j));
    };
    for (IRunner* f : state->followers) link(f, "player");
    for (IRunner* f : state->otherfollowers) link(f, "rival");
    out["chain"] = std::move(chain);
    const auto* ground = As<const GroundManager>(ctx.Screens().ground);
    if (ground) {
        out["rows"] = ground->LiveContainers();
        out["finish"] =
            ground->HasFinishLine() ? nlohmann::json(ground->FinishPositionNumber()) : nlohmann::json();
    }
    out["followers"] = {{"player", state->followers.size()}, {"rival", state->otherfollowers.size()}};
    out["helpers"] = ctx.process.Get<GameManagerStatics>().HelperCount;
    out["aiScore"] = ctx.Score().AIScore();
    out["levelSuccess"] = state->levelSuccess;
    // The helper count as the HUD shows it (null while it is not shown).
    if (const auto* hud = As<const GamePanel>(ctx.Screens().gamePanel)) {
        const ui::WidgetView helpers = hud->Shown().helperLabel;
        out["hudHelpers"] =
            hud->IsShown() && helpers.visible ? nlohmann::json(helpers.text) : nlohmann::json();
    }

    // The end card's wallet and the coins flying into it, whether its share button is up, and the
    // coins it pays (with the coin skill's bonus) as a number and as the card writes them.
    if (const auto* end = As<const EndPanel>(ctx.Screens().endPanel); end && end->IsShown()) {
        const EndPanel::View card = end->Shown();
        out["endCard"] = {{"wallet", card.walletLabel.text},
                          {"coinsFlying", card.coinsInFlight},
                          {"share", card.shareUI.visible},
                          {"reward", end->rewardCoin},
                          {"rewardText", card.coinLabel.text}};
    }

    // The player's lead runner as a player watching the screen knows it: the tile it stands on or
    // is rolling onto, which way its next step goes (what a tap would change), and what lies on
    // the tiles it can still reach within a few steps.
    const auto* lead = PlayerRunner(*state);
    if (!lead || !ground) return;
    const Vec3 to = lead->Moving() ? lead->StepTarget() : lead->WorldPosition();
    const Vec3 next = lead->NextMove();
    nlohmann::json ahead = nlohmann::json::array();
    const int tx = static_cast<int>(std::lround(to.x)), tz = static_cast<int>(std::lround(to.z));
    for (int n = 1; n <= LOOK_AHEAD; ++n)
        for (int a = 0; a <= n; ++a) {
            const Seen s = Look(*ground, tx + a, tz + n - a);
            nlohmann::json c = {{"x", tx + a}, {"z", tz + n - a}, {"ground", s.ground}};
            if (s.stands) c["stands"] = s.stands;
            if (s.pickup) c["pickup"] = s.pickup;
            ahead.push_back(std::move(c));
        }
    out["lead"] = {{"at", Cell(lead->WorldPosition())},
                   {"screen", screen(*lead)},
                   {"character", lead->characterId},
                   {"body", Colour(lead->look.body)},
                   {"to", Cell(to)},
                   {"moving", lead->Moving()},
                   {"progress", lead->StepProgress()},
                   {"stepTime", lead->StepDuration()},
                   {"next", next.x > 0.5f ? "x" : "z"},
                   {"steered", !lead->touchDisable && !lead->isDie},
                   {"invincible", lead->isInInvincibleMode},
                   // The energy its chips have filled, and the power (invincibility) time the run
                   // counts down from with the seconds left of it.
                   {"energy", lead->theNumGetEnergyInBattle},
                   {"power", {{"time", ground->invincibleTime}, {"left", lead->theTimeToCount}}},
                   {"ahead", std::move(ahead)}};
}

}  // namespace mr
