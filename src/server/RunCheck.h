#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace mr::server {

// What the server learns from a submitted run by reading its record and playing it again.
struct RunVerdict {
    bool ok = false;
    std::string reason;   // why it is refused, when not ok: a short code (score-mismatch, …)
    std::string message;  // the same for a person
    std::string board;    // level, endless or battle
    int64_t level = 0;
    std::string character;
    std::string seed;
    std::string build;
    int64_t frames = 0;
    int64_t score = 0;      // as the replay computed it
    bool won = false;       // the end card's verdict
    std::string digest;     // SHA-256 of the build and the run's seed: one seed, one run
    std::string canonical;  // the record as stored
};

// Reads the body (a run record's JSON), refuses a run `stored` already knows (by its digest),
// checks its build and size, replays it with the game's run code and compares the claimed score
// with the computed one.
RunVerdict CheckRun(const std::string& body, const std::function<bool(const std::string& digest)>& stored);
// The build this server's replay is (the only build whose runs it takes).
std::string ServerBuildId();

}  // namespace mr::server
