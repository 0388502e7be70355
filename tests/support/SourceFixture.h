#pragma once
// For the tests that read the game's own source tree: a small tree written for one test and
// removed after it, and a list of findings laid out one a line for a failure message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace mr::testing {

inline std::string Joined(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const std::string& line : lines) out << "  " << line << "\n";
    return out.str();
}

struct FixtureTree {
    explicit FixtureTree(const std::string& prefix)
        : root(std::filesystem::temp_directory_path() /
               (prefix + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~FixtureTree() { std::filesystem::remove_all(root); }
    FixtureTree(const FixtureTree&) = delete;
    FixtureTree& operator=(const FixtureTree&) = delete;
    void Write(const std::string& rel, const std::string& text) const {
        std::filesystem::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    std::filesystem::path root;
};

}  // namespace mr::testing
