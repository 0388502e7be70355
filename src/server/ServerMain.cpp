// mergeroll-server: the game's leaderboards, cloud saves and save transfers, and (with --site) the
// web game itself, from one process on one port.
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "server/Service.h"

namespace {

// The HTTP library listens with a queue of 5 connections (fixed in Debian's build of it): a burst
// of a few hundred players would find the port refusing them, and their retries wait a second.
// Listening again on the same socket only lengthens its queue.
void LengthenListenQueue(int port) {
    for (int fd = 3; fd < 1024; ++fd) {
        int listening = 0;
        socklen_t size = sizeof listening;
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening) continue;
        sockaddr_storage addr{};
        socklen_t length = sizeof addr;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) continue;
        int bound = -1;
        if (addr.ss_family == AF_INET) bound = ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
        if (addr.ss_family == AF_INET6) bound = ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
        if (bound == port) listen(fd, SOMAXCONN);
    }
}

int Usage(const char* why) {
    if (why) std::fprintf(stderr, "mergeroll-server: %s\n", why);
    std::fprintf(
        stderr,
        "usage: mergeroll-server --port N --database sqlite:PATH|postgresql://... [--site DIR]\n"
        "         [--host ADDRESS] [--threads N] [--address-rate PER_MINUTE] [--player-rate PER_MINUTE]\n"
        "         [--signup-rate PER_MINUTE]\n"
        "  --port 0 takes a free port; the port taken is printed as \"listening on HOST:PORT\".\n");
    return 2;
}

bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0' && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string database, site, host = "127.0.0.1";
    int port = -1, threads = 0;
    mr::server::ServiceOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage(("missing the value of " + arg).c_str());
        const char* value = argv[++i];
        double number = 0;
        if (arg == "--port" && ParseNumber(value, number) && number <= 65535)
            port = static_cast<int>(number);
        else if (arg == "--database")
            database = value;
        else if (arg == "--site")
            site = value;
        else if (arg == "--host")
            host = value;
        else if (arg == "--threads" && ParseNumber(value, number) && number >= 1 && number <= 1024)
            threads = static_cast<int>(number);
        else if (arg == "--address-rate" && ParseNumber(value, number) && number >= 1) {
            options.addressPerMinute = number;
            options.addressBurst = std::max(options.addressBurst, number / 5);
        } else if (arg == "--signup-rate" && ParseNumber(value, number) && number >= 1) {
            options.newPlayersPerMinute = number;
            options.newPlayersBurst = std::max(options.newPlayersBurst, number / 5);
        } else if (arg == "--player-rate" && ParseNumber(value, number) && number >= 1) {
            options.playerWritesPerMinute = number;
            options.playerWritesBurst = std::max(options.playerWritesBurst, number / 5);
        } else
            return Usage(("cannot read " + arg + " " + value).c_str());
    }
    if (port < 0) return Usage("--port is needed");
    if (database.empty()) return Usage("--database is needed");
    if (!site.empty() && !std::filesystem::is_directory(site)) return Usage(("no folder " + site).c_str());

    // Stop cleanly on Ctrl+C and on a service manager's SIGTERM: the server finishes what it has
    // taken, and every acknowledged write is already on the disk.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<mr::server::Store> store;
    try {
        store = std::make_unique<mr::server::Store>(
            mr::server::OpenDatabase(database, threads > 0 ? threads : 8));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mergeroll-server: %s\n", e.what());
        return 1;
    }
    mr::server::Service service(*store, options);
    httplib::Server server;
    if (threads > 0) server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    service.Mount(server);
    if (!site.empty()) {
        server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
        server.set_file_extension_and_mimetype_mapping("js", "text/javascript");
        server.set_file_extension_and_mimetype_mapping("mjs", "text/javascript");
        server.set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
        server.set_file_extension_and_mimetype_mapping("svg", "image/svg+xml");
        // A fresh build must reach the phone on the next reload; the service worker keeps each
        // build's files itself.
        server.set_file_request_handler([](const httplib::Request&, httplib::Response& res) {
            res.set_header("Cache-Control", "no-cache");
            // Tells the page that its origin has the service: a page from a plain file host asks
            // for /healthz only on this word, so it never meets a 404 there.
            res.set_header("X-Mergeroll-Service", "v1");
        });
        if (!server.set_mount_point("/", site)) return Usage(("cannot serve " + site).c_str());
    }
    const int bound =
        port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    if (bound < 0) {
        std::fprintf(stderr, "mergeroll-server: cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    LengthenListenQueue(bound);
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.stop();
    });
    std::printf("listening on %s:%d\n", host.c_str(), bound);
    std::fflush(stdout);
    const bool ok = server.listen_after_bind();
    if (stopper.joinable()) {
        // listen ended on its own (an error): wake the waiting thread.
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
    }
    return ok ? 0 : 1;
}
