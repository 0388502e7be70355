#include "merge/MergeBoardScene.h"

#include <memory>

#include "game/GameContext.h"
#include "game/ScreenHost.h"
#include "merge/FlyBox.h"
#include "merge/GiftBox.h"
#include "merge/MergeHooks.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/MergePlane.h"
#include "merge/ParkingPlace.h"
#include "merge/board/BoardIncome.h"
#include "merge/screen/BoardJuice.h"
#include "ui/UiRoot.h"

namespace mr {

namespace {

// The merge screen seen through the board's interface.
class PanelBoardScreen final : public MergeBoardScreen {
  public:
    void* CastTo(CastKey key) override { return CastStep<MergeBoardScreen>(this, key); }

    explicit PanelBoardScreen(MergePanel& panel) : panel_(panel) {}

    MergePanel& Panel() const { return panel_; }

    const std::vector<ParkingPlace*>& Places() const override { return panel_.places; }
    ParkingPlace* GetPlace(int index) const override { return panel_.GetPlace(index); }
    ParkingPlace* GetNearestPlace(ui::Vec2 boardPoint) const override {
        return panel_.GetNearestPlace(boardPoint);
    }
    bool NearRecycleSpot(const Vec3& boardPoint) const override { return panel_.NearRecycleSpot(boardPoint); }
    void SpawnPlaces() override { panel_.SpawnPlaces(); }
    FlyBox& AirDrop() const override { return *panel_.flyBox; }
    bool IsBoardShown() const override { return panel_.IsShown(); }
    MergeDialogs* Dialogs() const override { return panel_.dialogs; }

  private:
    MergePanel& panel_;
};

}  // namespace

MergeBoard BuildMergeBoard(GameContext& ctx) {
    Node& root = ctx.engine.Root();
    // The game scene has its UI root and game manager already; a scene holding only the board
    // (the board's own tests) has neither, and the board runs without the game manager.
    Node* uiParent = ctx.ui ? static_cast<Node*>(ctx.ui) : root.Add<ui::UiRoot>(ctx);
    auto* panel = uiParent->Add<MergePanel>(ctx);
    if (ctx.screenHost) ctx.screenHost->Register(&ScreenSlots::mergePanel, panel);
    auto* manager = root.Add<MergeManager>(ctx, std::make_unique<PanelBoardScreen>(*panel));
    panel->flyBox->SetBoard(manager->Context());
    return {*manager, *panel};
}

MergePanel* MergeScreenOf(GameContext& ctx) {
    // Null only for a board built on some other screen (a test's own).
    const auto* screen = As<const PanelBoardScreen>(&ctx.Merge().Context().Screen());
    return screen ? &screen->Panel() : nullptr;
}

void DumpMergeBoard(GameContext& ctx, nlohmann::json& out) {
    MergeManager& mm = ctx.Merge();
    nlohmann::json places = nlohmann::json::array();
    for (ParkingPlace* p : mm.Context().Places()) {
        if (MergePlane* plane = p->GetPlane())
            places.push_back({{"unit", plane->level}});
        else if (GiftBox* box = p->GetBox())
            places.push_back({{"box", static_cast<int>(box->giftBoxType)}, {"level", box->planeIndex}});
        else
            places.push_back(nullptr);
    }
    out["places"] = std::move(places);
    out["income"] = mm.Income().GetCurrentRewardBySecond();
    // The reward effects on screen: coins and gems in flight (logical screen points), how many
    // have landed and where the last one did, the figures floating up and the shakes so far.
    if (const auto* juice = As<const BoardJuice>(ctx.engine.FindByName("boardJuice"))) {
        nlohmann::json flying = nlohmann::json::array();
        for (const BoardJuice::Flying& f : juice->InFlight())
            flying.push_back(
                {{"gem", f.currency == BoardJuice::Currency::Gem}, {"x", f.at.x}, {"y", f.at.y}});
        const ui::Vec2 last = juice->LastLanding();
        out["juice"] = {{"flying", std::move(flying)},
                        {"landed", juice->Landed()},
                        {"lastLanding", {{"x", last.x}, {"y", last.y}}},
                        {"floating", juice->Floating()},
                        {"shakes", juice->Shakes()}};
    }
}

}  // namespace mr
