// The desktop game (build/…/mergeroll) as a player meets it: it opens on a private Xvfb and greets
// with the title; scripted keys, mouse and finger (SDL events through the window's own path) play,
// buy and merge; the window's picture shows the board as the headless driver draws it, before and
// after a resize; the save lands in the XDG data folder in the driver's --prefs format; and the
// sound goes into SDL's disk device.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/Prefs.h"
#include "gfx/Canvas.h"
#include "platform/cairo/CairoRenderer.h"
#include "platform/desktop/DataFolder.h"
#include "support/GameSession.h"

namespace mr {
namespace {

namespace fs = std::filesystem;

TEST(DesktopSavePathTest, TheSaveGoesToTheXdgDataFolderOrTheHomesLocalShare) {
    const struct {
        const char *xdg, *home, *path;
    } cases[] = {{"/data", "/home/p", "/data/mergeroll/save.json"},
                 {nullptr, "/home/p", "/home/p/.local/share/mergeroll/save.json"},
                 {"", "/home/p", "/home/p/.local/share/mergeroll/save.json"},
                 // The XDG rules ignore a relative folder.
                 {"rel/data", "/home/p", "/home/p/.local/share/mergeroll/save.json"},
                 {nullptr, nullptr, ""},
                 {nullptr, "", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(desktop::SavePath(c.xdg, c.home), c.path)
            << (c.xdg ? c.xdg : "(none)") << " / " << (c.home ? c.home : "(none)");
}

TEST(DesktopKeysTest, DesktopKeysGoToTheGameByTheirWebNames) {
    const std::pair<const char*, const char*> keys[] = {{"Escape", "Escape"},
                                                        {"Return", "Enter"},
                                                        {"Keypad Enter", "Enter"},
                                                        {"Space", " "},
                                                        {"Tab", "Tab"},
                                                        {"Left Shift", "Shift"},
                                                        {"Right Shift", "Shift"},
                                                        {"Left", "ArrowLeft"},
                                                        {"A", "a"},
                                                        {"7", "7"},
                                                        {"F1", ""},
                                                        {"Left Ctrl", ""}};
    for (const auto& [sdl, web] : keys) EXPECT_EQ(desktop::WebKeyName(sdl), web) << sdl;
}

#ifdef MR_DESKTOP_PATH
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Mean difference of two pictures of one size, per channel (0 to 255).
double MeanDifference(const Image& a, const Image& b) {
    const auto pa = a.Rgba(), pb = b.Rgba();
    if (pa.size() != pb.size() || pa.empty()) return 255;
    double sum = 0;
    for (size_t i = 0; i < pa.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            sum += std::abs(static_cast<int>(pa[i + c]) - static_cast<int>(pb[i + c]));
    return sum / (static_cast<double>(pa.size()) / 4 * 3);
}

TEST(DesktopWindowTest, StartsOnTheTitleAndScriptedKeysMouseAndFingerBuyAndMergeOnTheBoardWithSound) {
    const fs::path dir = fs::temp_directory_path() / ("mr-desktop-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path saveFile = dir / "data" / "mergeroll" / "save.json";
    fs::create_directories(saveFile.parent_path());
    // A player past the tutorials with coins to spend.
    PrefMap seed = testing::TutorialsDone();
    seed["QIM_PLAYER_COIN"] = "50000";
    std::ofstream(saveFile) << PrefJson(seed);
    // The title by the keys (Tab to the Play button, Enter), a purchase with the mouse, one with a
    // finger, a merge dragged with the mouse, the new unit's note closed with a click.
    std::ofstream(dir / "script.txt") << "until /dialogs/1 \"StartPanel\"\n"
                                         "frames 20\n"
                                         "screenshot "
                                      << (dir / "title.png").string()
                                      << "\n"
                                         "key Tab\n"
                                         "key Tab\n"
                                         "until /focus \"ButtonCharacter\"\n"
                                         "key Return\n"
                                         "until /dialogs [\"MergePanel\"]\n"
                                         "until /places/0/unit 1\n"
                                         "click BuyPlaneClick\n"
                                         "until /places/1/unit 1\n"
                                         "touch BuyPlaneClick\n"
                                         "until /places/2/unit 1\n"
                                         "frames 30\n"
                                         "drag 0 1\n"
                                         "until /places/1/unit 2\n"
                                         "until /dialogs/1 \"tipNewPlane\"\n"
                                         "click ButtonCloseNewPlaneTip\n"
                                         "until /dialogs [\"MergePanel\"]\n"
                                         "frames 60\n"
                                         "screenshot "
                                      << (dir / "board.png").string()
                                      << "\n"
                                         "dump "
                                      << (dir / "dump.json").string()
                                      << "\n"
                                         // Taller than the design: more of the world above and below.
                                         "resize 450 1000\n"
                                         "frames 30\n"
                                         "screenshot "
                                      << (dir / "tall.png").string() << "\nquit\n";
    // A window wider than the column, as on a desktop.
    const std::string command = "cd '" + dir.string() + "' && XDG_DATA_HOME='" + (dir / "data").string() +
                                "' SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + (dir / "audio.raw").string() +
                                "' timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' '" MR_DESKTOP_PATH
                                "' --size 900x700 --script script.txt > out.txt 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_EQ(status, 0) << ReadAll(dir / "out.txt");

    // It played: a merged unit on place 1, and the board on top.
    const auto dump = nlohmann::json::parse(ReadAll(dir / "dump.json"));
    EXPECT_EQ(dump["places"][1], nlohmann::json::parse(R"({"unit":2})"));
    EXPECT_TRUE(dump["places"][0].is_null());
    EXPECT_EQ(dump["places"][2], nlohmann::json::parse(R"({"unit":1})"));

    // The save is in the data folder, in the driver's format: the headless game reads the merge back.
    const auto saved = ParsePrefJson(ReadAll(saveFile));
    ASSERT_TRUE(saved.has_value());
    PrefMap stored = *saved;
    testing::GameSession again({.save = &stored});
    EXPECT_EQ(again.Dump()["places"][1], nlohmann::json::parse(R"({"unit":2})"));

    // The window's picture is the board as the driver draws the same save in a window of that
    // size, far closer to it than to the title the window showed first (units bob, coins tick: a
    // tolerance, not equality).
    // What the driver draws of the same game in a window of w x h.
    auto drawn = [&again](int w, int h) {
        again.Do("window " + std::to_string(w) + " " + std::to_string(h));
        again.Do("wait 1");
        gfx::Canvas still;
        again.driver->RecordStill(still);
        Image image(w, h);
        const double scale = std::min(w / 720.0, h / 1280.0);
        CairoRenderer().Render(
            still, image.Surface(),
            {scale, std::round((w - 720 * scale) / 2), std::round((h - 1280 * scale) / 2)});
        return image;
    };
    auto board = Image::ReadPng((dir / "board.png").string());
    auto title = Image::ReadPng((dir / "title.png").string());
    ASSERT_TRUE(board && title);
    EXPECT_EQ(board->Width(), 900);
    EXPECT_EQ(board->Height(), 700);
    const Image expected = drawn(900, 700);
    const double toBoard = MeanDifference(*board, expected), toTitle = MeanDifference(*title, expected);
    std::cout << "mean difference to the driver's board: " << toBoard << ", the title's: " << toTitle << "\n";
    EXPECT_LT(toBoard, 6) << "the window shows the board";
    EXPECT_GT(toTitle, 3 * toBoard) << "and the title looked otherwise";
    // Resized, it draws the column anew for the new shape.
    auto tall = Image::ReadPng((dir / "tall.png").string());
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->Width(), 450);
    EXPECT_EQ(tall->Height(), 1000);
    const Image tallExpected = drawn(450, 1000);
    EXPECT_LT(MeanDifference(*tall, tallExpected), 6) << "the resized window shows the board for its shape";

    // Sound went to the device: float samples, not all silent.
    const std::string audio = ReadAll(dir / "audio.raw");
    ASSERT_GE(audio.size(), 4 * 4800u) << "a tenth of a second at least";
    float loudest = 0;
    for (size_t i = 0; i + 4 <= audio.size(); i += 4) {
        float v;
        std::memcpy(&v, audio.data() + i, 4);
        loudest = std::max(loudest, std::fabs(v));
    }
    EXPECT_GT(loudest, 0.01f) << "the clicks, the purchase and the merge were heard";
    EXPECT_EQ(ReadAll(dir / "out.txt").find("warning: no sound"), std::string::npos)
        << ReadAll(dir / "out.txt");
    if (HasFailure()) {
        expected.WritePng((dir / "expected.png").string());
        tallExpected.WritePng((dir / "tall-expected.png").string());
        std::cout << "the window's pictures and output are kept in " << dir << "\n";
    } else {
        fs::remove_all(dir);
    }
}
#endif

}  // namespace
}  // namespace mr
