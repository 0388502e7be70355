// The service under load, on loopback (bench/server_load.sh runs the whole measurement):
//   server_load record OUT RUNS [THREADS]   records RUNS bot runs (every mode, each its own seed)
//   server_load replay RECORDS [COUNT]      replays records on one core: the cost of a run's check
//   server_load load PORT RECORDS PLAYERS SECONDS [THINK_MS] [ACKED]
//       PLAYERS simulated players, each: a new player, then submit a run, read its board, now and
//       then store a save, wait THINK_MS, again, for SECONDS; prints throughput and p50/p99 per
//       request kind; ACKED receives the line number of every run the server acknowledged
//   server_load verify PORT RECORDS ACKED   every acknowledged run is still stored (sent again, it
//       is a duplicate)
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/RunnerSeason.h"
#include "data/SaveTransfer.h"
#include "runner/RunRecord.h"

using namespace mr;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// Empty lines are dropped, so an index into the result counts non-empty lines from 0. Load writes
// such indices and Verify looks them up, so both must be given the same records file. A file that
// cannot be opened gives an empty vector.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

// Workers share one counter and each fills only the slot of the run it claimed, so the vector
// needs no lock. The output follows run order whatever the thread count.
int Record(const std::string& out, int runs, int threads) {
    std::vector<std::string> lines(static_cast<size_t>(runs));
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            // The atomic increment hands each run number to one worker. A worker stops on drawing
            // a number at or past runs.
            for (int i; (i = next++) < runs;) {
                SeasonPlan plan;
                // The settings follow from i alone: i = 7 gives mode 1, level 2 + 2 = 4, battle
                // level 1 + 2 = 3, character "007" and seed 100007. Dividing by 3 first lets three
                // runs in a row share their levels while the mode changes. Levels stay within 2 to
                // 21 and battle levels within 1 to 6.
                plan.mode = static_cast<GameMode>(i % 3);
                plan.level = 2 + (i / 3) % 20;
                plan.battleLevel = 1 + (i / 3) % 6;
                static const char* const characters[] = {"001", "007", "013", "019", "025", "031"};
                plan.character = characters[i % 6];
                plan.seed = 100000 + static_cast<uint64_t>(i);
                const SeasonRun run =
                    PlaySeasonRun(plan, {0.02, 2, 7 + static_cast<uint64_t>(i), 0.25f}, 600);
                // A run that yields no record leaves its slot empty, and the write loop passes
                // over it.
                if (run.record) lines[static_cast<size_t>(i)] = RunRecordToJson(*run.record);
            }
        });
    for (auto& t : pool) t.join();
    std::ofstream file(out);
    int kept = 0;
    for (const std::string& l : lines)
        if (!l.empty()) {
            file << l << "\n";
            ++kept;
        }
    std::printf("recorded %d runs into %s\n", kept, out.c_str());
    return kept > 0 ? 0 : 1;
}

// The clock starts after the file is read, so the time covers parsing each record as well as
// replaying it, all on the calling thread.
int Replay(const std::string& path, int count) {
    const std::vector<std::string> lines = ReadLines(path);
    double frames = 0, gameSeconds = 0;
    int played = 0, failed = 0;
    const auto start = Clock::now();
    for (const std::string& line : lines) {
        if (played >= count) break;
        const auto record = RunRecordFromJson(line);
        // A line that does not parse counts neither towards count nor as a failure.
        if (!record) continue;
        const ReplayOutcome o = ReplayRun(*record);
        failed += !o.ok;
        frames += static_cast<double>(o.frames);
        gameSeconds += record->GameSeconds();
        ++played;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf(
        "replayed %d runs on one core in %.2f s: %.2f ms a run, %.0f frames and %.1f game seconds a run "
        "on average, %.0f runs a second per core; %d did not replay\n",
        played, seconds, 1000 * seconds / std::max(1, played), frames / std::max(1, played),
        gameSeconds / std::max(1, played), played / seconds, failed);
    return failed == 0 ? 0 : 1;
}

// Shared by all player threads of Load. Add takes the lock for both maps; Load reads them without
// it, which holds only because it joins the threads first.
struct Stats {
    std::mutex mutex;
    std::map<std::string, std::vector<double>> ms;
    std::map<std::string, int> statuses;
    void Add(const std::string& kind, double millis, int status) {
        std::lock_guard lock(mutex);
        ms[kind].push_back(millis);
        // The key joins kind and status, as in "run 201"; status 0 stands for a request that got
        // no response.
        ++statuses[kind + " " + std::to_string(status)];
    }
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// Each player sends its next request only after the previous one returns, so at most `players`
// requests are open at once and a slow server lowers the measured rate.
int Load(int port, const std::string& recordsPath, int players, double seconds, int thinkMs,
         const std::string& ackedPath) {
    const std::vector<std::string> records = ReadLines(recordsPath);
    // Also keeps the modulo by records.size() below from dividing by zero.
    if (records.empty()) return std::fprintf(stderr, "no records in %s\n", recordsPath.c_str()), 1;
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex ackedMutex;
    std::ofstream acked;
    // Appending keeps the indices of earlier load runs; Verify's set folds repeats.
    if (!ackedPath.empty()) acked.open(ackedPath, std::ios::app);
    Stats stats;
    const auto start = Clock::now();
    const auto end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    const std::string save = SaveTransfer::Export({{"QIM_PLAYER_COIN", "1234"}, {"QIM_GAME_LEVEL", "9"}});
    std::vector<std::thread> threads;
    for (int p = 0; p < players; ++p)
        threads.emplace_back([&, p] {
            httplib::Client c("127.0.0.1", port);
            c.set_connection_timeout(10, 0);
            c.set_read_timeout(60, 0);
            auto timed = [&](const std::string& kind, auto&& call) {
                const auto t0 = Clock::now();
                httplib::Result r = call();
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                // A run sent again is refused before any replay: counted apart from those replayed.
                stats.Add(kind == "run" && r && r->status == 409 ? "rerun" : kind, ms, r ? r->status : 0);
                return r;
            };
            std::string token;
            // Gives up after 20 tries or at the deadline; a player left without a token sends
            // nothing more.
            for (int attempt = 0; token.empty() && attempt < 20 && Clock::now() < end; ++attempt) {
                auto r = timed("player", [&] { return c.Post("/v1/players", "", "application/json"); });
                if (r && r->status == 201) token = json::parse(r->body)["token"];
            }
            if (token.empty()) return;
            c.set_bearer_token_auth(token.c_str());
            // The deadline is tested between rounds, so a round already begun runs to its end. The
            // rates therefore divide by the time measured after the join, not by the seconds asked
            // for.
            for (int round = 0; Clock::now() < end && !stop; ++round) {
                // All players draw from one counter, which wraps: with 3 records the draws are 0,
                // 1, 2, 0. From the second pass on, records are sent again.
                const size_t i = next++ % records.size();
                auto r = timed("run", [&] { return c.Post("/v1/runs", records[i], "application/json"); });
                // Only a 201 counts as acknowledged. Each index is flushed at once, so the list
                // does not wait in this program's buffer.
                if (r && r->status == 201 && acked.is_open()) {
                    std::lock_guard lock(ackedMutex);
                    acked << i << "\n" << std::flush;
                }
                timed("board", [&] { return c.Get("/v1/leaderboards/endless?top=10"); });
                // Spreads the saves: player 7 stores on rounds 2, 7, 12 and so on, about a fifth
                // of the players each round.
                if (round % 5 == p % 5)
                    timed("save", [&] {
                        return c.Put("/v1/saves", json{{"save", save}}.dump(), "application/json");
                    });
                if (thinkMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(thinkMs));
                // The server is gone (killed on purpose): try again now and then, as the game does.
                if (!r) std::this_thread::sleep_for(std::chrono::milliseconds(250));
            }
        });
    for (auto& t : threads) t.join();
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    size_t total = 0;
    for (auto& [kind, v] : stats.ms) total += v.size();
    std::printf("%d players, %.1f s: %zu requests, %.0f a second\n", players, took, total, total / took);
    for (auto& [kind, v] : stats.ms)
        std::printf("  %-6s %7zu requests, %6.1f a second, p50 %7.1f ms, p99 %7.1f ms\n", kind.c_str(),
                    v.size(), v.size() / took, Percentile(v, 0.5), Percentile(v, 0.99));
    for (auto& [what, n] : stats.statuses) std::printf("  status %-12s %d\n", what.c_str(), n);
    return 0;
}

// The records are sent by a new player, so the check relies on the server answering 409 whoever
// sends the duplicate. Any other status, or no response, counts as lost.
int Verify(int port, const std::string& recordsPath, const std::string& ackedPath) {
    const std::vector<std::string> records = ReadLines(recordsPath);
    std::set<size_t> acked;
    for (const std::string& l : ReadLines(ackedPath)) acked.insert(std::stoul(l));
    httplib::Client c("127.0.0.1", port);
    auto r = c.Post("/v1/players", "", "application/json");
    if (!r || r->status != 201) return std::fprintf(stderr, "no player\n"), 1;
    c.set_bearer_token_auth(json::parse(r->body)["token"].get<std::string>().c_str());
    int lost = 0;
    for (size_t i : acked) {
        // at() throws when an index lies beyond the records file, as a shorter file would cause.
        auto s = c.Post("/v1/runs", records.at(i), "application/json");
        if (!s || s->status != 409) {
            ++lost;
            std::fprintf(stderr, "acknowledged run %zu is not stored (%d)\n", i, s ? s->status : 0);
        }
    }
    std::printf("%zu acknowledged runs checked after the restart: %d lost\n", acked.size(), lost);
    return lost == 0 ? 0 : 1;
}

}  // namespace

// Exit status 2 means unusable arguments, while the modes themselves return 0 or 1.
int main(int argc, char** argv) {
    const std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() >= 3 && a[0] == "record")
        return Record(a[1], std::stoi(a[2]), a.size() > 3 ? std::stoi(a[3]) : 4);
    // Without COUNT the limit is 1 << 30, in practice the whole file.
    if (a.size() >= 2 && a[0] == "replay") return Replay(a[1], a.size() > 2 ? std::stoi(a[2]) : 1 << 30);
    if (a.size() >= 5 && a[0] == "load")
        return Load(std::stoi(a[1]), a[2], std::stoi(a[3]), std::stod(a[4]),
                    a.size() > 5 ? std::stoi(a[5]) : 0, a.size() > 6 ? a[6] : "");
    if (a.size() == 4 && a[0] == "verify") return Verify(std::stoi(a[1]), a[2], a[3]);
    std::fprintf(stderr, "usage: see the comment at the top of bench/server_load.cpp\n");
    return 2;
}
