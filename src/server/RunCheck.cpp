#include "server/RunCheck.h"

#include <cctype>

#include "runner/RunRecord.h"
#include "server/Crypto.h"

namespace mr::server {

std::string ServerBuildId() { return mr::BuildId(); }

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

RunVerdict CheckRun(const std::string& body) {
    RunVerdict v;
    std::string error;
    const std::optional<RunRecord> record = RunRecordFromJson(body, &error);
    if (!record) {
        v.reason = "bad-record";
        v.message = "the run's record does not read: " + error;
        return v;
    }
    v.board = Lower(GameModeName(record->mode));
    v.level = record->mode == GameMode::Battle ? record->stars : record->level;
    v.character = record->character;
    v.seed = std::to_string(record->seed);
    v.build = record->build;
    v.canonical = RunRecordToJson(*record);
    // The run itself, whatever score it claims: the same run sent again with another claim is
    // still the same run.
    RunRecord inputs = *record;
    inputs.score = 0;
    v.digest = Sha256Hex(RunRecordToJson(inputs));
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
