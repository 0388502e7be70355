#pragma once
// The real mergeroll-cli binary run on a script, as a player or a bot would run it, and other
// programs a test runs (node with a browser).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace mr::testing {

// A shell command's standard output and its status as pclose gives it (0: it exited with 0).
struct CommandRun {
    int status = -1;
    std::string out;
};

inline CommandRun RunCommand(const std::string& cmd) {
    CommandRun r;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf{};
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
        r.status = pclose(p);
    }
    return r;
}

struct CliRun {
    int status = -1;
    std::string out, err;
};

// Runs mergeroll-cli with `extraArgs` on `script`; its standard output, error and exit status.
inline CliRun RunCli(const std::string& script, const std::string& extraArgs = "",
                     const std::string& tag = "") {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "mr-cli-test";
    fs::create_directories(dir);
    const std::string id = std::to_string(::getpid()) + "-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + tag;
    const fs::path scriptFile = dir / (id + ".mrs"), errFile = dir / (id + ".err");
    std::ofstream(scriptFile) << script;
    const std::string cmd = std::string(MR_CLI_PATH) + " " + extraArgs + " --script " + scriptFile.string() +
                            " 2>" + errFile.string();
    CliRun r;
    const CommandRun run = RunCommand(cmd);
    r.out = run.out;
    r.status = WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
    std::ifstream e(errFile);
    std::stringstream ss;
    ss << e.rdbuf();
    r.err = ss.str();
    return r;
}

}  // namespace mr::testing
