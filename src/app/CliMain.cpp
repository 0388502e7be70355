// mergeroll-cli: runs the real game on the headless backend from a script (see the README); the
// driver steps it, so no frame loop runs here.
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "app/OnlineClient.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {
int Usage() {
    std::cerr << "usage: mergeroll-cli [--prefs FILE] [--seed N] [--script FILE] [--server URL]\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::string prefsPath, scriptPath, server;
    uint64_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--prefs" || a == "--seed" || a == "--script" || a == "--server") && i + 1 < argc) {
            const std::string v = argv[++i];
            if (a == "--server") {
                if (v.rfind("http://", 0) != 0) return Usage();  // the service speaks plain HTTP
                server = v;
            }
            if (a == "--prefs") prefsPath = v;
            if (a == "--script") scriptPath = v;
            if (a == "--seed") {
                auto n = mr::ParseInt64(v);
                if (!n || *n < 0) return Usage();
                seed = static_cast<uint64_t>(*n);
            }
        } else if (a == "-h" || a == "--help") {
            Usage();
            return 0;
        } else {
            return Usage();
        }
    }

    mr::HeadlessPlatform device;
    device.prefsPath = prefsPath;
    mr::GameApp::Options opts;
    opts.prefs = device.OpenPrefs();
    opts.platform = device.Services();
    opts.seed = seed ? seed : 1;
    opts.draw = false;
    // Attached before the save is read and the scene built: a save set aside or a value that
    // does not read is reported at start-up.
    opts.logSink = [](mr::LogLevel level, std::string_view text) {
        if (level == mr::LogLevel::Warning) std::cerr << "warning: " << text << "\n";
    };
    mr::GameApp app(std::move(opts));
    mr::Driver driver(app, device, std::cout);
    // Played against a server as the page plays against its own origin's.
    std::unique_ptr<mr::OnlineClient> online;
    if (!server.empty()) {
        online = std::make_unique<mr::OnlineClient>(server);
        driver.afterFrame = [&] { online->AfterFrame(app); };
        driver.extendDump = [&](nlohmann::json& j) { j["online"] = online->Dump(); };
    }

    if (scriptPath.empty()) return driver.Run(std::cin, std::cerr);
    std::ifstream script(scriptPath);
    if (!script) {
        std::cerr << "cannot open script " << scriptPath << "\n";
        return 2;
    }
    return driver.Run(script, std::cerr);
}
