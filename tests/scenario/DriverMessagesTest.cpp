#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameSession.h"

namespace mr {
namespace {

// What a script writer reads when a line cannot be carried out: which place, which button.
TEST(DriverMessagesTest, ABadLineSaysWhatIsWrongAndWhatThereIs) {
    testing::GameSession g;  // a fresh board: one level-1 unit on place 0 of 4
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"recycle 3", "place 3 is empty"},
        {"recycle 12", "no place 12 (the board has 4 places, 0 to 3)"},
        {"tap NoSuchButton", "the buttons that can be tapped now: "},
    };
    for (const Case& c : cases) {
        const std::string error = g.Fails(c.line);
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " -> " << error;
    }
    EXPECT_NE(g.Fails("tap NoSuchButton").find("BuyPlaneClick"), std::string::npos)
        << "the visible buttons are listed by handler";
}

TEST(DriverMessagesTest, TheDumpListsTheButtonsATapCanReach) {
    testing::GameSession g;
    const auto buttons = g.Dump()["buttons"];
    ASSERT_TRUE(buttons.is_array());
    auto has = [&](const std::string& h) {
        return std::find(buttons.begin(), buttons.end(), h) != buttons.end();
    };
    EXPECT_TRUE(has("BuyPlaneClick"));
    EXPECT_TRUE(has("ButtonPlayGameLevel"));
    g.Do("tap ButtonShowShopPanel");
    const auto withShop = g.Dump()["buttons"];
    EXPECT_EQ(std::find(withShop.begin(), withShop.end(), "BuyPlaneClick"), withShop.end())
        << "a button the catalogue covers is not listed";
}

// The driver's reload is a finished run's: what the board holds is saved before the scene goes.
TEST(DriverReloadTest, BoxesDroppedAtAColdStartSurviveAReload) {
    PrefMap save;
    int64_t leftAt = 0;
    {
        testing::GameSession first({.save = &save});
        first.app->Quit();
        leftAt = first.device.clock.NowMs();
    }
    testing::GameSession second({.save = &save, .clockMs = leftAt + (3 * 60 + 10) * 1000});
    const auto before = second.Dump()["places"];
    ASSERT_EQ(before, nlohmann::json::parse(
                          R"([{"unit":1},{"box":0,"level":1},{"box":0,"level":1},{"box":0,"level":1}])"));
    second.Do("reload");
    EXPECT_EQ(second.Dump()["places"], before);
}

}  // namespace
}  // namespace mr
