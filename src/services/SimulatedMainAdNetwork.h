#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "game/GameContext.h"
#include "services/MainAdNetworkClient.h"

namespace mr {

// A stand-in for the main ad network: it fills requests while the device is online and the
// simulated ad world has videos (SimulatedAdStatics), and plays each shown video to the outcome
// that was set when it started. Tests can turn `autoPlay` off and raise the video's events
// themselves to replay any order a real network produces.
class SimulatedMainAdNetwork : public Node, public MainAdNetworkClient {
  public:
    // Real-time seconds a load takes.
    static constexpr double LOAD_SECONDS = 0.2;
    // Real-time seconds from the start of a video to its deciding events.
    static constexpr double VIDEO_SECONDS = 0.5;

    explicit SimulatedMainAdNetwork(GameContext& ctx);
    ~SimulatedMainAdNetwork() override;

    void Initialize(const std::string& appId) override;
    RewardedVideo& GetRewardedVideo() override;
    Interstitial& CreateInterstitial(const std::string& adUnitId) override;

    // A shown video plays to its outcome by itself (off: the test raises the events).
    bool autoPlay = true;
    // What the network has been asked, for tests.
    int initializeCount = 0;
    std::string appId;
    int videoLoads = 0;
    int videoShows = 0;
    int interstitialShows = 0;
    // The interstitials made so far, oldest first.
    const std::vector<std::unique_ptr<Interstitial>>& Interstitials() const { return interstitials_; }

    // The network has something to show right now.
    bool HasFill() const;

  private:
    class Video;
    class Unit;
    GameContext& ctx_;
    std::unique_ptr<Video> video_;
    std::vector<std::unique_ptr<Interstitial>> interstitials_;
};

}  // namespace mr
