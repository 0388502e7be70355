// The headless driver's script reader on any text, run against a fresh game. The driver has no
// parse step apart from running a command (each command reads its own arguments), so the script is
// run for real; only `wait` is held to a short total, since a long wait is a long run, not a fault,
// and `screenshot` is left out: it writes a file wherever its line says (the renderer has tests of
// its own).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {
constexpr double MAX_WAIT_SECONDS = 3;

// The script without the waits that would run past the budget.
std::string WithinWaitBudget(const std::string& script) {
    std::istringstream in(script);
    std::string out, line;
    double waited = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, arg;
        words >> name >> arg;
        double seconds = 0;
        if (name == "screenshot") continue;
        if (name == "wait" && mr::ParseNumberArg(arg, seconds) && seconds > 0) {
            if (waited + seconds > MAX_WAIT_SECONDS) continue;
            waited += seconds;
        }
        out += line;
        out += '\n';
    }
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string script = WithinWaitBudget(std::string(reinterpret_cast<const char*>(data), size));
    mr::HeadlessPlatform device;
    mr::GameApp::Options opts;
    opts.platform = device.Services();
    opts.seed = 1;
    opts.draw = false;
    auto app = std::make_unique<mr::GameApp>(std::move(opts));
    std::ostringstream out, err;
    mr::Driver driver(*app, device, out);
    std::istringstream in(script);
    const int status = driver.Run(in, err);
    if (status != 0 && status != 2) std::abort();
    if (status == 2 && err.str().rfind("line ", 0) != 0) std::abort();  // an error names its line
    return 0;
}
