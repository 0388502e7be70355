/*
 * Carries finished runs from the game to the service between frames. AfterFrame turns new records
 * into JSON at the back of the queue and, once any wait is over, makes sure there is a token and
 * submits the front one. A run leaves the queue only on a final answer, so order is kept and a
 * lost reply leads to a resend.
 */
#include "app/OnlineClient.h"

#include <httplib.h>

#include <algorithm>

#include "app/GameApp.h"
#include "runner/RunRecord.h"

namespace mr {

namespace {

constexpr double FIRST_WAIT = 1, LONGEST_WAIT = 60;

httplib::Client Connect(const std::string& base) {
    httplib::Client c(base);
    // A slow server costs a frame a short while, never a run.
    c.set_connection_timeout(1, 0);
    c.set_read_timeout(3, 0);
    c.set_write_timeout(3, 0);
    return c;
}

}  // namespace

OnlineClient::OnlineClient(std::string baseUrl) : base_(std::move(baseUrl)) {}

// Waits run 1, 2, 4 and so on to 32, then 60 seconds. A longer Retry-After moves this try only;
// the doubling goes on from backoff_.
void OnlineClient::BackOff(double now, double retryAfter) {
    backoff_ = backoff_ <= 0 ? FIRST_WAIT : std::min(LONGEST_WAIT, backoff_ * 2);
    nextTry_ = now + std::max(backoff_, retryAfter);
}

bool OnlineClient::EnsurePlayer() {
    if (!token_.empty()) return true;
    httplib::Client c = Connect(base_);
    auto health = c.Get("/healthz");
    if (!health || health->status != 200) return false;
    auto made = c.Post("/v1/players", "{}", "application/json");
    if (!made || made->status != 201) return false;
    // With exceptions off, a malformed body gives a discarded value, which is_object() turns down.
    const auto j = nlohmann::json::parse(made->body, nullptr, false);
    if (!j.is_object() || !j.contains("token") || !j["token"].is_string()) return false;
    token_ = j["token"].get<std::string>();
    playerId_ = j.value("id", std::string());
    return true;
}

OnlineClient::Sent OnlineClient::Submit(const std::string& record) {
    httplib::Client c = Connect(base_);
    const httplib::Headers headers{{"Authorization", "Bearer " + token_}};
    auto res = c.Post("/v1/runs", headers, record, "application/json");
    if (!res) return Sent::Retry;
    if (res->status == 201 || res->status == 409) {
        // 409: the server has this run already (an answer lost on its way): it counts.
        ++submitted;
        ++accepted;
        return Sent::Done;
    }
    // The run stays queued; AfterFrame drops the token, and a later frame makes a new player and
    // sends it again.
    if (res->status == 401) return Sent::NewPlayer;
    if (res->status == 429 || res->status >= 500) {
        const double after =
            res->has_header("Retry-After") ? std::atof(res->get_header_value("Retry-After").c_str()) : 0;
        BackOff(now_, after);
        return Sent::Retry;
    }
    // The remaining statuses are final: the run is dropped, and its reason falls back to the
    // status number.
    const auto j = nlohmann::json::parse(res->body, nullptr, false);
    lastRefusal = j.is_object() && j.contains("error") && j["error"].is_string()
                      ? j["error"].get<std::string>()
                      : std::to_string(res->status);
    ++submitted;
    ++refused;
    return Sent::Done;
}

void OnlineClient::AfterFrame(GameApp& app) {
    for (const RunRecord& r : app.Recorder().TakeFinished()) queue_.push_back(RunRecordToJson(r));
    now_ = app.GetEngine().Time().realTime;
    if (queue_.empty() || now_ < nextTry_) return;
    if (!EnsurePlayer()) {
        BackOff(now_);
        return;
    }
    // Submit may already have backed off, as on a 503. An unchanged nextTry_ shows it has not, so
    // one failure never doubles the wait twice.
    const double before = nextTry_;
    switch (Submit(queue_.front())) {
        case Sent::Done:
            queue_.pop_front();
            backoff_ = 0;
            break;
        case Sent::NewPlayer:
            token_.clear();
            break;
        case Sent::Retry:
            if (nextTry_ == before) BackOff(now_);
            break;
    }
}

nlohmann::json OnlineClient::Dump() const {
    nlohmann::json j{{"server", base_},    {"submitted", submitted},   {"accepted", accepted},
                     {"refused", refused}, {"pending", queue_.size()}, {"player", playerId_}};
    if (!lastRefusal.empty()) j["lastRefusal"] = lastRefusal;
    return j;
}

}  // namespace mr
