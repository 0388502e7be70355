#pragma once
#include <cstdint>
#include <string>

namespace mr {

// The platform's leaderboard service, as the facade forwards to it (the social facade implements
// it and hands itself to SDKManager::leaderboard).
class LeaderboardService {
  public:
    virtual ~LeaderboardService() = default;
    // The service is usable and the local player is signed in.
    virtual bool IsSignedIn() const = 0;
    virtual void SignIn() = 0;
    // Opens the platform's leaderboard view.
    virtual void ShowLeaderboardView() = 0;
    virtual void ReportScore(const std::string& leaderboardKey, int64_t score) = 0;
};

}  // namespace mr
