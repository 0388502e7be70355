// mergeroll-runbot: bot runs recorded by the game, and records played again.
//   mergeroll-runbot record MODE COUNT [FIRST]   one record a line (JSON) for runs FIRST … of MODE
//   mergeroll-runbot replay                      (native) reads records a line, prints each outcome
//                                                and a summary; exit status 1 when any differs
// The page's build of it runs under node, so a run recorded by the WebAssembly game can be
// replayed by the native one (bench/replay_sweep.sh).
#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/RecordedBotRun.h"
#include "engine/Clock.h"
#include "runner/RunRecord.h"

namespace {

int Record(const std::string& modeName, int count, int first) {
    mr::GameMode mode = mr::GameMode::Level;
    if (modeName == "endless")
        mode = mr::GameMode::Endless;
    else if (modeName == "battle")
        mode = mr::GameMode::Battle;
    else if (modeName != "level") {
        std::cerr << "unknown mode " << modeName << "\n";
        return 2;
    }
    for (int i = first; i < first + count; ++i) {
        mr::ManualClock clock;
        mr::PlatformServices platform;
        platform.deviceClock = &clock;
        platform.unbiasedClock = &clock;
        const auto record = mr::PlayRecordedBotRun(mr::SweepPlan(mode, i), std::move(platform));
        if (record)
            std::cout << mr::RunRecordToJson(*record) << "\n";
        else
            std::cout << "{\"unrecorded\":" << i << "}\n";
    }
    std::cout.flush();
    return 0;
}

}  // namespace

#ifndef __EMSCRIPTEN__
namespace {

int Replay() {
    int played = 0, equal = 0, refused = 0, unrecorded = 0;
    double seconds = 0;
    for (std::string line; std::getline(std::cin, line);) {
        if (line.empty()) continue;
        if (line.find("\"unrecorded\"") != std::string::npos) {
            ++unrecorded;
            continue;
        }
        std::string error;
        const auto record = mr::RunRecordFromJson(line, &error);
        ++played;
        if (!record) {
            ++refused;
            std::cout << nlohmann::json({{"ok", false}, {"reason", "bad-record"}, {"error", error}}).dump()
                      << "\n";
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        const mr::ReplayOutcome out = mr::ReplayRun(*record);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        equal += out.ok;
        refused += !out.ok;
        std::cout << nlohmann::json({{"ok", out.ok},
                                     {"reason", out.reason},
                                     {"mode", mr::GameModeName(record->mode)},
                                     {"claimed", record->score},
                                     {"computed", out.score},
                                     {"frames", out.frames}})
                         .dump()
                  << "\n";
    }
    std::cout << nlohmann::json({{"summary", true},
                                 {"played", played},
                                 {"equal", equal},
                                 {"refused", refused},
                                 {"unrecorded", unrecorded},
                                 {"replaySecondsPerRun", played ? seconds / played : 0.0}})
                     .dump()
              << "\n";
    return refused == 0 && played > 0 ? 0 : 1;
}

}  // namespace
#endif

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "record" && argc >= 4)
        return Record(argv[2], std::stoi(argv[3]), argc > 4 ? std::stoi(argv[4]) : 0);
#ifndef __EMSCRIPTEN__
    if (command == "replay") return Replay();
#endif
    std::cerr << "usage: mergeroll-runbot record level|endless|battle COUNT [FIRST] | replay\n";
    return 2;
}
