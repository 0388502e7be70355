// The save file through the real mergeroll-cli: what an unreadable save, a directory in its place
// and a kill in the middle of a save do to it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Prefs.h"

namespace mr {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct SaveSafetyTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("mr-save-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    fs::path Script(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p) << text;
        return p;
    }
};

// Runs mergeroll-cli on a save and a script, optionally as a user without rights to what it does
// not own (the tests may run as root, which reads every file whatever its mode). Returns the exit
// status, or -1 when it did not exit normally.
int RunCli(const fs::path& prefs, const fs::path& script, bool unprivileged) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 1);
        ::dup2(devNull, 2);
        if (unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(90);
        ::execl(MR_CLI_PATH, MR_CLI_PATH, "--prefs", prefs.c_str(), "--script", script.c_str(), nullptr);
        ::_exit(91);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SaveSafetyTest, ASaveThatExistsButCannotBeReadIsNeitherReplacedNorRenamed) {
    const std::string saved = "{\"QIM_PLAYER_COIN\": \"987654\"}";
    const fs::path script = Script("play.mrs",
                                   // Past the first hand of the tutorial, which would hold the
                                   // buy button back.
                                   "wait 1\nset TutorialMergeStep 3\nreload\nwait 0.2\n"
                                   "tap BuyPlaneClick\nwait 5\nreload\nquit\n");
    fs::permissions(script, fs::perms::all);
    fs::permissions(dir, fs::perms::all);  // the unprivileged player may write next to the save
    struct Case {
        const char* what;
        fs::path prefs;
        bool unprivileged;
    } cases[] = {
        {"a save file without read permission", dir / "noread.json", true},
        {"a directory at the save's path", dir / "folder.json", false},
    };
    std::ofstream(cases[0].prefs) << saved;
    fs::permissions(cases[0].prefs, fs::perms::none);
    fs::create_directories(cases[1].prefs);
    std::ofstream(cases[1].prefs / "inside") << saved;

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RunCli(c.prefs, script, c.unprivileged), 0) << "the game plays on from defaults";
        EXPECT_FALSE(fs::exists(c.prefs.string() + ".tmp"));
        EXPECT_FALSE(fs::exists(c.prefs.string() + ".corrupt-1")) << "nothing is moved aside";
    }
    fs::permissions(cases[0].prefs, fs::perms::owner_read);
    EXPECT_EQ(ReadFile(cases[0].prefs), saved);
    ASSERT_TRUE(fs::is_directory(cases[1].prefs));
    EXPECT_EQ(ReadFile(cases[1].prefs / "inside"), saved);
}

// The order of the system calls of every save, as strace sees them: the temporary file is written
// and synced before it is renamed over the save, and the folder is synced after the rename, so a
// power cut leaves the old save or the new one, never an empty file.
TEST_F(SaveSafetyTest, EverySaveIsSyncedBeforeItReplacesTheLastAndTheFolderAfter) {
    if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    const fs::path prefs = dir / "prefs.json", trace = dir / "trace.txt";
    const fs::path script = Script("save.mrs", "set A 1\nset B 2\ntap BuyPlaneClick\nquit\n");
    // LeakSanitizer cannot run under a tracer; the sanitizer build's other checks still do.
    const std::string cmd =
        "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" strace -f -qq -e "
        "trace=openat,fsync,rename,renameat,renameat2 -o " +
        trace.string() + " " + MR_CLI_PATH + " --prefs " + prefs.string() + " --script " + script.string() +
        " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(trace);
    enum class Step { Idle, Written, Synced, Renamed, FolderOpen } step = Step::Idle;
    std::string fd, dirFd;
    int saves = 0;
    const std::string tmp = "\"" + prefs.string() + ".tmp\"";
    for (std::string line; std::getline(in, line);) {
        const auto result = line.substr(line.rfind('=') + 1);
        const std::string returned = result.substr(result.find_first_not_of(' '));
        if (line.find("openat(") != std::string::npos && line.find(tmp) != std::string::npos) {
            EXPECT_EQ(step, Step::Idle) << line;
            step = Step::Written;
            fd = returned;
        } else if (step == Step::Written && line.find("fsync(" + fd + ")") != std::string::npos) {
            step = Step::Synced;
        } else if (line.find("rename(" + tmp) != std::string::npos) {
            EXPECT_EQ(step, Step::Synced) << "renamed before the data was synced: " << line;
            step = Step::Renamed;
        } else if (step == Step::Renamed && line.find("O_DIRECTORY") != std::string::npos &&
                   line.find("\"" + dir.string() + "\"") != std::string::npos) {
            step = Step::FolderOpen;
            dirFd = returned;
        } else if (step == Step::FolderOpen && line.find("fsync(" + dirFd + ")") != std::string::npos) {
            step = Step::Idle;
            ++saves;
        }
    }
    EXPECT_EQ(step, Step::Idle) << "the last save did not end with the folder synced";
    EXPECT_GE(saves, 3);
}

// One run of the driver on a save, killed with SIGKILL after it has acknowledged `acks` saves and
// a short random delay more. The script saves in a loop: `set Counter N` is written at once and
// `get Counter` then prints N, so a printed N is a save the game has reported done.
struct KillTrial {
    int lastAck = 0;       // the highest N printed before the kill
    bool tmpLeft = false;  // the kill fell inside a save (its temporary file was still there)
};

// With `inTheWrite`, the delay starts when the next save's temporary file appears, so the kill lands
// in the write, the sync or the rename; otherwise anywhere after the acknowledgement.
KillTrial KillDuringSaves(const fs::path& prefs, const fs::path& script, int acks, int delayUs,
                          bool inTheWrite) {
    int master = -1, slave = -1;
    // A terminal, so the driver's output is line buffered and each printed N arrives at once.
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(master);
        ::dup2(slave, 1);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 2);
        ::execl(MR_CLI_PATH, MR_CLI_PATH, "--prefs", prefs.c_str(), "--script", script.c_str(), nullptr);
        ::_exit(91);
    }
    ::close(slave);
    KillTrial t;
    std::string pending;
    int seen = 0;
    char buf[256];
    while (seen < acks) {
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) break;  // the script ran to its end first
        pending.append(buf, static_cast<size_t>(n));
        for (size_t eol; (eol = pending.find('\n')) != std::string::npos; pending.erase(0, eol + 1)) {
            const std::string line = pending.substr(0, eol);
            if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) {
                t.lastAck = std::atoi(line.c_str());
                ++seen;
            }
        }
    }
    const std::string tmp = prefs.string() + ".tmp";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (inTheWrite && !fs::exists(tmp) && std::chrono::steady_clock::now() < giveUp) {
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // Anything printed between the last read and the kill was acknowledged too.
    pending.clear();
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) pending.append(buf, static_cast<size_t>(n));
    std::istringstream rest(pending);
    for (std::string line; std::getline(rest, line);)
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
            t.lastAck = std::atoi(line.c_str());
    ::close(master);
    t.tmpLeft = fs::exists(prefs.string() + ".tmp");
    return t;
}

TEST_F(SaveSafetyTest, AKillAtAnyMomentOfASaveLeavesAWholeSaveNoOlderThanTheLastAcknowledged) {
    constexpr int TRIALS = 120;
    constexpr int SAVES = 24;
    // Ballast makes each save take a moment to write.
    const std::string ballast(64 * 1024, 'b');
    std::string text = "set Ballast " + ballast + "\n";
    for (int n = 1; n <= SAVES; ++n) {
        text += "set Counter " + std::to_string(n) + "\nget Counter\n";
        if (n % 8 == 0) text += "tap BuyPlaneClick\nwait 0.05\n";  // the game's own saves in between
    }
    const fs::path script = Script("saves.mrs", text);
    const fs::path prefs = dir / "prefs.json";

    std::mt19937 random(20261224);
    int insideASave = 0;
    for (int trial = 0; trial < TRIALS; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        fs::remove(prefs);
        fs::remove(prefs.string() + ".tmp");
        const int acks = std::uniform_int_distribution<int>(1, SAVES - 1)(random);
        // Every other kill aims at the write itself, the rest at any moment of the saving loop.
        const bool inTheWrite = trial % 2 == 1;
        const int delayUs = std::uniform_int_distribution<int>(0, inTheWrite ? 300 : 3000)(random);
        const KillTrial t = KillDuringSaves(prefs, script, acks, delayUs, inTheWrite);
        ASSERT_GE(t.lastAck, 1);
        insideASave += t.tmpLeft;

        Logger log;
        PrefStore store(std::make_unique<FilePrefBackend>(prefs.string()), log);
        EXPECT_FALSE(log.Contains("unreadable")) << ReadFile(prefs).substr(0, 200);
        EXPECT_FALSE(fs::exists(prefs.string() + ".tmp")) << "the next start clears the cut-short save";
        const int64_t counter = store.GetInt64("Counter", -1);
        EXPECT_GE(counter, t.lastAck) << "behind the last acknowledged save";
        EXPECT_LE(counter, t.lastAck + 1) << "only the save in progress can be ahead of its acknowledgement";
        EXPECT_EQ(store.GetString("Ballast"), ballast);
    }
    // Proof that the kills fell where it matters, not only between saves.
    EXPECT_GE(insideASave, TRIALS / 4) << insideASave << " of " << TRIALS << " kills fell inside a save";
    std::cout << "[ kills inside a save: " << insideASave << " of " << TRIALS << " ]\n";
}

}  // namespace
}  // namespace mr
