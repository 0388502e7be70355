#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "game/GameManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "screens/SettingPanel.h"
#include "screens/StartPanel.h"

namespace mr::testing {

// A save shared by successive launches of the game.
struct SharedSave : PrefBackend {
    explicit SharedSave(PrefMap* store) : store_(store) {}
    std::optional<PrefMap> Load(Logger&) override {
        if (store_->empty()) return std::nullopt;
        return *store_;
    }
    bool Save(const PrefMap& values, Logger&) override {
        *store_ = values;
        return true;
    }
    PrefMap* store_;
};

// One launch of the game driven by the headless driver.
struct Launch {
    HeadlessPlatform device;
    std::ostringstream out;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<Driver> driver;

    explicit Launch(PrefMap* save, const std::string& platformKind = "headless",
                    const std::string& language = "en") {
        GameApp::Options o;
        o.prefs = std::make_unique<SharedSave>(save);
        o.platform = device.Services();
        o.platform.platformKind = platformKind;
        o.platform.systemLanguage = language;
        o.seed = 5;
        o.draw = false;
        app = std::make_unique<GameApp>(std::move(o));
        driver = std::make_unique<Driver>(*app, device, out);
        Do("wait 0.2");
    }
    GameContext& Ctx() { return app->Context(); }
    void Do(const std::string& line) {
        std::string error;
        ASSERT_EQ(driver->Execute(line, error), Driver::Result::Ok) << line << ": " << error;
    }
    std::string Fails(const std::string& line) {
        std::string error;
        EXPECT_EQ(driver->Execute(line, error), Driver::Result::Error) << line;
        return error;
    }
    nlohmann::json Dump() {
        out.str("");
        Do("dump");
        return nlohmann::json::parse(out.str());
    }
    bool DialogOpen(const std::string& name) {
        const auto d = Dump()["dialogs"];
        return std::find(d.begin(), d.end(), name) != d.end();
    }
    SettingPanel* Settings() { return dynamic_cast<SettingPanel*>(Ctx().gameManager->settingPanel); }
    StartPanel* Start() { return dynamic_cast<StartPanel*>(Ctx().gameManager->startPanel); }
    void OpenSettings() {
        Settings()->Show();
        Do("wait 0.5");
    }
    std::string Stored(const std::string& key) { return app->Prefs().GetString(key, "<none>"); }
};

}  // namespace mr::testing
