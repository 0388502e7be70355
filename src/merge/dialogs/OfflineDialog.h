#pragma once
#include <cstdint>
#include <string>

#include "merge/dialogs/DialogFrame.h"

namespace mr {

class CoinBurst;

// The offline earnings (panel "offlinePanel"): what the board earned while the game was closed,
// collected once, twice for gems or three times for a rewarded video (type code 0).
class OfflineDialog : public DialogFrame {
  public:
    // Gems that double the reward: 5, and 5 more every 10 game levels, at most 20.
    static constexpr int DOUBLE_GEMS_BASE = 5, DOUBLE_GEMS_STEP = 5, DOUBLE_GEMS_MAX = 20;
    static constexpr int GAME_LEVELS_PER_STEP = 10;

    OfflineDialog(GameContext& ctx, CoinBurst& burst);

    // Opens the dialog for `minutes` away (ShowOfflinePanel).
    void Open(double minutes);

    // --- Button handlers
    void ButtonGetOfflineRewardByAds();
    void ButtonGetOfflineRewardByGem();
    void CloseOfflinePanel();
    // The video was watched.
    void OfflinePlayAdsSuccess();

    // What the open (or last) dialog shows.
    struct View {
        std::string reward;    // the coins, short format
        std::string gemPrice;  // "x 5"
    };
    View Shown() const;
    // Coins of a plain collection, and the gems that double them.
    int64_t Reward() const { return offlineReward_; }
    int NeedGems() const { return offlineNeedGem_; }

  private:
    // The three ways out: pay `coins`, close, let the board carry on.
    void FinishOffline(int64_t coins);

    CoinBurst& burst_;
    ui::Label* offlineRewardLabel_ = nullptr;
    ui::Label* offlineGemLabel_ = nullptr;
    int64_t offlineReward_ = 0;
    int offlineNeedGem_ = 0;
};

}  // namespace mr
