#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/SourceFixture.h"

namespace mr::testing {
namespace {

namespace fs = std::filesystem;

// One include between two layers (top-level folders of the source tree).
struct LayerInclude {
    std::string from, to;  // the two layers
    std::string where;     // file:line and the line itself
};

// Every include of one layer's file that names a file of another layer. Game code names every
// project file from the source root ("layer/File.h"), so the first part of the path is the layer.
std::vector<LayerInclude> ReadLayerIncludes(const fs::path& root) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"/]+)/[^"]*")re");
    std::vector<LayerInclude> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), root);
        if (rel.begin() == rel.end() || std::next(rel.begin()) == rel.end()) continue;  // not in a layer
        const std::string layer = rel.begin()->string();
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string to = m[1].str();
            if (to == layer || !fs::is_directory(root / to)) continue;
            out.push_back({layer, to, rel.generic_string() + ":" + std::to_string(number) + ": " + line});
        }
    }
    std::sort(out.begin(), out.end(),
              [](const LayerInclude& a, const LayerInclude& b) { return a.where < b.where; });
    return out;
}

// The includes that close a cycle between layers: those whose two layers reach each other (one
// strongly connected group of the layer graph), as readable lines; empty when the layers form
// no cycle.
std::vector<std::string> CycleIncludes(const std::vector<LayerInclude>& includes) {
    std::map<std::string, std::set<std::string>> edges;
    for (const LayerInclude& inc : includes) edges[inc.from].insert(inc.to);
    const auto reaches = [&](const std::string& from, const std::string& to) {
        std::set<std::string> seen{from};
        std::vector<std::string> todo{from};
        while (!todo.empty()) {
            const std::string at = todo.back();
            todo.pop_back();
            for (const std::string& next : edges[at]) {
                if (next == to) return true;
                if (seen.insert(next).second) todo.push_back(next);
            }
        }
        return false;
    };
    std::vector<std::string> out;
    for (const LayerInclude& inc : includes) {
        if (reaches(inc.to, inc.from)) out.push_back(inc.from + " -> " + inc.to + "  " + inc.where);
    }
    return out;
}

using testing::FixtureTree;
using testing::Joined;

TEST(LayerCyclesTest, FindsTheIncludesThatCloseACycle) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {"layers in one direction",
         {{"engine/Node.h", "#pragma once\n"},
          {"ui/Button.h", "#include \"engine/Node.h\"\n"},
          {"game/Game.cpp", "#include \"ui/Button.h\"\n#include \"engine/Node.h\"\n#include <vector>\n"}},
         {}},
        {"two layers that include each other",
         {{"engine/Node.h", "#pragma once\n"},
          {"game/Game.h", "#include \"engine/Node.h\"\n"},
          {"game/Game.cpp", "#include \"game/Game.h\"\n#include \"services/Ads.h\"\n"},
          {"services/Ads.cpp", "// the ads\n#include \"game/Game.h\"\n"}},
         {"game -> services  game/Game.cpp:2: #include \"services/Ads.h\"",
          "services -> game  services/Ads.cpp:2: #include \"game/Game.h\""}},
        {"a cycle through three layers, from a subfolder",
         {{"merge/board/Board.cpp", "  #  include \"runner/Run.h\"\n"},
          {"runner/Run.cpp", "#include \"screens/Tutorial.h\"\n"},
          {"screens/Tutorial.cpp", "#include \"merge/board/Board.h\"\n#include \"engine/Node.h\"\n"},
          {"engine/Node.h", "#pragma once\n"}},
         {"merge -> runner  merge/board/Board.cpp:1:   #  include \"runner/Run.h\"",
          "runner -> screens  runner/Run.cpp:1: #include \"screens/Tutorial.h\"",
          "screens -> merge  screens/Tutorial.cpp:1: #include \"merge/board/Board.h\""}},
        {"a system header and a file's own layer are no edge",
         {{"game/A.h", "#include <game/B.h>\n#include \"game/B.h\"\n"}, {"ui/B.h", "#include <game/A.h>\n"}},
         {}},
    };
    for (const Case& c : cases) {
        FixtureTree tree("mr_layers_");
        for (const auto& [path, text] : c.files) tree.Write(path, text);
        EXPECT_EQ(CycleIncludes(ReadLayerIncludes(tree.root)), c.want) << c.what;
    }
}

// The game's layers form no cycle: each reads only layers below it, so any layer can be built,
// tested and understood without those above it.
TEST(LayerCyclesTest, TheGameLayersFormNoCycle) {
    const fs::path src = fs::path(MR_SOURCE_DIR) / "src";
    const std::vector<LayerInclude> includes = ReadLayerIncludes(src);
    ASSERT_GT(includes.size(), 100u) << "the source tree was not read: " << src;
    const std::vector<std::string> cycle = CycleIncludes(includes);
    EXPECT_TRUE(cycle.empty()) << "includes that close a cycle between layers:\n" << Joined(cycle);
}

// Screens, the board and the share picture reach the game manager only as the run they read
// (ctx.Run()), the control they ask (ctx.Control()) and the ScreenHost they need besides
// (ctx.Host()). The whole manager is for the scene that builds it, the headless season, bot run
// and replay, which store the character they run with, the manager's own files, and the player's runner,
// which still asks it for haptics and the class-level counters.
TEST(LayerCyclesTest, OnlyTheWiringTheManagerAndTheRunnerIncludeTheWholeGameManager) {
    const fs::path src = fs::path(MR_SOURCE_DIR) / "src";
    static const std::regex include(R"re(^\s*#\s*include\s*"game/GameManager\.h")re");
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, include))
                found.insert(fs::relative(entry.path(), src).generic_string());
    }
    const std::set<std::string> allowed = {
        "app/RecordedBotRun.cpp",
        "app/RunReplay.cpp",
        "app/RunnerSeason.cpp",
        "app/Scene.cpp",
        "game/GameManager.cpp",
        "game/GameManagerCapture.cpp",
        "game/GameManagerCharacters.cpp",
        "runner/PlayerController.cpp",
        "runner/PlayerControllerMovement.cpp",
    };
    std::vector<std::string> extra, gone;
    std::set_difference(found.begin(), found.end(), allowed.begin(), allowed.end(),
                        std::back_inserter(extra));
    std::set_difference(allowed.begin(), allowed.end(), found.begin(), found.end(), std::back_inserter(gone));
    EXPECT_TRUE(extra.empty())
        << "files that reach the whole game manager; read ctx.Run(), ask ctx.Control() "
           "or ctx.Host():\n"
        << Joined(extra);
    EXPECT_TRUE(gone.empty()) << "no longer include the game manager; drop them from this list:\n"
                              << Joined(gone);
}

}  // namespace
}  // namespace mr::testing
