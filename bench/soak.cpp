// A seeded bot that plays 24 simulated hours of the board with runs in between, through the same
// driver commands as mergeroll-cli: it buys, merges, closes whatever opens, takes a video now and
// then, leaves the app for a while, and plays a Level, Endless or Battle run every few minutes.
// It fails when the game stops moving (a run that never ends, a screen nothing closes) and prints
// its memory at the start and the end.
//   soak [--hours H] [--seed N]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

// Resident and peak memory of this process in B (Linux).
struct Memory {
    long rss = 0, peak = 0;
};
Memory ReadMemory() {
    Memory m;
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) m.rss = std::atol(line.c_str() + 6);
        if (line.rfind("VmHWM:", 0) == 0) m.peak = std::atol(line.c_str() + 6);
    }
    return m;
}

// Buttons that close or answer whatever opens over the board or after a run, most wanted first.
const std::vector<std::string> ANSWERS = {
    "ButtonReplay",
    "Offline_Collect",
    "CloseOfflinePanel",
    "ButtonCloseNewPlaneTip",
    "ButtonCloseNewLevelTip",
    "ButtonCloseNewThemePanel",
    "Common_Claim",
    "Common_NoThanks",
    "Upgrade_No",
    "HideAdsUpgradePanel",
    "HideAdsAirDropTipPanel",
    "HideAdsGetTicketPanel",
    "HideAotoMergePanel",
    "HideSpeedUpPanel",
    "ButtonCloseShopPanel",
    "ButtonClose",
    "CloseSponsorBreak",
    "BtnUnPause",
};
// Things a player does on the board now and then, besides buying and merging.
const std::vector<std::string> EXTRAS = {
    "ButtonSpeed2X", "ButtonAutoMerge", "ButtonShowShopPanel", "ButtonSpeedUpByAds", "ButtonAotoMergeByAds",
};
const std::vector<std::string> RUNS = {"ButtonPlayGameLevel", "ButtonPlayEndless", "ButtonPlayBattle"};

class Bot {
  public:
    Bot(uint64_t seed) : random_(seed) {
        mr::GameApp::Options o;
        o.platform = device_.Services();
        o.seed = seed;
        o.draw = false;
        app_ = std::make_unique<mr::GameApp>(std::move(o));
        driver_ = std::make_unique<mr::Driver>(*app_, device_, out_);
    }

    bool Try(const std::string& line) {
        std::string error;
        return driver_->Execute(line, error) == mr::Driver::Result::Ok;
    }
    void Wait(double s) {
        Try("wait " + std::to_string(s));
        simulated_ += s;
    }
    // The game's state; counts a run each time one starts, whatever started it.
    nlohmann::json Dump() {
        auto d = app_->Dump();
        const bool playing = d["state"] == "Playing";
        if (playing && !wasPlaying_) ++runs_[d["mode"].get<std::string>()];
        wasPlaying_ = playing;
        return d;
    }
    double Chance() { return std::uniform_real_distribution<double>(0, 1)(random_); }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // Answers the first open screen over the board; false when none could be answered.
    bool Answer() {
        Try(Chance() < 0.3 ? "ad success" : (Chance() < 0.5 ? "ad fail" : "ad none"));
        for (const auto& b : ANSWERS)
            if (Try("tap " + b)) {
                ++answered_;
                return true;
            }
        return false;
    }

    // Drags one unit onto another of its level, if the board has such a pair.
    bool Merge(const nlohmann::json& places) {
        std::map<int, int> firstOfLevel;
        for (int i = 0; i < static_cast<int>(places.size()); ++i) {
            if (!places[i].is_object() || !places[i].contains("unit")) continue;
            const int level = places[i]["unit"];
            auto it = firstOfLevel.find(level);
            if (it == firstOfLevel.end()) {
                firstOfLevel[level] = i;
                continue;
            }
            if (Try("drag " + std::to_string(i) + " " + std::to_string(it->second))) {
                ++merges_;
                return true;
            }
        }
        return false;
    }

    // One run from its button to the board again; false when it stopped moving or never ended. A
    // random tapper can roll on for a long time in Endless, so after ten minutes it leaves through
    // the pause screen, as a player would.
    bool Run(const std::string& button) {
        if (!button.empty()) {
            if (!Try("tap " + button)) return true;  // locked, or no plays left: nothing started
            // A Battle first searches for its opponent for a few seconds.
            for (int i = 0; i < 40 && Dump()["state"] != "Playing"; ++i) Wait(0.25);
            if (Dump()["state"] != "Playing") return true;  // a dialog instead: answered on the board
        }
        int lastScore = -1;
        double lastProgress = 0;
        for (double t = 0; t < 900; t += 0.25) {
            Wait(0.25);
            const auto s = Dump();
            if (s["state"] == "Playing") {
                const int score = s["score"];
                if (score != lastScore) {
                    lastScore = score;
                    lastProgress = t;
                } else if (t - lastProgress > 60) {
                    std::cerr << "a run stopped moving at score " << score << ": " << s["runner"] << "\n";
                    return false;
                }
                if (t > 600) {
                    Try("tap BtnPause");
                    Try("tap ButtonLeaveRun");
                    ++leftRuns_;
                } else if (Chance() < 0.25) {
                    Try("touch");
                }
                continue;
            }
            if (s["state"] == "Prepare") return true;
            Answer();
        }
        const auto s = Dump();
        std::cerr << "a run from " << button << " is still in " << s["state"] << " " << s["dialogs"]
                  << " after 15 minutes\n";
        return false;
    }

    // Plays until `hours` of game have passed; false when the game got stuck.
    bool Play(double hours) {
        double lastChange = 0;
        std::string lastState;
        double nextRun = 120 + Below(300);
        while (simulated_ < hours * 3600) {
            const auto d = Dump();
            const auto& dialogs = d["dialogs"];
            const bool onBoard = d["state"] == "Prepare" && dialogs.size() == 1 && dialogs[0] == "MergePanel";
            const std::string state = d["state"].get<std::string>() + dialogs.dump();
            if (state != lastState) {
                lastState = state;
                lastChange = simulated_;
            }
            if (!onBoard && simulated_ - lastChange > 600) {
                std::cerr << "stuck for 10 minutes on " << state << "\n";
                return false;
            }
            if (!onBoard) {
                if (d["state"] == "Playing") {
                    if (!Run("")) return false;  // a run that started from a dialog
                } else if (!Answer()) {
                    Wait(1);
                }
                continue;
            }
            if (simulated_ >= nextRun) {
                nextRun = simulated_ + 300 + Below(900);
                if (!Run(RUNS[Below(3)])) return false;
                continue;
            }
            const double r = Chance();
            if (r < 0.35) {
                if (Try("tap BuyPlaneClick")) ++purchases_;
            } else if (r < 0.7) {
                Merge(d["places"]);
            } else if (r < 0.72) {
                Try("tap " + EXTRAS[Below(static_cast<int>(EXTRAS.size()))]);
            } else if (r < 0.725) {
                // Away from the game for up to two hours: offline earnings, a new day now and then.
                const int away = 60 + Below(7200);
                Try("background " + std::to_string(away));
                ++backgrounds_;
            } else if (r < 0.727) {
                Try("reload");
            }
            Wait(0.5 + Chance() * 4);
        }
        return true;
    }

    nlohmann::json Summary() {
        nlohmann::json j;
        j["simulatedHours"] = simulated_ / 3600;
        j["frames"] = app_->GetEngine().Time().frameCount;
        int runs = 0;
        for (const auto& [b, n] : runs_) {
            j["runs"][b] = n;
            runs += n;
        }
        j["runCount"] = runs;
        j["runsLeftThroughPause"] = leftRuns_;
        j["purchases"] = purchases_;
        j["merges"] = merges_;
        j["answered"] = answered_;
        j["backgrounds"] = backgrounds_;
        j["sceneLoads"] = app_->SceneLoads();
        // The headless device keeps every sound it was asked to play, so its record grows with the
        // session; its share of the memory is shown on its own.
        const auto& effects = device_.audio.effects;
        size_t recorderBytes = effects.capacity() * sizeof(effects[0]);
        for (const auto& e : effects)
            if (e.name.capacity() > 15) recorderBytes += e.name.capacity() + 1;
        j["recordedSounds"] = effects.size();
        j["soundRecordKb"] = recorderBytes / 1024;
        j["logLines"] = app_->Log().Lines().size();
        const auto d = Dump();
        j["end"] = {{"coins", d["coins"]},
                    {"unlockLevel", d["unlockLevel"]},
                    {"playerLevel", d["playerLevel"]},
                    {"gameLevel", d["gameLevel"]},
                    {"numPlaces", d["numPlaces"]}};
        return j;
    }

  private:
    std::mt19937_64 random_;
    mr::HeadlessPlatform device_;
    std::ostringstream out_;
    std::unique_ptr<mr::GameApp> app_;
    std::unique_ptr<mr::Driver> driver_;
    double simulated_ = 0;
    std::map<std::string, int> runs_;
    int purchases_ = 0, merges_ = 0, answered_ = 0, backgrounds_ = 0, leftRuns_ = 0;
    bool wasPlaying_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    double hours = 24;
    uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--hours") hours = std::atof(argv[i + 1]);
        if (a == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    const Memory atStart = ReadMemory();
    Bot bot(seed);
    bot.Wait(1);
    const Memory afterStart = ReadMemory();
    const bool ok = bot.Play(hours);
    const Memory atEnd = ReadMemory();
    nlohmann::json j = bot.Summary();
    j["seed"] = seed;
    j["ok"] = ok;
    j["memoryKb"] = {{"beforeStart", atStart.rss},
                     {"afterStart", afterStart.rss},
                     {"end", atEnd.rss},
                     {"peak", atEnd.peak}};
    std::cout << j.dump(2) << "\n";
    return ok ? 0 : 1;
}
