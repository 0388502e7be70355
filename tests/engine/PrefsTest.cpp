#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Prefs.h"

namespace mr {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct FilePrefsTest : ::testing::Test {
    fs::path dir;
    fs::path file;
    Logger log;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("mr-prefs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "prefs.json";
    }
    void TearDown() override { fs::remove_all(dir); }
    std::unique_ptr<PrefStore> Open() {
        return std::make_unique<PrefStore>(std::make_unique<FilePrefBackend>(file.string()), log);
    }
};

TEST_F(FilePrefsTest, WriteIsOnDiskOnlyAfterFlush) {
    auto store = Open();
    store->SetInt("QIM_PLAYER_GEM", 42);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(store->Flush());
    store->SetString("QIM_PLAYER_COIN", "1234567890123");
    {
        auto reread = Open();
        EXPECT_EQ(reread->GetInt("QIM_PLAYER_GEM"), 42);
        EXPECT_FALSE(reread->HasKey("QIM_PLAYER_COIN"));
    }
    store->Flush();
    EXPECT_EQ(Open()->GetInt64("QIM_PLAYER_COIN"), 1234567890123);
}

TEST_F(FilePrefsTest, CrashBetweenWriteAndRenameKeepsPreviousSave) {
    {
        auto store = Open();
        store->SetInt("level", 7);
        store->Flush();
    }
    // What a crash mid-flush leaves behind: a half-written temporary file next to the save.
    std::ofstream(file.string() + ".tmp") << "{\"level\": \"9";
    auto store = Open();
    EXPECT_EQ(store->GetInt("level"), 7);
    store->SetInt("level", 8);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(Open()->GetInt("level"), 8);
}

TEST_F(FilePrefsTest, CorruptFileIsKeptAsideAndGameStartsFromDefaults) {
    std::ofstream(file) << "{ not json";
    auto store = Open();
    EXPECT_FALSE(store->HasKey("anything"));
    EXPECT_EQ(store->GetInt("QIM_PLAYER_LEVEL", 1), 1);
    EXPECT_TRUE(log.Contains("unreadable"));
    EXPECT_EQ(ReadFile(file.string() + ".corrupt-1"), "{ not json");
    store->SetInt("QIM_PLAYER_LEVEL", 2);
    store->Flush();
    EXPECT_EQ(Open()->GetInt("QIM_PLAYER_LEVEL"), 2);
    EXPECT_EQ(ReadFile(file.string() + ".corrupt-1"), "{ not json")
        << "the set-aside copy is never overwritten";
}

TEST_F(FilePrefsTest, UnwritableLocationReportsFailureAndKeepsValuesDirty) {
    PrefStore store(std::make_unique<FilePrefBackend>((dir / "missing" / "prefs.json").string()), log);
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.Dirty());
    EXPECT_EQ(store.GetInt("a"), 1);
}

TEST(PrefStoreTest, TypedAccessorsFallBackToDefaultOnUnparsableText) {
    Logger log;
    PrefStore store(std::make_unique<MemoryPrefBackend>(), log);
    struct Case {
        const char* text;
        int asInt;
        float asFloat;
    } cases[] = {
        {"12", 12, 12.0f},
        {" 7 ", 7, 7.0f},
        {"-3", -3, -3.0f},
        {"1.5", -1, 1.5f},
        {"abc", -1, -1.0f},
        {"", -1, -1.0f},
        {"99999999999", -1, 99999999999.0f},
        {"nan", -1, -1.0f},
    };
    for (const auto& c : cases) {
        store.SetString("k", c.text);
        EXPECT_EQ(store.GetInt("k", -1), c.asInt) << c.text;
        EXPECT_FLOAT_EQ(store.GetFloat("k", -1), c.asFloat) << c.text;
    }
    EXPECT_TRUE(log.Contains("using the default"));
    EXPECT_EQ(store.GetString("absent", "dflt"), "dflt");
}

TEST(PrefStoreTest, FailedBackendWriteKeepsLastGoodSave) {
    Logger log;
    auto backend = std::make_unique<MemoryPrefBackend>();
    MemoryPrefBackend* mem = backend.get();
    PrefStore store(std::move(backend), log);
    store.SetInt("coins", 10);
    ASSERT_TRUE(store.Flush());
    mem->failWrites = true;
    store.SetInt("coins", 20);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(mem->Saved()->at("coins"), "10");
    mem->failWrites = false;
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(mem->Saved()->at("coins"), "20");
}

}  // namespace
}  // namespace mr
