#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runner/RunRecord.h"
#include "server/RateLimiter.h"
#include "server/RunCheck.h"
#include "server/Store.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace mr::server {

struct ServiceOptions {
    // Requests of one address, of every kind.
    double addressPerMinute = 600;
    double addressBurst = 120;
    // Writes of one player (runs, saves, transfers, names).
    double playerWritesPerMinute = 60;
    double playerWritesBurst = 20;
    // Look-ups of a transfer code by one address: few, since the codes are short.
    double codeLookupsPerMinute = 10;
    double codeLookupsBurst = 5;
    // New players of one address.
    double newPlayersPerMinute = 10;
    double newPlayersBurst = 10;
    // The largest body taken: a run's record holds a time step for each of its frames.
    std::size_t maxBodyBytes = RunLimits::MAX_JSON_BYTES;
    int64_t transferValidMs = 10 * 60 * 1000;
    // The wall clock in milliseconds (tests move it to see a code expire).
    std::function<int64_t()> nowMs;
    // The check of a submitted run (CheckRun unless a test says otherwise).
    std::function<RunVerdict(const std::string&, const std::function<bool(const std::string&)>&)> checkRun;
    std::string build;  // what /healthz reports (ServerBuildId() when empty)
};

// The game's service on an HTTP server: /healthz and the /v1/ API.
class Service {
  public:
    Service(Store& store, ServiceOptions options);
    void Mount(httplib::Server& server);

  private:
    struct Caller;
    bool Authenticate(const httplib::Request& req, httplib::Response& res, Caller& caller);
    bool TakeWrite(const Caller& caller, httplib::Response& res);

    void Health(const httplib::Request&, httplib::Response&);
    void NewPlayer(const httplib::Request&, httplib::Response&);
    void Me(const httplib::Request&, httplib::Response&);
    void Rename(const httplib::Request&, httplib::Response&);
    void SubmitRun(const httplib::Request&, httplib::Response&);
    void Leaderboard(const httplib::Request&, httplib::Response&);
    void PutSave(const httplib::Request&, httplib::Response&);
    void GetSave(const httplib::Request&, httplib::Response&);
    void NewTransfer(const httplib::Request&, httplib::Response&);
    void TakeTransfer(const httplib::Request&, httplib::Response&);
    void GetAchievements(const httplib::Request&, httplib::Response&);
    void ReportAchievement(const httplib::Request&, httplib::Response&);

    int64_t Now() const { return options_.nowMs(); }

    Store& store_;
    ServiceOptions options_;
    RateLimiter addresses_;
    RateLimiter writes_;
    RateLimiter codeLookups_;
    RateLimiter newPlayers_;
};

// A display name as the service keeps it: 1 to 16 characters of letters, digits, spaces and
// - _ . (no space first or last, no two spaces together); empty when the text is not one.
std::string CleanName(const std::string& name);

}  // namespace mr::server
