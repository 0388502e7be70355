// A player's whole session, headless: from an empty save, following the tutorial hands, buying and
// merging, opening boxes and boosts, playing every mode with a bot that steers by what the screen
// shows, taking and refusing videos, opening every screen, switching the language, leaving for the
// background and reloading, for a simulated hour with every timer on its own schedule. After every
// frame the watcher checks what must hold in any state of the game; a failure prints the seed, the
// last actions and the dump, so the same session can be played again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/SaveKeys.h"
#include "engine/Random.h"
#include "game/GameManager.h"
#include "game/ScoreManager.h"
#include "gfx/Canvas.h"
#include "merge/MergeBoardScene.h"
#include "merge/MergePanel.h"
#include "merge/ParkingPlace.h"
#include "runner/PlayerController.h"
#include "screens/TutorialManager.h"
#include "ui/Button.h"
#include "ui/Panel.h"
#include "ui/UiRoot.h"

#include "runner/RunRunners.h"
#include "support/GameSession.h"

namespace mr {
namespace {

using nlohmann::json;

// ------------------------------------------------------------------------------------------------
// What the screen shows, checked widget by widget.

// Whether `a` lies inside `b` (or is `b`).
bool Within(const Node* a, const Node* b) {
    for (const Node* n = a; n; n = n->Parent())
        if (n == b) return true;
    return false;
}

// Whether a widget belongs to a tutorial's hand or hint.
bool PartOfTutorial(const Node* w) {
    for (const Node* n = w; n; n = n->Parent())
        if (n->name.rfind("Tutorial", 0) == 0) return true;
    return false;
}

// The share of `inner` that `outer` covers.
float Covered(const ui::Rect& inner, const ui::Rect& outer) {
    const float w = std::min(inner.x + inner.w, outer.x + outer.w) - std::max(inner.x, outer.x);
    const float h = std::min(inner.y + inner.h, outer.y + outer.h) - std::max(inner.y, outer.y);
    if (w <= 0 || h <= 0 || inner.w <= 0 || inner.h <= 0) return 0;
    return w * h / (inner.w * inner.h);
}

struct ScreenCheck {
    std::string top;            // the open dialog or screen drawn on top
    bool topHasButton = false;  // it offers an enabled button that is seen and takes the tap
    std::string hidden;         // a button that takes taps while something else is drawn over it
    std::vector<std::string> reachable;
};

// What a player sees of the buttons: a button a tap reaches must be what is drawn there, not under
// a picture drawn over it; and the screen on top must offer one of them.
ScreenCheck LookAtScreen(const ui::UiRoot& ui, const ScreenArea& area) {
    ScreenCheck out;
    const auto dialogs = ui.OpenDialogs();
    if (!dialogs.empty()) out.top = dialogs.back();
    const ui::Panel* topPanel = nullptr;
    for (ui::Panel* p : ui.Stack())
        if (p->name == out.top && p->Visible()) topPanel = p;
    const std::vector<ui::Widget*> order = ui.DrawOrder();
    const ui::Rect column{0, area.top, ScreenArea::DESIGN_W, area.bottom - area.top};
    // What a widget paints, found by letting it draw on a canvas of the test's own: the box of its
    // strokes on screen, if it is at least half opaque.
    static gfx::Canvas scratch;
    auto paintsOver = [&](ui::Widget* w, const ui::Rect& box) {
        const float a = w->EffectiveAlpha();
        if (const auto* p = As<const ui::Panel>(w);
            p && p->dim && a * static_cast<float>(p->dimAlpha) / 255 >= 0.5f)
            return true;
        if (a < 0.5f) return false;
        scratch.BeginFrame();
        const gfx::Canvas::Mark mark = scratch.Here();
        w->Draw(scratch);
        float d[4];
        if (!scratch.DrawnBox(mark, d)) return false;
        const ui::Affine m = w->WorldMatrix();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const ui::Vec2 corner : {ui::Vec2{d[0], d[1]}, {d[2], d[1]}, {d[0], d[3]}, {d[2], d[3]}}) {
            const ui::Vec2 q = m.Apply(corner);
            x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
        }
        return Covered(box, {x0, y0, x1 - x0, y1 - y0}) >= 0.75f;
    };
    for (size_t i = 0; i < order.size(); ++i) {
        auto* b = As<ui::Button>(order[i]);
        if (!b || b->handler.empty() || !b->interactable || b->EffectiveAlpha() <= 0.01f) continue;
        const ui::Vec2 centre = b->WorldMatrix().Apply({b->size.x / 2, b->size.y / 2});
        if (!column.Contains(centre) || ui.HitTarget(centre) != b) continue;
        const ui::Rect box = b->ScreenRect();
        const ui::Widget* over = nullptr;
        for (size_t j = i + 1; j < order.size() && !over; ++j) {
            ui::Widget* w = order[j];
            if (Within(w, b) || Within(b, w)) continue;
            // A tutorial's hand or hint points at its button, darkening the screen around it
            // through a hole over that button: drawn over it on purpose.
            if (PartOfTutorial(w)) continue;
            const auto* p = As<const ui::Panel>(w);
            if (!(p && p->dim) && !w->ScreenRect().Contains(centre)) continue;
            if (paintsOver(w, box)) over = w;
        }
        if (over) {
            if (out.hidden.empty()) {
                std::string path;
                for (const Node* n = over; n && As<const ui::Widget>(n); n = n->Parent())
                    path = n->name + (path.empty() ? "" : "/" + path);
                out.hidden = b->handler + " (under '" + path + "')";
            }
            continue;
        }
        out.reachable.push_back(b->handler);
        if (topPanel && Within(b, topPanel)) out.topHasButton = true;
    }
    return out;
}

// Stored values the game keeps within bounds, whatever the player did.
struct StoredBound {
    const char* key;
    int64_t lo, hi;
};
constexpr StoredBound STORED_BOUNDS[] = {
    {"QIM_PLAYER_COIN", 0, INT64_MAX},
    {"QIM_PLAYER_GEM", 0, INT32_MAX},
    {"QIM_PLAYER_EXP", 0, INT64_MAX},
    {"QIM_PLAYER_LEVEL", 1, INT32_MAX},
    {"QIM_NUMPLACE", 4, 12},
    {"QIM_UNLOCK_PLANE_LEVEL", 1, 35},
    {"QIM_GAME_LEVEL", 1, INT32_MAX},
    {"QIM_SKILL_POINT", 0, INT32_MAX},
    {"QIM_SKILL_SPEED_LEVEL", 1, 50},
    {"QIM_SKILL_FILL_LEVEL", 1, 50},
    {"QIM_SKILL_COIN_LEVEL", 1, 50},
    {"ENDLESS_PLAY_NUM", 0, INT32_MAX},
    {"BATTLE_PLAY_NUM", 0, INT32_MAX},
    {"BATTLE_PLAY_LEVEL", 1, INT32_MAX},
    {"BATTLE_PLAY_LEVEL_STAR", 0, INT32_MAX},
    {"BATTLE_STAR_NUM", 0, INT32_MAX},
    {"HIGHSCORE", 0, INT32_MAX},
};

// Why the store holds something out of bounds, or empty.
std::string StoreProblem(const PrefMap& values) {
    for (const auto& [key, value] : values) {
        const auto kind = SaveKeyKind(key);
        if (!kind) return "the game stored a key it does not know: " + key;
        if (!SaveValueFits(*kind, value)) return key + " holds '" + value + "', which does not read";
    }
    for (const StoredBound& b : STORED_BOUNDS) {
        auto it = values.find(b.key);
        if (it == values.end()) continue;
        char* end = nullptr;
        const long long v = std::strtoll(it->second.c_str(), &end, 10);
        if (v < b.lo || v > b.hi)
            return std::string(b.key) + " = " + it->second + ", outside " + std::to_string(b.lo) + " … " +
                   std::to_string(b.hi);
    }
    return {};
}

// ------------------------------------------------------------------------------------------------
// Steering as a player does: by the dump's view of the lead runner.

using Cell = std::pair<int, int>;
Cell StepOf(Cell c, char way) {
    return way == 'x' ? Cell{c.first + 1, c.second} : Cell{c.first, c.second + 1};
}
char Other(char way) {
    return way == 'x' ? 'z' : 'x';
}

struct WayValue {
    int lived = 0;
    int middle = 0;
};
bool Better(const WayValue& a, const WayValue& b) {
    return a.lived != b.lived ? a.lived > b.lived : a.middle > b.middle;
}

struct SeenTile {
    std::string ground;
    bool stands = false;
};

WayValue ValueOf(const std::map<Cell, SeenTile>& view, Cell cell, char way, int depth) {
    auto seen = view.find(StepOf(cell, way));
    if (seen != view.end() && seen->second.stands) way = Other(way);
    const Cell to = StepOf(cell, way);
    const int middle = -std::abs(to.first - to.second - 5);
    auto there = view.find(to);
    if (there == view.end()) return {depth, middle};
    const std::string& g = there->second.ground;
    if (g == "off" || g == "hole" || g == "trap") return {0, -99};
    if (depth <= 1) return {1, middle};
    const WayValue a = ValueOf(view, to, way, depth - 1), b = ValueOf(view, to, Other(way), depth - 1);
    const WayValue& best = Better(a, b) ? a : b;
    return {best.lived + 1, best.middle};
}

// The way the lead's next step should go.
char ChooseWay(const json& lead, int depth) {
    std::map<Cell, SeenTile> view;
    for (const json& c : lead["ahead"])
        view[{c["x"].get<int>(), c["z"].get<int>()}] = {c.value("ground", std::string()),
                                                        c.contains("stands") && !c["stands"].is_null()};
    const Cell to{lead["to"][0].get<int>(), lead["to"][1].get<int>()};
    const char next = lead["next"].get<std::string>()[0];
    const WayValue keep = ValueOf(view, to, next, depth), turn = ValueOf(view, to, Other(next), depth);
    return Better(turn, keep) ? Other(next) : next;
}

// ------------------------------------------------------------------------------------------------
// The player and the watcher.

constexpr double FRAME = Driver::FRAME;
constexpr double FROZEN_LIMIT = 5;     // seconds time may stand still with nothing to leave it by
constexpr double NO_EXIT_LIMIT = 30;   // seconds a screen may stay on top with nothing that closes it
constexpr double STILL_LIMIT = 120;    // seconds nothing the player sees may stay the same
constexpr double RUN_LIMIT = 900;      // seconds of a run, from its start to the board again
constexpr long LOOK_EVERY = 3;         // frames between two looks at the whole screen
constexpr double HIDDEN_LIMIT = 3;     // seconds a button may take taps under another picture
constexpr double BREAK_PATIENCE = 12;  // a player taps a break's close button after this long

class PlayerSession {
  public:
    PlayerSession(uint64_t seed, const std::string& platformKind)
        : seed_(seed),
          kind_(platformKind),
          rng_(seed * 7919 + 13),
          game_({.seed = seed, .platformKind = platformKind, .warmup = 0, .tutorials = true}) {
        game_.driver->afterFrame = [this] { Watch(); };
    }

    // Plays until `seconds` of the session have passed or something failed.
    void Play(double seconds) {
        game_.Do("wait " + std::to_string(FRAME));
        while (now_ < seconds && failure_.empty()) Act();
        if (failure_.empty()) FinalChecks();
    }

    const std::string& Failure() const { return failure_; }
    std::string Report() const {
        std::ostringstream r;
        r << failure_ << "\n  seed " << seed_ << ", platform " << kind_ << ", at " << now_
          << " s of the session\n  replay: MR_SESSION_SEED=" << seed_ << " MR_SESSION_PLATFORM=" << kind_
          << " build/ci/tests/mergeroll_tests --gtest_filter='PlayerSession*Replay*'\n  last actions:\n";
        for (const std::string& a : actions_) r << "    " << a << "\n";
        r << "  dump: " << failureDump_ << "\n";
        return r.str();
    }
    std::map<std::string, int> runsByMode;
    std::set<std::string> screensSeen, tapped;
    int languageSwitches = 0, backgrounds = 0, reloads = 0, videosOk = 0, videosRefused = 0, merges = 0,
        buys = 0, breaksSeen = 0, boxTaps = 0;
    std::set<std::string> boostsSeen;

  private:
    GameContext& Ctx() { return game_.app->Context(); }

    void Note(const std::string& action) {
        std::ostringstream s;
        s.setf(std::ios::fixed);
        s.precision(2);
        s << "t=" << now_ << " " << action;
        actions_.push_back(s.str());
        if (actions_.size() > 20) actions_.pop_front();
    }
    void Fail(const std::string& why) {
        if (!failure_.empty()) return;
        failure_ = why;
        failureDump_ = game_.app->Dump().dump();
    }
    // One driver command, as a player's action.
    bool Run(const std::string& line) {
        Note(line);
        std::string error;
        if (game_.driver->Execute(line, error) != Driver::Result::Ok) {
            Fail("the driver refused '" + line + "': " + error);
            return false;
        }
        return true;
    }
    void Frames(int n) { Run("wait " + std::to_string(n * FRAME)); }
    // An action the game may refuse without fault (a unit that moved on before the finger got there).
    void Try(const std::string& line) {
        Note(line);
        std::string error;
        if (game_.driver->Execute(line, error) != Driver::Result::Ok) Note("  refused: " + error);
    }

    // ---- the watcher, after every frame

    void Watch() {
        now_ += FRAME;
        ++frames_;
        if (!failure_.empty()) return;
        GameContext& ctx = Ctx();
        ui::UiRoot& ui = ctx.Ui();
        // The whole screen is looked at twenty times a second, and at every frame where time stands
        // still or the open screens change; the limits below are seconds long.
        const size_t open = ui.Stack().size();
        const bool look = frames_ % LOOK_EVERY == 0 || ctx.engine.TimeScale() == 0 || open != lastOpen_;
        lastOpen_ = open;
        if (look) {
            const ScreenCheck seen = LookAtScreen(ui, ctx.Screen());
            // A picture fading out over the screen is a moment's passage; a button that stays
            // under something else while it takes taps is one the player cannot see.
            if (seen.hidden.empty() || seen.hidden != lastScreen_.hidden) hiddenSince_ = now_;
            lastScreen_ = seen;
        }
        const ScreenCheck& screen = lastScreen_;
        const double hiddenFor = screen.hidden.empty() ? 0 : now_ - hiddenSince_;
        if (hiddenFor > HIDDEN_LIMIT) {
            Fail("a button takes taps where something else is drawn over it: " + screen.hidden);
            return;
        }
        if (!screen.top.empty()) screensSeen.insert(screen.top);
        const GameState state = ctx.Game().GetGameState();
        const TutorialManager& tutorials = ctx.Tutorials();
        // What a player can do next without a button: the run's field takes taps while a run
        // plays, a tutorial hand says where to tap.
        const bool fieldTakesTaps = state == GameState::Playing && screen.top == "GamePanel";
        // A hand is the board's or the run's: under another screen it is not seen.
        const bool handShown =
            tutorials.IsShowTutorial() && (screen.top == "MergePanel" || screen.top == "GamePanel");
        const bool way = screen.topHasButton || fieldTakesTaps || handShown;
        const bool frozen = ctx.engine.TimeScale() == 0;
        frozenFor_ = frozen && !way ? frozenFor_ + FRAME : 0;
        if (frozenFor_ > FROZEN_LIMIT) {
            Fail("game time stands still and '" + screen.top +
                 "' on top offers no button that is seen and takes the tap");
            return;
        }
        // The run's end card and the reload take a few seconds with no button: that is the game
        // at work; a screen without a way out for longer is a trap.
        noExitFor_ = way || screen.top == "GamePanel" ? 0 : noExitFor_ + FRAME;
        if (noExitFor_ > NO_EXIT_LIMIT) {
            Fail("'" + screen.top + "' has been on top with nothing that closes it for " +
                 std::to_string(static_cast<int>(noExitFor_)) + " s");
            return;
        }
        // Something the player sees changes now and then: the screen on top, the coins, the score,
        // the lead's tile, the scene. A game where none of them moves for minutes is stuck.
        const auto* lead = PlayerRunner(ctx.Game().Run());
        const Vec3 at = lead ? (lead->Moving() ? lead->StepTarget() : lead->WorldPosition()) : Vec3{};
        std::ostringstream print;
        print << screen.top << '|' << GameStateName(state) << '|' << ctx.mergeData.PlayerCoin() << '|'
              << ctx.mergeData.PlayerGem() << '|' << ctx.Score().Score() << '|' << std::lround(at.x) << ','
              << std::lround(at.z) << '|' << game_.app->SceneLoads();
        if (print.str() != statePrint_) {
            statePrint_ = print.str();
            stateSince_ = now_;
        } else if (now_ - stateSince_ > STILL_LIMIT) {
            Fail("nothing the player sees has changed for " + std::to_string(static_cast<int>(STILL_LIMIT)) +
                 " s under '" + screen.top + "'");
            return;
        }
        // Every run ends: from its start back to the board.
        if (state == GameState::Playing && runStartedAt_ < 0) {
            runStartedAt_ = now_;
            ++runsByMode[GameModeName(ctx.Game().Run().currentGameMode)];
        }
        if (ctx.engine.Time().frameCount == 1 ||
            (state == GameState::Prepare && runStartedAt_ >= 0 && game_.app->SceneLoads() != runScene_)) {
            runStartedAt_ = -1;
        }
        if (runStartedAt_ < 0) runScene_ = game_.app->SceneLoads();
        if (runStartedAt_ >= 0 && now_ - runStartedAt_ > RUN_LIMIT) {
            Fail("a run has not ended after " + std::to_string(static_cast<int>(RUN_LIMIT)) + " s");
            return;
        }
        if (frames_ % 10 == 0)
            if (const std::string p = StoreProblem(ctx.prefs.Values()); !p.empty()) Fail("store: " + p);
    }

    // ---- the player

    json Look() { return game_.app->Dump(); }
    // What the screen shows now.
    ScreenCheck Seen() { return LookAtScreen(Ctx().Ui(), Ctx().Screen()); }

    static bool Listed(const json& list, const std::string& name) {
        for (const json& e : list)
            if (e == name) return true;
        return false;
    }

    void TapAt(float x, float y, const std::string& why) {
        Note("tap at " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)) +
             " (" + why + ")");
        const std::string at = std::to_string(x) + " " + std::to_string(y);
        std::string error;
        for (const char* cmd : {"press ", "release "})
            if (game_.driver->Execute(cmd + at, error) != Driver::Result::Ok) Fail(error);
    }

    // A video's end, as the player chooses it.
    void ChooseVideo() {
        const int pick = rng_.Below(10);
        if (pick < 6) {
            Run("ad success");
            ++videosOk;
        } else if (pick < 9) {
            Run("ad fail");
            ++videosRefused;
        } else {
            Run("ad none");
            ++videosRefused;
        }
    }

    void Tap(const std::string& handler) {
        const bool video = handler.find("Ads") != std::string::npos || handler == "BtnRevive" ||
                           handler == "ButtonGachaByAds";
        if (video) ChooseVideo();
        if (handler == "ButtonLanguage") ++languageSwitches;
        tapped.insert(lastScreen_.top + "/" + handler);
        Run("tap " + handler);
    }

    // Two equal units on the board, as place indexes.
    static std::optional<std::pair<int, int>> EqualPair(const json& d) {
        std::map<int, int> seen;
        const json& places = d["places"];
        for (int i = 0; i < static_cast<int>(places.size()); ++i) {
            if (!places[i].is_object() || !places[i].contains("unit")) continue;
            const int level = places[i]["unit"].get<int>();
            if (level >= 35) continue;
            if (auto it = seen.find(level); it != seen.end()) return std::make_pair(it->second, i);
            seen[level] = i;
        }
        return std::nullopt;
    }

    // Weight of a button for a curious player: what has not been tried yet draws them most.
    int Weight(const std::string& h, bool onBoard) const {
        const bool tried = tapped.count(lastScreen_.top + "/" + h) > 0;
        // What a new player means to find out: the settings and their language, the prize draw.
        if (!tried && (h == "ButtonSetting" || h == "ButtonLanguage" || h == "ButtonGacha")) return 400;
        int w = tried ? 2 : 40;
        if (h == "ButtonUpdate") return 30;  // a waiting update is what the board shows first
        if (onBoard) {
            if (h == "ButtonPlayGameLevel") w += 10;
            if (h == "ButtonPlayEndless" || h == "ButtonPlayBattle") w += 8;
            if (h.rfind("Buy", 0) == 0 || h.find("Buy") != std::string::npos) w += 10;
        }
        if (h == "ButtonGetRewardToReplay" || h == "ButtonClose" || h.find("Close") != std::string::npos)
            w += 6;
        // Buttons that would leave the session's own path for long.
        if (h == "ButtonSupport" || h == "ButtonInstall") w = 1;
        return w;
    }

    void TapOneOf(const std::vector<std::string>& buttons, bool onBoard) {
        int total = 0;
        for (const auto& b : buttons) total += Weight(b, onBoard);
        int pick = rng_.Below(std::max(1, total));
        for (const auto& b : buttons) {
            pick -= Weight(b, onBoard);
            if (pick < 0) {
                Tap(b);
                return;
            }
        }
    }

    void Steer(const json& d) {
        const json& lead = d["lead"];
        // A player's eye: a look every few frames.
        if (!lead.is_object() || !lead.value("steered", false) || !lead.value("moving", false)) {
            Frames(3);
            return;
        }
        const std::string step = lead["to"].dump();
        if (step == decidedStep_) {
            Frames(3);
            return;
        }
        decidedStep_ = step;
        // A long run tires the player: past a few minutes they stop looking ahead.
        const bool tired = runStartedAt_ >= 0 && now_ - runStartedAt_ > 150;
        const char want = tired ? (rng_.Below(2) ? 'x' : 'z') : ChooseWay(lead, 8);
        if (want != lead["next"].get<std::string>()[0]) {
            Run("touch");
            return;
        }
        Frames(1);
    }

    // Whether the player, in the middle of a run, has already decided the step the lead is on:
    // then there is nothing new to look at until the next step begins.
    bool StepAlreadyDecided() {
        GameContext& ctx = Ctx();
        if (ctx.Game().GetGameState() != GameState::Playing || lastScreen_.top != "GamePanel" ||
            ctx.Tutorials().IsShowTutorial() || decidedStep_.empty())
            return false;
        const auto* lead = PlayerRunner(ctx.Game().Run());
        if (!lead || !lead->Moving()) return lead != nullptr;
        const Vec3 to = lead->StepTarget();
        return json::array({std::lround(to.x), std::lround(to.z)}).dump() == decidedStep_;
    }

    // One look at the screen and what the player does about it.
    void Act() {
        if (StepAlreadyDecided() && rng_.Below(2000) != 0) {
            Frames(2);
            return;
        }
        const json d = Look();
        const std::string state = d["state"];
        const json& dialogs = d["dialogs"];
        const std::string top = dialogs.empty() ? "" : dialogs.back().get<std::string>();
        // What the player can see to tap: the buttons that take a tap and are not drawn over.
        const std::vector<std::string> buttons = Seen().reachable;

        if (top == "SponsorBreak") {
            if (breakSeenAt_ < 0) {
                breakSeenAt_ = now_;
                ++breaksSeen;
            }
            if (now_ - breakSeenAt_ > BREAK_PATIENCE &&
                std::find(buttons.begin(), buttons.end(), "CloseSponsorBreak") != buttons.end()) {
                Tap("CloseSponsorBreak");
                return;
            }
            Frames(15);
            return;
        }
        breakSeenAt_ = -1;

        // The tutorial's hands say what to do.
        const json& tut = d["tutorial"];
        if (tut.value("showing", false) && !tut["hands"].empty() &&
            (top == "MergePanel" || top == "GamePanel")) {
            const json& hand = tut["hands"][0];
            const std::string name = hand.value("name", "");
            if (state == "Playing") {
                if (handWaitFrames_++ < 20) {  // the player reads the hint first
                    Frames(1);
                    return;
                }
                handWaitFrames_ = 0;
                Run("touch");
                return;
            }
            if (name.find("Merge") != std::string::npos) {
                if (auto pair = EqualPair(d)) {
                    Try("drag " + std::to_string(pair->first) + " " + std::to_string(pair->second));
                    ++merges;
                    return;
                }
            }
            if (hand.contains("target")) {
                const json& t = hand["target"];
                TapAt(t["x"].get<float>() + t["w"].get<float>() / 2,
                      t["y"].get<float>() + t["h"].get<float>() / 2, name);
                Frames(10);
                return;
            }
        }

        if (state == "Playing" && top == "GamePanel") {
            if (rng_.Below(4000) == 0) {  // the phone rings
                ++backgrounds;
                Run("background " + std::to_string(5 + rng_.Below(120)));
                return;
            }
            if (rng_.Below(3000) == 0 &&
                std::find(buttons.begin(), buttons.end(), "BtnPause") != buttons.end()) {
                Tap("BtnPause");
                return;
            }
            Steer(d);
            return;
        }
        decidedStep_.clear();

        if (top == "MergePanel" && state == "Prepare") {
            BoardTurn(d, buttons);
            return;
        }
        if (buttons.empty()) {
            Frames(6);
            return;
        }
        // Some other screen: the player looks a moment, then taps something on it.
        Frames(10 + rng_.Below(50));
        const ScreenCheck seen = Seen();
        if (seen.reachable.empty() || seen.top != top) return;
        const std::vector<std::string>& now = seen.reachable;
        TapOneOf(now, false);
    }

    void BoardTurn(const json& d, const std::vector<std::string>& buttons) {
        // A quarter of an hour in, a new build is waiting; its prompt shows on the board.
        if (!updateOffered_ && now_ > 900) {
            updateOffered_ = true;
            game_.device.shell.updateReady = true;
            Note("a new build waits");
            Frames(2);
            return;
        }
        if (updateOffered_ && game_.device.shell.updatesApplied > updatesSeen_) {
            // The page reloads onto the new build.
            updatesSeen_ = game_.device.shell.updatesApplied;
            game_.device.shell.updateReady = false;
            Reload();
            return;
        }
        const int pick = rng_.Below(100);
        // Boosts running, as the board shows them.
        for (const char* b : {"speedUp", "autoMerge", "freeGifts"})
            if (d["boosts"].value(b, 0) > 0) boostsSeen.insert(b);
        if (pick < 6) {
            // A box on the board: the player taps it open.
            const json& places = d["places"];
            for (int i = 0; i < static_cast<int>(places.size()); ++i)
                if (places[i].is_object() && places[i].contains("box"))
                    if (MergePanel* board = MergeScreenOf(Ctx()); board && board->GetPlace(i)) {
                        const ui::Vec2 at = board->GetPlace(i)->ScreenPosition();
                        TapAt(at.x, at.y, "box on place " + std::to_string(i));
                        ++boxTaps;
                        Frames(30);
                        return;
                    }
        }
        if (pick < 18) {
            if (auto pair = EqualPair(d)) {
                Try("drag " + std::to_string(pair->first) + " " + std::to_string(pair->second));
                ++merges;
                return;
            }
        }
        if (pick < 28) {
            Frames(60 * (1 + rng_.Below(20)));  // watching the board earn
            return;
        }
        if (pick < 30) {
            ++backgrounds;
            const int away = rng_.Below(10) == 0 ? 86400 + rng_.Below(3600) : 5 + rng_.Below(900);
            Run("background " + std::to_string(away));
            return;
        }
        if (pick < 32) {
            Reload();
            return;
        }
        if (!buttons.empty()) {
            TapOneOf(buttons, true);
            if (actions_.back().find("Buy") != std::string::npos) ++buys;
            return;
        }
        Frames(30);
    }

    // Reloads the scene and checks the save reads back as it was written: what the new scene
    // saves at once, before a frame of it has run, is what the old one left.
    void Reload() {
        ++reloads;
        Note("reload");
        GameApp& app = *game_.app;
        app.Context().scene.onSaveRequested.Invoke();
        app.Prefs().Flush();
        const PrefMap before = app.Prefs().Values();
        app.ReloadNow();
        app.Context().scene.onSaveRequested.Invoke();
        const PrefMap after = app.Prefs().Values();
        for (const auto& [key, value] : before) {
            auto it = after.find(key);
            if (it == after.end() || it->second != value) {
                Fail("after a reload the save reads back a different " + key + ": '" + value + "' became '" +
                     (it == after.end() ? std::string("(nothing)") : it->second) + "'");
                return;
            }
        }
        Frames(1);
    }

    void FinalChecks() {
        // A session that did not get round to what a player does would prove nothing.
        std::ostringstream missing;
        for (const char* mode : {"Level", "Endless", "Battle"})
            if (runsByMode[mode] < 2) missing << " fewer than 2 " << mode << " runs;";
        // The title screen, and the settings behind it, are the page's.
        if (kind_ == "web" && languageSwitches == 0) missing << " no language switch;";
        if (backgrounds == 0) missing << " never in the background;";
        if (reloads == 0) missing << " no reload;";
        if (videosOk == 0 || videosRefused == 0) missing << " videos not both taken and refused;";
        if (buys == 0 || merges == 0 || boxTaps == 0) missing << " no purchase, merge or box opened;";
        if (boostsSeen.size() < 2) missing << " fewer than two kinds of boost ran;";
        // The prize draw's screen is left out: the run's end offers it only when no gift spin is
        // due, which a given hour may never meet.
        for (const char* s : {"SettingPanel", "CharacterPanel", "SkillPanel", "LeaderboardPanel",
                              "LuckyRollerPanel", "GiftPanel", "shopPanel", "speedUpPanel", "aotoMergePanel"})
            if (!screensSeen.count(s) && (kind_ == "web" || std::string(s) != "SettingPanel"))
                missing << " never opened " << s << ";";
        if (!missing.str().empty()) Fail("the session missed part of a player's hour:" + missing.str());
    }

    uint64_t seed_;
    std::string kind_;
    Random rng_;
    testing::GameSession game_;
    double now_ = 0;
    long frames_ = 0;
    double frozenFor_ = 0, noExitFor_ = 0, hiddenSince_ = 0;
    size_t lastOpen_ = 0;
    ScreenCheck lastScreen_;  // what the watcher saw after the last frame
    std::string statePrint_;  // what the player sees, in short, and since when
    double stateSince_ = 0;
    double runStartedAt_ = -1;
    int runScene_ = 0;
    double breakSeenAt_ = -1;
    int handWaitFrames_ = 0;
    std::string decidedStep_;
    bool updateOffered_ = false;
    int updatesSeen_ = 0;
    std::deque<std::string> actions_;
    std::string failure_, failureDump_;
};

// ------------------------------------------------------------------------------------------------

constexpr double SESSION_SECONDS = 3600;

std::string SessionSummary(const PlayerSession& s) {
    std::ostringstream o;
    o << "runs:";
    for (const auto& [mode, n] : s.runsByMode) o << " " << mode << " " << n;
    o << "; screens:";
    for (const auto& n : s.screensSeen) o << " " << n;
    o << "; breaks " << s.breaksSeen << ", videos " << s.videosOk << "/" << s.videosRefused << ", merges "
      << s.merges << ", reloads " << s.reloads << ", backgrounds " << s.backgrounds << ", languages "
      << s.languageSwitches << ", buys " << s.buys << ", boxes " << s.boxTaps << ", boosts "
      << s.boostsSeen.size();
    return o.str();
}

void PlaySession(uint64_t seed, const std::string& platformKind) {
    PlayerSession session(seed, platformKind);
    session.Play(SESSION_SECONDS);
    EXPECT_TRUE(session.Failure().empty()) << session.Report() << "  " << SessionSummary(session);
    std::cout << "[session] seed " << seed << " (" << platformKind << "): " << SessionSummary(session)
              << "\n";
}

struct SessionCase {
    uint64_t seed;
    const char* platform;
};

class PlayerSessionTest : public ::testing::TestWithParam<SessionCase> {};

TEST_P(PlayerSessionTest, AnHourOfPlayKeepsEveryScreenLeavableAndEveryRunEnding) {
    PlaySession(GetParam().seed, GetParam().platform);
}

// The sanitizer build plays fewer sessions: each costs it several times as much.
#if defined(__SANITIZE_ADDRESS__)
#define MR_SESSION_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MR_SESSION_UNDER_SANITIZER 1
#endif
#endif
#ifdef MR_SESSION_UNDER_SANITIZER
const SessionCase SESSION_CASES[] = {{11, "web"}, {12, "headless"}};
#else
const SessionCase SESSION_CASES[] = {{11, "web"}, {12, "headless"}, {13, "web"}};
#endif

INSTANTIATE_TEST_SUITE_P(Seeds, PlayerSessionTest, ::testing::ValuesIn(SESSION_CASES),
                         [](const ::testing::TestParamInfo<SessionCase>& i) {
                             return std::string(i.param.platform) + "Seed" + std::to_string(i.param.seed);
                         });

// Plays the session a failure named again: MR_SESSION_SEED (and MR_SESSION_PLATFORM) pick it.
TEST(PlayerSessionReplay, PlaysTheSessionNamedInTheEnvironment) {
    const char* seed = std::getenv("MR_SESSION_SEED");
    if (!seed) GTEST_SKIP() << "MR_SESSION_SEED names the session to play again";
    const char* platform = std::getenv("MR_SESSION_PLATFORM");
    PlaySession(std::strtoull(seed, nullptr, 10), platform ? platform : "web");
}

}  // namespace
}  // namespace mr
