#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace mr::server {

// A token bucket per key (an address, a player): `burst` requests at once, then `perMinute`.
// Kept in this process's memory: behind a balancer each server counts its own share.
class RateLimiter {
  public:
    RateLimiter(double perMinute, double burst) : perMs_(perMinute / 60000.0), burst_(burst) {}
    // Takes one request's token; false (nothing taken) when the key has none left. `retryMs` says
    // when the next one is there.
    bool Take(const std::string& key, int64_t nowMs, int64_t* retryMs = nullptr);

  private:
    struct Bucket {
        double tokens;
        int64_t atMs;
    };
    void Prune(int64_t nowMs);
    double perMs_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace mr::server
