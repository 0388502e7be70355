#include "runner/RunDump.h"

#include <cmath>

#include "game/GameManager.h"
#include "game/ScoreManager.h"
#include "runner/EndPanel.h"
#include "runner/GroundManager.h"
#include "runner/PayoutCoinBurst.h"
#include "runner/PlayerController.h"
#include "ui/Label.h"

namespace mr {

void DumpRun(GameContext& ctx, nlohmann::json& out) {
    GameManager* gm = ctx.gameManager;
    if (!gm || !gm->mPlayerController || gm->GetGameState() == GameState::Prepare) return;
    nlohmann::json runners = nlohmann::json::array();
    auto add = [&runners](IRunner* r, const char* side) {
        if (!r) return;
        const Vec3 p = r->WorldPosition();
        nlohmann::json j = {{"side", side},
                            {"x", std::lround(p.x)},
                            {"z", std::lround(p.z)},
                            {"alive", !r->isDie},
                            {"marked", r->playerMark != nullptr}};
        if (const auto* pc = dynamic_cast<const PlayerController*>(r)) {
            j["kind"] = AnimationTypeName(pc->animationType);
            j["turns"] = pc->turns;
            if (pc->isDie) j["death"] = DeathCauseName(pc->deathCause);
        }
        runners.push_back(std::move(j));
    };
    add(gm->mPlayerController, "player");
    add(gm->otherPlayerController, "rival");
    out["runners"] = std::move(runners);
    if (const auto* ground = dynamic_cast<const GroundManager*>(gm->ground))
        out["rows"] = ground->LiveContainers();
    out["followers"] = {{"player", gm->followers.size()}, {"rival", gm->otherfollowers.size()}};
    out["helpers"] = gm->HelperCount();
    out["aiScore"] = ctx.Score().AIScore();
    // The end card's wallet and the coins flying into it, and whether its share button is up.
    if (const auto* end = dynamic_cast<const EndPanel*>(gm->endPanel); end && end->IsShown())
        out["endCard"] = {{"wallet", end->walletLabel->Text()},
                          {"coinsFlying", end->bigCoinParticle->InFlight()},
                          {"share", end->shareUI->Visible()}};
}

}  // namespace mr
