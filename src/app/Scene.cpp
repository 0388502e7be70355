#include "app/GameApp.h"
#include "game/CoinManager.h"
#include "game/ScoreManager.h"
#include "game/SoundManager.h"

namespace mr {

void BuildGameScene(GameContext& ctx) {
    Node& root = ctx.engine.Root();
    root.Add<SoundManager>(ctx);
    root.Add<ScoreManager>(ctx);
    root.Add<CoinManager>(ctx);
}

void DumpGameScene(GameContext& ctx, nlohmann::json& out) {
    if (MergeDataManager* md = ctx.mergeData) {
        out["coins"] = md->PlayerCoin();
        out["gems"] = md->PlayerGem();
        out["exp"] = md->PlayerEXP();
        out["playerLevel"] = md->PlayerLevel();
        out["unlockLevel"] = md->UnlockPlaneLevel();
        out["numPlaces"] = md->NumOfPlaces();
        const int buyLevel = md->GetTheCurrentBuyPlaneLevel();
        out["buyLevel"] = buyLevel;
        out["buyPrice"] = md->GetPriceCoin(buyLevel - 1);
    }
    if (LevelDataManager* ld = ctx.levelData) out["gameLevel"] = ld->GameLevel();
    if (ScoreManager* sm = ctx.scoreManager) out["score"] = sm->Score();
}

}  // namespace mr
