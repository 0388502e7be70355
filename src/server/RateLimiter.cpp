/*
 * Refills a key's tokens from the time since its last refill, with no timer, then takes one if a
 * whole one is there. Prune runs inside Take and relies on the lock held there.
 */
#include "server/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace mr::server {

bool RateLimiter::Take(const std::string& key, int64_t nowMs, int64_t* retryMs) {
    std::lock_guard lock(mutex_);
    if (buckets_.size() > 100000) Prune(nowMs);
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, nowMs});
    Bucket& b = it->second;
    // A clock that stands still or steps back adds nothing.
    if (!fresh && nowMs > b.atMs) {
        b.tokens = std::min(burst_, b.tokens + static_cast<double>(nowMs - b.atMs) * perMs_);
        b.atMs = nowMs;
    }
    if (b.tokens >= 1.0) {
        b.tokens -= 1.0;
        return true;
    }
    // At 60 a minute perMs_ is 0.001, so a bucket holding 0.25 tokens reports 750 ms; a rate of
    // zero reports a minute.
    if (retryMs) *retryMs = perMs_ > 0 ? static_cast<int64_t>(std::ceil((1.0 - b.tokens) / perMs_)) : 60000;
    return false;
}

void RateLimiter::Prune(int64_t nowMs) {
    // A bucket that has filled up again says nothing a fresh one would not.
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        const double tokens = it->second.tokens + static_cast<double>(nowMs - it->second.atMs) * perMs_;
        it = tokens >= burst_ ? buckets_.erase(it) : std::next(it);
    }
}

}  // namespace mr::server
