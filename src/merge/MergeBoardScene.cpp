#include "merge/MergeBoardScene.h"

#include "game/GameContext.h"
#include "game/GameManager.h"
#include "merge/GiftBox.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/MergePlane.h"
#include "merge/ParkingPlace.h"
#include "ui/UiRoot.h"

namespace mr {

MergeManager* BuildMergeBoard(GameContext& ctx) {
    Node& root = ctx.engine.Root();
    Node* uiParent = ctx.ui ? static_cast<Node*>(ctx.ui) : root.Add<ui::UiRoot>(ctx);
    auto* panel = uiParent->Add<MergePanel>(ctx);
    if (ctx.gameManager) ctx.gameManager->mergePanel = panel;
    return root.Add<MergeManager>(ctx, panel);
}

void DumpMergeBoard(GameContext& ctx, nlohmann::json& out) {
    MergeManager* mm = ctx.mergeManager;
    if (!mm || !mm->mergePanel) return;
    nlohmann::json places = nlohmann::json::array();
    for (ParkingPlace* p : mm->mergePanel->places) {
        if (MergePlane* plane = p->GetPlane())
            places.push_back({{"unit", plane->level}});
        else if (GiftBox* box = p->GetBox())
            places.push_back({{"box", static_cast<int>(box->giftBoxType)}, {"level", box->planeIndex}});
        else
            places.push_back(nullptr);
    }
    out["places"] = std::move(places);
    out["income"] = mm->GetCurrentRewardBySecond();
}

}  // namespace mr
