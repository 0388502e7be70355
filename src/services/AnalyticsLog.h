#pragma once
#include <algorithm>
#include <string>
#include <vector>

namespace mr {

// The analytics service of this build: it keeps the events it was sent in memory (process state,
// ctx.process.Get<AnalyticsLog>()), where tests and tools read them; the facade also logs each one.
struct AnalyticsLog {
    bool started = false;
    std::string appKey;
    std::string channel;
    std::vector<std::string> events;  // in the order sent

    int Count(const std::string& key) const {
        return static_cast<int>(std::count(events.begin(), events.end(), key));
    }
};

}  // namespace mr
