#pragma once
#include <deque>
#include <nlohmann/json.hpp>
#include <string>

namespace mr {

class GameApp;

// The headless game's side of the game's own service, as the page's: the runs the game records
// are queued and submitted to the server (POST /v1/runs, as an anonymous player it makes on first
// use), with retries that back off while the server cannot be reached, is busy or fails, and a
// verdict counted for each run. Nothing here holds a frame up for long: one request at most after
// a frame, with short time-outs, and none while a back-off lasts.
class OnlineClient {
  public:
    // `baseUrl`: http://host:port of the service.
    explicit OnlineClient(std::string baseUrl);

    // After every frame of the driver: takes the runs the game has finished and sends what is due.
    void AfterFrame(GameApp& app);
    // The dump's `online` section.
    nlohmann::json Dump() const;

    int submitted = 0;  // runs the server gave a verdict on
    int accepted = 0;   // runs it verified and ranked (or already had)
    int refused = 0;    // runs it refused, with the last reason in lastRefusal
    std::string lastRefusal;
    size_t Pending() const { return queue_.size(); }

  private:
    enum class Sent { Done, Retry, NewPlayer };
    bool EnsurePlayer();
    Sent Submit(const std::string& record);
    void BackOff(double now, double retryAfter = 0);

    std::string base_;
    std::string token_, playerId_;
    std::deque<std::string> queue_;
    double now_ = 0;
    double nextTry_ = 0;
    double backoff_ = 0;  // seconds of the next wait, 0 while all goes well
};

}  // namespace mr
