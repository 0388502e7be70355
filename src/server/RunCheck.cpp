#include "server/RunCheck.h"

#include "runner/RunRecord.h"
#include "server/Crypto.h"

namespace mr::server {

std::string ServerBuildId() { return mr::BuildId(); }

RunVerdict CheckRun(const std::string& body) {
    RunVerdict v;
    std::string error;
    std::optional<RunRecord> record = RunRecordFromJson(body, &error);
    if (!record) {
        v.reason = "bad-record";
        v.message = "the run's record does not read: " + error;
        return v;
    }
    return v;
}

}  // namespace mr::server
