#include "server/RunCheck.h"

#include <cctype>

#include "runner/RunRecord.h"
#include "server/Crypto.h"

namespace mr::server {

std::string ServerBuildId() {
    return mr::BuildId();
}

namespace {
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Explain(const std::string& reason) {
    if (reason == "unknown-build") return "the run was played by a build this server does not play";
    if (reason == "too-long") return "the run is longer than any playable run";
    if (reason == "score-mismatch") return "the run, played again, comes to another score";
    if (reason == "unfinished") return "the run, played again, does not end";
    if (reason == "no-run") return "the record starts no run";
    return "the run's record does not play";
}
}  // namespace

RunVerdict CheckRun(const std::string& body, const std::function<bool(const std::string&)>& stored) {
    RunVerdict v;
    std::string error;
    const std::optional<RunRecord> record = RunRecordFromJson(body, &error);
    if (!record) {
        // A record with more frames or game time than any run is refused as it is read.
        v.reason = error == "too-long" ? "too-long" : "bad-record";
        v.message = v.reason == "too-long" ? Explain(v.reason) : "the run's record does not read: " + error;
        return v;
    }
    v.board = Lower(GameModeName(record->mode));
    v.level = record->mode == GameMode::Battle ? record->stars : record->level;
    v.character = record->character;
    v.seed = std::to_string(record->seed);
    v.build = record->build;
    v.canonical = RunRecordToJson(*record);
    // A seed plays one run: the same run sent again, with another claim or with its taps moved
    // where they change nothing, and a run copied from another player's, are all that one run.
    // (The game draws a fresh 53-bit seed for every run.)
    v.digest = Sha256Hex(record->build + "/" + std::to_string(record->seed));
    // Before the replay, which costs a run's worth of work.
    if (stored && stored(v.digest)) {
        v.reason = "duplicate";
        v.message = "this run was already submitted";
        return v;
    }
    const ReplayOutcome outcome = ReplayRun(*record);
    v.frames = outcome.frames;
    v.score = outcome.score;
    v.won = outcome.won;
    if (!outcome.ok) {
        v.reason = outcome.reason.empty() ? "refused" : outcome.reason;
        v.message = Explain(v.reason);
        return v;
    }
    v.ok = true;
    return v;
}

}  // namespace mr::server
