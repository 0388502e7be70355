#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../data/TestContext.h"
#include "data/MergeDataManager.h"
#include "game/SoundManager.h"
#include "merge/GiftBox.h"
#include "merge/MergeBoardScene.h"
#include "merge/MergeHooks.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/MergePlane.h"
#include "merge/MergeStatics.h"
#include "merge/ParkingPlace.h"
#include "merge/board/BoardBoosts.h"
#include "merge/board/BoardDrops.h"
#include "merge/board/BoardIncome.h"
#include "services/SDKManager.h"
#include "ui/UiRoot.h"

namespace mr::testing {

// Dialogs that only record what the board asked of them.
struct RecordingDialogs : MergeDialogs {
    bool open = false;
    std::vector<int> newPlaneTips, newLevelTips, themes;
    std::vector<double> offline;
    std::vector<GiftBox*> airDrops;
    bool IsAnyBoardDialogOpen() const override { return open; }
    void ShowMergeNewPlaneTip(int level) override { newPlaneTips.push_back(level); }
    void ShowNewLevelTip(int level) override { newLevelTips.push_back(level); }
    void ShowNewThemePanel(int theme) override { themes.push_back(theme); }
    void ShowOfflinePanel(double minutes) override { offline.push_back(minutes); }
    void ShowAdsAirDropTipPanel(GiftBox* box) override { airDrops.push_back(box); }
};

// A scene holding only the merge board: economy store, the sound service and the ad and analytics
// facade it talks to, UI root, merge screen and merge manager, with the real pointer routing.
// Build() starts it the way a scene load does.
struct BoardFixture : ::testing::Test {
    TestContext t;
    MergeManager* mm = nullptr;
    MergePanel* panel = nullptr;
    RecordingDialogs dialogs;

    ~BoardFixture() override { t.engine.ClearScene(); }

    MergeDataManager& D() { return t.mergeData; }
    MergeStatics& Statics() { return t.process.Get<MergeStatics>(); }

    // Stores a board text (and optionally a number of places), then builds and starts the board.
    void Build(const std::string& boardJson = "", int places = 0, bool withDialogs = true) {
        if (!boardJson.empty()) t.prefs->SetString(BoardUnits::KEY_LIST_PLANES, boardJson);
        if (places > 0) D().SetNumOfPlaces(places);
        t.prefs->Flush();
        t.engine.Root().Add<SoundManager>(*t.ctx);
        t.engine.Root().Add<SDKManager>(*t.ctx);
        const MergeBoard board = BuildMergeBoard(*t.ctx);
        mm = &board.manager;
        panel = &board.screen;
        if (withDialogs) panel->dialogs = &dialogs;
        t.Run(1.0 / 60);
    }
    // Tears the scene down and builds it again on the same store and process state.
    void Reload() {
        t.engine.ClearScene();
        t.ctx->scene.onApplicationPause.Clear();
        t.ctx->scene.onApplicationQuit.Clear();
        t.ctx->scene.onDraw.Clear();
        mm = nullptr;
        panel = nullptr;
        Build();
    }

    ParkingPlace* Place(int i) { return panel->GetPlace(i); }
    MergePlane* Unit(int i) { return Place(i) ? Place(i)->GetPlane() : nullptr; }
    int LevelAt(int i) {
        MergePlane* u = Unit(i);
        return u ? u->level : 0;
    }
    // Board text as the game would save it now.
    std::string BoardNow() { return BoardToJson(mm->Units().CurrentBoard()); }

    void Pointer(PointerEvent::Type type, ui::Vec2 p) {
        if (t.ctx->scene.onPointer) t.ctx->scene.onPointer({type, p.x, p.y});
        t.Run(1.0 / 60);
    }
    // Drags the unit of place `from` so that it ends at screen point `to`, then lets go.
    void DragTo(int from, ui::Vec2 to) {
        const ui::Vec2 a = Unit(from)->ScreenPosition();
        Pointer(PointerEvent::Type::Down, a);
        Pointer(PointerEvent::Type::Move, {a.x, a.y - 24});
        Pointer(PointerEvent::Type::Move, {to.x, to.y - 24});
        Pointer(PointerEvent::Type::Up, {to.x, to.y - 24});
    }
    void Drag(int from, int to) { DragTo(from, Place(to)->ScreenPosition()); }
    void Tap(ui::Vec2 p) {
        Pointer(PointerEvent::Type::Down, p);
        Pointer(PointerEvent::Type::Up, p);
    }
    // Time passes on the device as it does on a phone: on its clock and on the monotonic clock.
    void LeaveFor(double seconds) {
        t.ctx->scene.onApplicationPause.Invoke(true);
        t.device.clock.AdvanceMs(static_cast<int64_t>(seconds * 1000));
        t.device.monotonicSeconds += seconds;
        t.ctx->scene.onApplicationPause.Invoke(false);
    }
};

}  // namespace mr::testing
