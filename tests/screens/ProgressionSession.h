#pragma once
// One launch of the whole game for the progression screens' scenarios: the board as the player
// sees it, with the screens reached through the board's own buttons and driven by the driver.
#include <gtest/gtest.h>

#include <string>

#include "game/GameManager.h"
#include "game/PlayerCharacter.h"
#include "screens/CharacterPanel.h"
#include "screens/GiftPanel.h"
#include "screens/LuckyRollerPanel.h"
#include "screens/PrizePanel.h"
#include "screens/SkillPanel.h"
#include "services/AnalyticsLog.h"
#include "support/GameSession.h"

namespace mr::testing {

// The stored character table with the given characters unlocked (the rest locked).
inline std::string UnlockedCharacters(std::initializer_list<int> numbers) {
    std::string table;
    for (int n = 1; n <= CHARACTER_COUNT; ++n) {
        bool open = false;
        for (int k : numbers) open = open || k == n;
        table += (table.empty() ? "" : ";") + CharacterId(n) + (open ? ",True" : ",False");
    }
    return table;
}

struct ProgressionSession : GameSession {
    explicit ProgressionSession(PrefMap seed = {}, uint64_t seed_ = 5, std::string language = "en")
        : GameSession({.seedValues = std::move(seed),
                       .seed = seed_,
                       .language = std::move(language),
                       .warmup = 0.2}) {}

    GameManager& Gm() { return *Ctx().gameManager; }
    CharacterPanel& Characters() { return *As<CharacterPanel>(Gm().Screens().characterPanel.Get()); }
    SkillPanel& Skills() { return *As<SkillPanel>(Gm().Screens().skillPanel.Get()); }
    LuckyRollerPanel& Roller() { return *As<LuckyRollerPanel>(Gm().Screens().luckyRollerPanel.Get()); }
    PrizePanel& Prize() { return *As<PrizePanel>(Gm().Screens().prizePanel.Get()); }
    GiftPanel& Gift() { return *As<GiftPanel>(Gm().Screens().giftPanel.Get()); }

    int Sounds(const std::string& name) const { return device.audio.CountOf(name); }
    int Events(const std::string& key) { return Ctx().process.Get<AnalyticsLog>().Count(key); }
    std::string Stored(const std::string& key) { return app->Prefs().GetString(key, "<none>"); }
    // A finger pressed, moved across by dx in steps and lifted, on the screen's empty middle.
    void Swipe(float dx, float x = 360, float y = 700) {
        Do("press " + std::to_string(x) + " " + std::to_string(y));
        Do("move " + std::to_string(x + dx / 2) + " " + std::to_string(y));
        Do("move " + std::to_string(x + dx) + " " + std::to_string(y));
        Do("release " + std::to_string(x + dx) + " " + std::to_string(y));
    }
    // Frames until the carousel waits for the next press again.
    void SettleCarousel() {
        for (int i = 0; i < 240 && Characters().Phase() != CharacterPanel::SwipePhase::WaitInput; ++i)
            Do("wait 0.0166667");
        Do("wait 0.0166667");
    }
};

}  // namespace mr::testing
