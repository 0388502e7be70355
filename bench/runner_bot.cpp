// A season of seeded bot runs, end to end through the headless driver: 200 Level runs over levels 1
// to 40, 200 Endless runs and 200 Battle runs against the rival over ranks 1 to 21, in every theme
// with both kinds of runner. The bot taps when the tile
// its next step would land on is unsafe (a hole, a trap, off the field, or a tile with no safe way
// on for the next two steps) and gets a decision wrong now and then, more often as the pace rises.
// Prints how the runs ended, the scores, and in Endless what share of the runs that reach each
// difficulty step live to see the next one. Exits non-zero when a run got stuck or did not find its
// way back to the board.
//   runner_bot [runs per mode, default 200] [mistake chance, default 0.005] [look-ahead, default 3]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/RunnerSeason.h"

namespace {

using mr::SeasonPlan;
using mr::SeasonRun;

// Two characters per theme, one of each kind: 001 Japan, 007 Snow, 013 Christmas, 019 Halloween,
// 025 DuChang, 031 Jungle blocks, rolling and hopping bodies.
const char* const CHARACTERS[] = {"001", "006", "007", "010", "013", "014",
                                  "019", "020", "025", "027", "031", "035"};

int Quantile(std::vector<int> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

void PrintScores(const char* title, const std::vector<SeasonRun>& runs) {
    std::vector<int> scores;
    double sum = 0;
    for (const auto& r : runs) {
        scores.push_back(r.score);
        sum += r.score;
    }
    std::printf("  %s scores: min %d, p10 %d, p25 %d, median %d, p75 %d, p90 %d, max %d, mean %.1f\n", title,
                Quantile(scores, 0), Quantile(scores, 0.1), Quantile(scores, 0.25), Quantile(scores, 0.5),
                Quantile(scores, 0.75), Quantile(scores, 0.9), Quantile(scores, 1),
                runs.empty() ? 0 : sum / runs.size());
}

void PrintEnds(const std::vector<SeasonRun>& runs) {
    std::map<std::string, int> ends;
    for (const auto& r : runs) ++ends[r.end];
    std::printf("  ends:");
    for (const auto& [what, n] : ends)
        std::printf(" %s %d (%.0f%%)", what.c_str(), n, 100.0 * n / runs.size());
    std::printf("\n");
}

void PrintByThemeAndKind(const std::vector<SeasonRun>& runs) {
    std::map<std::string, std::pair<int, double>> by;
    for (const auto& r : runs) {
        auto& e = by[std::string(mr::WorldThemeName(r.theme)) + "/" + mr::AnimationTypeName(r.kind)];
        ++e.first;
        e.second += r.score;
    }
    std::printf("  by theme and kind (runs, mean score):");
    for (const auto& [k, e] : by) std::printf(" %s %d %.0f;", k.c_str(), e.first, e.second / e.first);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    const int perMode = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const double mistakes = argc > 2 ? std::atof(argv[2]) : 0.005;
    const mr::RunnerBot::Options bot{mistakes, argc > 3 ? std::atoi(argv[3]) : 3, 99, 0.25f};
    std::vector<SeasonRun> level, endless;
    int problems = 0;
    for (int i = 0; i < perMode; ++i) {
        SeasonPlan p;
        p.mode = mr::GameMode::Level;
        p.level = 1 + i % 40;
        p.character = CHARACTERS[i % 12];
        p.seed = 1000 + static_cast<uint64_t>(i);
        level.push_back(mr::PlaySeasonRun(
            p, {bot.mistakeChance, bot.lookAhead, bot.seed + static_cast<uint64_t>(i), bot.paceOfMistakes}));
    }
    for (int i = 0; i < perMode; ++i) {
        SeasonPlan p;
        p.mode = mr::GameMode::Endless;
        p.level = 5 + i % 4;  // players who have just opened Endless (it opens after level 4)
        p.character = CHARACTERS[(i * 5) % 12];
        p.seed = 5000 + static_cast<uint64_t>(i);
        endless.push_back(
            mr::PlaySeasonRun(p, {bot.mistakeChance, bot.lookAhead,
                                  bot.seed + 7919 * static_cast<uint64_t>(i), bot.paceOfMistakes}));
    }
    std::vector<SeasonRun> battle;
    for (int i = 0; i < perMode; ++i) {
        SeasonPlan p;
        p.mode = mr::GameMode::Battle;
        p.level = 5 + i % 4;
        p.battleLevel = 1 + i % 21;
        p.character = CHARACTERS[(i * 7) % 12];
        p.seed = 9000 + static_cast<uint64_t>(i);
        battle.push_back(
            mr::PlaySeasonRun(p, {bot.mistakeChance, bot.lookAhead,
                                  bot.seed + 104729 * static_cast<uint64_t>(i), bot.paceOfMistakes}));
    }
    for (const auto& r : battle)
        if (!r.rivalMade) {
            ++problems;
            std::printf("PROBLEM: Battle rank %d seed %llu: no rival\n", r.plan.battleLevel,
                        static_cast<unsigned long long>(r.plan.seed));
        }
    for (const auto* runs : {&level, &endless, &battle})
        for (const auto& r : *runs)
            if (r.stuck || !r.backOnBoard) {
                ++problems;
                std::printf("PROBLEM: %s level %d character %s seed %llu: %s%s\n",
                            mr::GameModeName(r.plan.mode), r.plan.level, r.plan.character.c_str(),
                            static_cast<unsigned long long>(r.plan.seed), r.end.c_str(),
                            r.backOnBoard ? "" : ", not back on the board");
            }

    std::printf("Runner bot season: %d Level, %d Endless and %d Battle runs, mistake chance %.3f\n", perMode,
                perMode, perMode, mistakes);
    std::printf("Level (levels 1-40):\n");
    int won = 0;
    std::map<int, std::pair<int, int>> byBand;
    for (const auto& r : level) {
        won += r.finished;
        auto& b = byBand[(r.plan.level - 1) / 10];
        ++b.first;
        b.second += r.finished;
    }
    std::printf("  finished %d of %zu (%.0f%%);", won, level.size(), 100.0 * won / level.size());
    for (const auto& [band, e] : byBand)
        std::printf(" levels %d-%d: %d/%d;", band * 10 + 1, band * 10 + 10, e.second, e.first);
    std::printf("\n");
    PrintScores("Level", level);
    PrintEnds(level);
    PrintByThemeAndKind(level);

    std::printf("Endless (levels 5-8):\n");
    PrintScores("Endless", endless);
    PrintEnds(endless);
    PrintByThemeAndKind(endless);
    std::printf("  difficulty steps (every 100 points): reached -> lived to the next\n");
    for (int step = 1;; ++step) {
        int reached = 0, next = 0;
        for (const auto& r : endless) {
            reached += r.score >= 100 * step;
            next += r.score >= 100 * (step + 1);
        }
        if (reached == 0) break;
        std::printf("    step %2d (%4d points): %3d runs -> %3d (%.0f%%)\n", step, 100 * step, reached, next,
                    100.0 * next / reached);
    }
    std::printf("  pooled by three steps:");
    for (int from = 1; from <= 12; from += 3) {
        int reached = 0, next = 0;
        for (int step = from; step < from + 3; ++step)
            for (const auto& r : endless) {
                reached += r.score >= 100 * step;
                next += r.score >= 100 * (step + 1);
            }
        if (reached == 0) break;
        std::printf(" steps %d-%d %.0f%% of %d;", from, from + 2, 100.0 * next / reached, reached);
    }
    std::printf("\n");
    std::printf("Battle (ranks 1-21, against the rival):\n");
    int battleWon = 0;
    std::map<int, std::pair<int, int>> byRank;
    for (const auto& r : battle) {
        battleWon += r.won;
        auto& b = byRank[(r.plan.battleLevel - 1) / 7];
        ++b.first;
        b.second += !r.won;
    }
    std::printf("  player won %d of %zu (%.0f%%); the rival's win rate by rank:", battleWon, battle.size(),
                100.0 * battleWon / battle.size());
    for (const auto& [band, e] : byRank)
        std::printf(" ranks %d-%d: %d/%d (%.0f%%);", band * 7 + 1, band * 7 + 7, e.second, e.first,
                    100.0 * e.second / e.first);
    std::printf("\n");
    PrintScores("Battle", battle);
    PrintEnds(battle);
    for (const auto* runs : {&level, &endless, &battle}) {
        std::map<int, int> chains, rivalChains, helpers;
        for (const auto& r : *runs) {
            ++chains[r.mostFollowers];
            ++rivalChains[r.mostRivalFollowers];
            ++helpers[r.helpers];
        }
        const bool battleRuns = runs->front().plan.mode == mr::GameMode::Battle;
        std::printf("  %s: longest chain behind the player (followers: runs):",
                    mr::GameModeName(runs->front().plan.mode));
        for (const auto& [n, k] : chains) std::printf(" %d: %d;", n, k);
        if (battleRuns) {
            std::printf(" behind the rival:");
            for (const auto& [n, k] : rivalChains) std::printf(" %d: %d;", n, k);
        }
        std::printf(" helpers taken by both sides:");
        for (const auto& [n, k] : helpers) std::printf(" %d: %d;", n, k);
        std::printf("\n");
    }
    std::printf("stuck or lost runs: %d\n", problems);
    return problems == 0 ? 0 : 1;
}
