#include "app/Driver.h"
#include "game/RunState.h"
#include "merge/MergeBoardScene.h"
#include "merge/MergePanel.h"
#include "merge/MergePlane.h"
#include "merge/ParkingPlace.h"
#include "services/SimulatedAdStatics.h"
#include "ui/UiRoot.h"

namespace mr {

namespace {

// Drags whatever stands under `from` to `to` with real pointer events: press, a first move past
// the drag threshold (the board ignores a drag's first movement), the way to the target, release.
void DragOnBoard(Driver& d, ui::Vec2 from, ui::Vec2 to) {
    constexpr float LIFT = 24;
    // The app hands its whole queue to the scene in a single input phase, so each event gets a
    // frame of its own; pushed together, press, moves and release would all land in one frame.
    auto send = [&d](PointerEvent::Type t, ui::Vec2 p) {
        d.App().PushPointer({t, p.x, p.y});
        d.Wait(Driver::FRAME);
    };
    send(PointerEvent::Type::Down, from);
    send(PointerEvent::Type::Move, {from.x, from.y - LIFT});
    // The lift from the first move is kept to the end, so the distance between the two moves is
    // the full way from start to target. From (100, 500) to (300, 700) the events are press (100,
    // 500), move (100, 476), move (300, 676) and release (300, 676).
    send(PointerEvent::Type::Move, {to.x, to.y - LIFT});
    send(PointerEvent::Type::Up, {to.x, to.y - LIFT});
}

// Why `arg` names no place of the board: how many places there are.
std::string PlaceRange(const MergePanel& panel, const std::string& arg) {
    const int n = static_cast<int>(panel.places.size());
    return "no place " + arg + " (the board has " + std::to_string(n) + " places, 0 to " +
           std::to_string(n - 1) + ")";
}

// The unit on board place `arg`, or an error.
MergePlane* BoardUnit(Driver& d, const std::string& arg, std::string& err) {
    // The checks run in this order because each later one uses what the earlier one proved. A unit
    // that comes back also means the board screen exists and is shown, which the drag and recycle
    // handlers rely on when they use the screen without a test.
    MergePanel* screen = MergeScreenOf(d.App().Context());
    int index = 0;
    if (!ParseIntArg(arg, index)) {
        err = "a place index is a whole number";
        return nullptr;
    }
    if (!screen || !screen->Visible()) {
        err = "the board is not shown";
        return nullptr;
    }
    ParkingPlace* place = screen->GetPlace(index);
    if (!place) {
        err = PlaceRange(*screen, arg);
        return nullptr;
    }
    MergePlane* unit = place->GetPlane();
    if (!unit || !unit->Visible()) {
        err = "place " + arg + " is empty";
        return nullptr;
    }
    return unit;
}

}  // namespace

void AddGameCommands(Driver& driver) {
    // Press and release on the centre of a button (by handler) or widget (by name), as a finger would.
    driver.AddCommand("tap",
                      [&driver](const std::vector<std::string>& a, const std::string&, std::string& err) {
                          if (a.size() != 1) {
                              err = "tap takes one button handler or widget name";
                              return false;
                          }
                          ui::UiRoot* uiRoot = driver.App().Context().ui;
                          const auto target = uiRoot ? uiRoot->TapTarget(a[0]) : std::nullopt;
                          if (!target) {
                              err = "cannot tap " + a[0] + ": " +
                                    (uiRoot ? uiRoot->TapProblem(a[0]) : std::string("no UI in this scene"));
                              return false;
                          }
                          const ui::Vec2 at = target->Center();
                          driver.App().PushPointer({PointerEvent::Type::Down, at.x, at.y});
                          driver.Wait(Driver::FRAME);
                          driver.App().PushPointer({PointerEvent::Type::Up, at.x, at.y});
                          driver.Wait(Driver::FRAME);
                          return true;
                      });
    // One finger tap on the run's field, where no widget would take it: the runner turns.
    driver.AddCommand("touch", [&driver](const std::vector<std::string>& a, const std::string&,
                                         std::string& err) {
        if (!a.empty()) {
            err = "touch takes no arguments";
            return false;
        }
        GameContext& ctx = driver.App().Context();
        if (!ctx.runState || ctx.runState->gameState != GameState::Playing) {
            err = "cannot touch: no run is playing";
            return false;
        }
        // The lower field first (below the runner, clear of the HUD), then the sides.
        const ui::Vec2 spots[] = {{360, 1120}, {120, 1000}, {600, 1000}, {360, 640}, {120, 500}, {600, 500}};
        for (const ui::Vec2& at : spots) {
            if (ctx.ui && ctx.ui->HitTarget(at)) continue;
            driver.App().PushPointer({PointerEvent::Type::Down, at.x, at.y});
            driver.Wait(Driver::FRAME);
            driver.App().PushPointer({PointerEvent::Type::Up, at.x, at.y});
            driver.Wait(Driver::FRAME);
            return true;
        }
        err = "cannot touch: the screen over the field takes every press";
        return false;
    });
    // How the next rewarded videos end: what the sponsor break's simulated viewer does (watches it
    // to the end, closes it early) or that there is none; the simulated networks follow it too.
    driver.AddCommand(
        "ad", [&driver](const std::vector<std::string>& a, const std::string&, std::string& err) {
            using Outcome = SimulatedAdStatics::Outcome;
            const std::string word = a.size() == 1 ? a[0] : "";
            if (word != "success" && word != "fail" && word != "none") {
                err = "ad takes success, fail or none";
                return false;
            }
            driver.App().Context().process.Get<SimulatedAdStatics>().next =
                word == "success" ? Outcome::Success : (word == "fail" ? Outcome::Fail : Outcome::None);
            return true;
        });
    driver.AddCommand(
        "drag", [&driver](const std::vector<std::string>& a, const std::string&, std::string& err) {
            if (a.size() != 2) {
                err = "drag takes two place indexes";
                return false;
            }
            MergePlane* unit = BoardUnit(driver, a[0], err);
            if (!unit) return false;
            int to = 0;
            ParkingPlace* target =
                ParseIntArg(a[1], to) ? MergeScreenOf(driver.App().Context())->GetPlace(to) : nullptr;
            if (!target) {
                err = PlaceRange(*MergeScreenOf(driver.App().Context()), a[1]);
                return false;
            }
            DragOnBoard(driver, unit->ScreenPosition(), target->ScreenPosition());
            return true;
        });
    driver.AddCommand(
        "recycle", [&driver](const std::vector<std::string>& a, const std::string&, std::string& err) {
            if (a.size() != 1) {
                err = "recycle takes one place index";
                return false;
            }
            MergePlane* unit = BoardUnit(driver, a[0], err);
            if (!unit) return false;
            DragOnBoard(driver, unit->ScreenPosition(),
                        MergeScreenOf(driver.App().Context())->Shown().recycleObj.screenPosition);
            return true;
        });
}

}  // namespace mr
