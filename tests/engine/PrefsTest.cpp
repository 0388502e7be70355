/*
 * Tests the preference store over two backends: a JSON file on disk and an in-memory one that can
 * be told to fail. Setters change values in memory, and Flush hands them to the backend and
 * reports whether the save succeeded. The file tests open further stores on the same path to see
 * what a restart would find, and look beside the save for temporary and set-aside copies. Several
 * tests check that a failed or refused save leaves the previous data in place.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/Prefs.h"

namespace mr {
namespace {

namespace fs = std::filesystem;

// Returns the whole file as text, or an empty string if it cannot be opened.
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
        // One directory per test name keeps the tests apart; removing it first clears what an
        // aborted run left.
        dir = fs::temp_directory_path() /
              ("mr-prefs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "prefs.json";
    }
    void TearDown() override { fs::remove_all(dir); }
    // Builds a new store on the same path, which stands for the next start of the game: it knows
    // just what reached the disk.
    std::unique_ptr<PrefStore> Open() {
        return std::make_unique<PrefStore>(std::make_unique<FilePrefBackend>(file.string()), log);
    }
};

TEST_F(FilePrefsTest, WriteIsOnDiskOnlyAfterFlush) {
    auto store = Open();
    store->SetInt("QIM_PLAYER_GEM", 42);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(store->Flush());
    // Set after the flush, so the second store must not see it. Values are kept as text, and this
    // one needs 64 bits when read as a number.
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
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"))
        << "the leftover of the interrupted save is removed on start";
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
    // The bad file is kept under a numbered name with its exact bytes, so its contents are not
    // lost when the next save is written.
    EXPECT_EQ(ReadFile(file.string() + ".corrupt-1"), "{ not json");
    store->SetInt("QIM_PLAYER_LEVEL", 2);
    store->Flush();
    EXPECT_EQ(Open()->GetInt("QIM_PLAYER_LEVEL"), 2);
    EXPECT_EQ(ReadFile(file.string() + ".corrupt-1"), "{ not json")
        << "the set-aside copy is never overwritten";
}

TEST_F(FilePrefsTest, CorruptFileThatCannotBeSetAsideIsLeftUntouched) {
    std::ofstream(file) << "{ not json";
    // Every place a copy could go is taken, so the unreadable save cannot be moved out of the way.
    for (int n = 1; n <= 100; ++n) std::ofstream(file.string() + ".corrupt-" + std::to_string(n)) << n;
    auto store = Open();
    EXPECT_TRUE(log.Contains("left untouched"));
    store->SetInt("QIM_PLAYER_LEVEL", 2);
    // Saving would destroy the one copy of the unreadable data, so Flush refuses.
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(ReadFile(file), "{ not json");
    EXPECT_EQ(ReadFile(file.string() + ".corrupt-1"), "1");
}

// Runs `body` in a child process as a user that cannot read what it does not own (the tests may run
// as root, which reads every file whatever its mode) and expects it to return true there.
void ExpectInUnprivilegedChild(const std::function<bool()>& body) {
    // The child reports through its exit code, since a failed expectation inside it would not
    // reach this process: 0 is success, 1 a false body, 3 a failed change of user. The group is
    // changed before the user, because afterwards the right to do so is gone. _Exit skips the
    // destructors and exit handlers inherited from the parent.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
            std::_Exit(body() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(FilePrefsTest, AnExistingSaveThatCannotBeReadIsNeverOverwritten) {
    const std::string saved = "{\"QIM_PLAYER_GEM\": \"42\"}";
    struct Case {
        const char* what;
        std::function<void()> arrange;  // puts an existing save at `file` that cannot be opened
        bool unprivileged;              // the open must fail for a user without rights
    } cases[] = {
        {"a file without read permission",
         [&] {
             std::ofstream(file) << saved;
             // The directory is open to everyone, so the file's own mode is the single obstacle; a
             // rename over the save would succeed if the store tried one.
             fs::permissions(dir, fs::perms::all);
             fs::permissions(file, fs::perms::none);
         },
         true},
        {"a directory at the save's path",
         [&] {
             fs::create_directories(file);
             std::ofstream(file / "keep") << saved;
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.arrange();
        // May run in a child process, so it gathers its findings into one bool and uses its own
        // logger. The new value must stay readable, both flushes must refuse, and the log must
        // name the path.
        auto check = [&] {
            Logger childLog;
            PrefStore store(std::make_unique<FilePrefBackend>(file.string()), childLog);
            store.SetInt("QIM_PLAYER_GEM", 7);
            const bool refused = !store.Flush() && !store.Flush();
            return store.GetInt("QIM_PLAYER_GEM") == 7 && refused && childLog.Contains("cannot be read") &&
                   childLog.Contains(file.string());
        };
        if (c.unprivileged)
            ExpectInUnprivilegedChild(check);
        else
            EXPECT_TRUE(check());
        // Rights come back before the checks below read the save and before the tree is removed.
        fs::permissions(dir, fs::perms::owner_all);
        if (fs::is_directory(file)) {
            EXPECT_EQ(ReadFile(file / "keep"), saved);
        } else {
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(ReadFile(file), saved);
        }
        EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
        EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1")) << "nothing is renamed";
    }
}

TEST_F(FilePrefsTest, UnwritableLocationReportsFailureAndKeepsValuesDirty) {
    // The parent directory does not exist, and the backend does not create it.
    PrefStore store(std::make_unique<FilePrefBackend>((dir / "missing" / "prefs.json").string()), log);
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.Dirty());
    EXPECT_EQ(store.GetInt("a"), 1);
}

TEST(PrefStoreTest, TypedAccessorsFallBackToDefaultOnUnparsableText) {
    Logger log;
    PrefStore store(std::make_unique<MemoryPrefBackend>(), log);
    // An int needs the entire text to be a whole number in range: 1.5 is not cut to 1, and
    // 99999999999 overflows int yet still reads as a float. Surrounding spaces are accepted; nan
    // is refused even as a float.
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

TEST(PrefStoreTest, AFailedSaveIsLoggedOncePerStreakOfFailures) {
    Logger log;
    auto backend = std::make_unique<MemoryPrefBackend>();
    // Stays valid after the move, because the store then owns the backend and is alive to the end
    // of the test.
    MemoryPrefBackend* mem = backend.get();
    PrefStore store(std::move(backend), log);
    auto failures = [&] {
        int n = 0;
        for (const auto& l : log.Lines()) n += l.text.find("could not be saved") != std::string::npos;
        return n;
    };
    mem->failWrites = true;
    for (int i = 0; i < 5; ++i) {
        store.SetInt("coins", i);
        EXPECT_FALSE(store.Flush());
    }
    EXPECT_EQ(failures(), 1);
    mem->failWrites = false;
    store.SetInt("coins", 10);
    EXPECT_TRUE(store.Flush());
    mem->failWrites = true;
    store.SetInt("coins", 11);
    EXPECT_FALSE(store.Flush());
    store.SetInt("coins", 12);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(failures(), 2) << "a new streak after a good save is reported again";
}

TEST(PrefStoreTest, AHugeUnreadableValueIsNotCopiedIntoTheLog) {
    Logger log;
    PrefStore store(std::make_unique<MemoryPrefBackend>(), log);
    store.SetString("k", std::string(10'000'000, 'x'));
    for (int i = 0; i < 100; ++i) EXPECT_EQ(store.GetInt("k", 3), 3);
    size_t logged = 0;
    for (const auto& l : log.Lines()) logged += l.text.size();
    // That is under 10 characters per read on average, so neither the value nor a full warning for
    // each read can have been logged.
    EXPECT_LT(logged, 1000u);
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
    // No new Set is needed: the failed flush left 20 pending, and this one writes it.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(mem->Saved()->at("coins"), "20");
}

}  // namespace
}  // namespace mr
