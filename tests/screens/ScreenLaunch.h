/*
 * Starts the game on a save map that the caller owns and hands a test the two screens it checks,
 * so a test can open a panel, tap it and read what was stored.
 */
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
#include "support/GameSession.h"

namespace mr::testing {

// One launch of the game on a save shared by successive launches, driven by the headless driver.
struct Launch : GameSession {
    explicit Launch(PrefMap* save, const std::string& platformKind = "headless",
                    const std::string& language = "en")
        : GameSession({.save = save, .platformKind = platformKind, .language = language, .warmup = 0.2}) {}
    SettingPanel* Settings() { return As<SettingPanel>(Ctx().gameManager->Screens().settingPanel); }
    StartPanel* Start() { return As<StartPanel>(Ctx().gameManager->Screens().startPanel); }
    void OpenSettings() {
        Settings()->Show();
        // Gives the opening panel some game time before a test taps it.
        Do("wait 0.5");
    }
    // The fallback text tells a missing key from one stored empty.
    std::string Stored(const std::string& key) { return app->Prefs().GetString(key, "<none>"); }
};

}  // namespace mr::testing
