#pragma once
// One launch of the whole game on the headless device, driven by the driver's command lines as
// mergeroll-cli would run them. Scenario tests build their fixtures on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "game/GameManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "services/SDKManager.h"
#include "services/SponsorBreakOverlay.h"
#include "ui/Button.h"
#include "ui/UiRoot.h"

namespace mr::testing {

// A save kept by the test: successive launches on the same map start where the last one stopped.
class MapSave : public PrefBackend {
  public:
    explicit MapSave(PrefMap* store) : store_(store) {}
    std::optional<PrefMap> Load(Logger&) override {
        if (store_->empty()) return std::nullopt;
        return *store_;
    }
    bool Save(const PrefMap& values, Logger&) override {
        if (failWrites) return false;
        *store_ = values;
        return true;
    }
    bool failWrites = false;  // the device refuses every write (its storage is full)

  private:
    PrefMap* store_;
};

struct SessionOptions {
    PrefMap* save = nullptr;  // shared save; a fresh install in memory when null
    PrefMap seedValues;       // values the install starts with (when no shared save is given)
    uint64_t seed = 5;
    std::string platformKind =
        "headless";  // "web": the game as a page offers it (title, a player's sponsor breaks)
    std::string language = "en";
    bool reducedMotion = false;
    int64_t clockMs = 0;                              // device clock at launch; 0 keeps the headless default
    double warmup = 0.1;                              // seconds run before the test starts (0: none)
    bool draw = false;                                // record each frame's draw list, as the browser does
    std::function<void(PlatformServices&)> platform;  // last changes to the device's services
    // A player new to the game meets the tutorials; by default a session's player has been through
    // them (the save starts with their stored progress complete where it holds none), so they stay
    // out of the way of scenarios about other things.
    bool tutorials = false;
};

// The stored progress of a player who has been through every tutorial.
inline PrefMap TutorialsDone() {
    return {{"TutorialMergeStep", "3"}, {"TutorialGameStep", "4"}, {"TutorialEndless", "1"},
            {"TutorialBattle", "1"},    {"TutorialSell", "1"},     {"TutorialGiftBox", "1"},
            {"TutorialBoost", "1"},     {"TutorialSkill", "1"},    {"TutorialTicket", "1"}};
}

class GameSession {
  public:
    explicit GameSession(SessionOptions o = {}) {
        if (o.clockMs) device.clock.SetMs(o.clockMs);
        if (!o.save) {
            ownSave_ = std::move(o.seedValues);
            o.save = &ownSave_;
        }
        if (!o.tutorials)
            for (auto& [key, value] : TutorialsDone()) o.save->try_emplace(key, value);
        GameApp::Options opts;
        auto backend = std::make_unique<MapSave>(o.save);
        disk = backend.get();
        opts.prefs = std::move(backend);
        opts.platform = device.Services();
        if (o.platformKind == "web") {
            // What a page offers: the title at start and a player who answers the sponsor breaks.
            opts.platform.capabilities.titleScreen = true;
            opts.platform.capabilities.adPlugin = PlatformCapabilities::AdPlugin::Player;
        }
        opts.platform.systemLanguage = o.language;
        opts.platform.reducedMotion = o.reducedMotion;
        if (o.platform) o.platform(opts.platform);
        opts.seed = o.seed;
        opts.draw = o.draw;
        app = std::make_unique<GameApp>(std::move(opts));
        driver = std::make_unique<Driver>(*app, device, out);
        if (o.warmup > 0) Do("wait " + std::to_string(o.warmup));
    }
    virtual ~GameSession() {
        driver.reset();
        app.reset();
    }
    MapSave* disk = nullptr;  // the session's save, owned by the app's store
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Runs one driver line that must succeed.
    void Do(const std::string& line) {
        std::string error;
        ASSERT_EQ(driver->Execute(line, error), Driver::Result::Ok) << line << ": " << error;
    }
    // Runs one driver line that must fail; returns the driver's message.
    std::string Fails(const std::string& line) {
        std::string error;
        EXPECT_EQ(driver->Execute(line, error), Driver::Result::Error) << line;
        return error;
    }
    // Frames from a mode button's tap until the run's runners go: the field fully shown and the
    // ready beat over.
    void UntilRunnersGo() {
        for (int i = 0; i < 240 && Ctx().gameManager && Ctx().gameManager->RunnersHeld(); ++i)
            Do("wait 0.0166667");
    }
    nlohmann::json Dump() {
        out.str("");
        Do("dump");
        return nlohmann::json::parse(out.str());
    }
    // A stored preference as the driver's `get` prints it (without the newline).
    std::string Get(const std::string& key) {
        out.str("");
        Do("get " + key);
        std::string s = out.str();
        if (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    bool DialogOpen(const std::string& name) {
        const auto d = Dump()["dialogs"];
        return std::find(d.begin(), d.end(), name) != d.end();
    }
    GameContext& Ctx() { return app->Context(); }
    // A sponsor break (a rewarded video or an interstitial) is on screen.
    bool BreakOpen() {
        SponsorBreakOverlay* b = Ctx().sdk ? Ctx().sdk->SponsorBreak() : nullptr;
        return b && b->Open();
    }
    // What the game does while a video plays, under the sponsor break that covers the screen (no
    // finger reaches a screen then): runs a shown button's handler as its click would.
    void PressUnderBreak(const std::string& handler) {
        ASSERT_TRUE(BreakOpen()) << handler;
        auto* b = As<ui::Button>(Ctx().Ui().Find(handler));
        ASSERT_TRUE(b && b->Visible()) << handler;
        b->Click();
        Do("wait 0.05");
    }
    // Lets the break on screen run its course: the simulated viewer answers it as `ad` says (to
    // the end of its countdown, or at once). Fails when it is still up well after its countdown.
    void FinishBreak() {
        for (int i = 0; BreakOpen(); ++i) {
            ASSERT_LT(i, static_cast<int>((SponsorBreakOverlay::REWARD_SECONDS + 2) * 10))
                << "the sponsor break is never closed";
            Do("wait 0.1");
        }
    }

    HeadlessPlatform device;
    std::ostringstream out;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<Driver> driver;

  private:
    PrefMap ownSave_;
};

}  // namespace mr::testing
