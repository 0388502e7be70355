#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Log.h"

namespace mr {

// The scene was wired wrong: a part every built scene has is missing, or a name given when the
// scene was built (a button's message) names nothing. Logged (when a log is given) and written to
// standard error, then the process stops, in every build: a broken scene is never played with a
// screen silently skipped.
[[noreturn]] inline void WiringFault(const std::string& what, Logger* log = nullptr) {
    const std::string line = "wiring fault: " + what;
    if (log) log->Warn(line);
    // The log's sink may not reach a terminal (tests, a headless run): say it where a crash is read.
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace mr
