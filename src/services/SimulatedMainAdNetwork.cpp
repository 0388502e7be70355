/*
 * Imitates an ad network with one shared rewarded video and an interstitial for each
 * CreateInterstitial call. LoadAd is answered after a real-time delay, Show uses up the loaded ad,
 * and a second timer closes it. Both kinds of ad are owned by the network and refer back to it for
 * its timers and counters.
 */
#include "services/SimulatedMainAdNetwork.h"

#include "services/SimulatedAdStatics.h"

namespace mr {

namespace {
// A load is answered after the network's delay: loaded while it has fill, else "No fill".
template <class Ad>
void AnswerLoadLater(SimulatedMainAdNetwork& net, Ad& ad, bool& loaded) {
    // The callback holds references to the ad and its flag, so both have to live until it runs; an
    // ad must not be destroyed with a load pending.
    net.DelayActoin(
        SimulatedMainAdNetwork::LOAD_SECONDS,
        [&net, &ad, &loaded] {
            // Fill is checked when the delay ends, so a connection lost after LoadAd still gives
            // "No fill".
            if (net.HasFill()) {
                loaded = true;
                ad.OnAdLoaded.Invoke();
            } else {
                ad.OnAdFailedToLoad.Invoke("No fill");
            }
        },
        ClockKind::Real);
}
}  // namespace

class SimulatedMainAdNetwork::Video : public RewardedVideo {
  public:
    explicit Video(SimulatedMainAdNetwork& net) : net_(net) {}

    void LoadAd(const AdRequest&, const std::string& adUnitId) override {
        ++net_.videoLoads;
        net_.ctx_.log.Info("SimulatedMainAdNetwork: loading rewarded video " + adUnitId);
        AnswerLoadLater(net_, *this, loaded_);
    }
    // A loaded video is only good while the network still has fill.
    bool IsLoaded() const override { return loaded_ && net_.HasFill(); }
    void Show() override {
        if (!IsLoaded()) {
            net_.ctx_.log.Info("SimulatedMainAdNetwork: show asked with no video loaded");
            return;
        }
        // One load pays for one show; the next needs another LoadAd.
        loaded_ = false;
        ++net_.videoShows;
        OnAdOpening.Invoke();
        OnAdStarted.Invoke();
        // With autoPlay off the video stays open: no reward or close is raised from here.
        if (!net_.autoPlay) return;
        // Read at the start, so a change of outcome while the video runs does not alter its
        // result.
        const bool rewarded =
            net_.ctx_.process.Get<SimulatedAdStatics>().next == SimulatedAdStatics::Outcome::Success;
        net_.DelayActoin(
            VIDEO_SECONDS,
            [this, rewarded] {
                // The reward comes before the close, so a listener knows by the close whether it
                // was earned.
                if (rewarded) OnAdRewarded.Invoke(1.0, "coins");
                OnAdClosed.Invoke();
            },
            ClockKind::Real);
    }

  private:
    SimulatedMainAdNetwork& net_;
    bool loaded_ = false;
};

class SimulatedMainAdNetwork::Unit : public Interstitial {
  public:
    Unit(SimulatedMainAdNetwork& net, std::string id) : net_(net), id_(std::move(id)) {}

    void LoadAd(const AdRequest&) override { AnswerLoadLater(net_, *this, loaded_); }
    // Unlike the video, a loaded interstitial stays loaded when the network's fill goes away.
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        if (!loaded_) return;
        loaded_ = false;
        ++net_.interstitialShows;
        OnAdOpening.Invoke();
        net_.DelayActoin(
            VIDEO_SECONDS, [this] { OnAdClosed.Invoke(); }, ClockKind::Real);
    }

  private:
    SimulatedMainAdNetwork& net_;
    std::string id_;
    bool loaded_ = false;
};

SimulatedMainAdNetwork::SimulatedMainAdNetwork(GameContext& ctx)
    : Node("SimulatedMainAdNetwork"), ctx_(ctx), video_(std::make_unique<Video>(*this)) {}

SimulatedMainAdNetwork::~SimulatedMainAdNetwork() = default;

void SimulatedMainAdNetwork::Initialize(const std::string& id) {
    ++initializeCount;
    appId = id;
}

MainAdNetworkClient::RewardedVideo& SimulatedMainAdNetwork::GetRewardedVideo() {
    return *video_;
}

MainAdNetworkClient::Interstitial& SimulatedMainAdNetwork::CreateInterstitial(const std::string& adUnitId) {
    // Each unit has its own allocation, so references returned earlier stay valid when the vector
    // grows.
    interstitials_.push_back(std::make_unique<Unit>(*this, adUnitId));
    return *interstitials_.back();
}

bool SimulatedMainAdNetwork::HasFill() const {
    const bool online = !ctx_.platform.networkReachable || ctx_.platform.networkReachable();
    return online && ctx_.process.Get<SimulatedAdStatics>().next != SimulatedAdStatics::Outcome::None;
}

}  // namespace mr
