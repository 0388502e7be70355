#pragma once
#include <string>

#include "engine/Event.h"
#include "merge/dialogs/DialogFrame.h"

namespace mr {

class MergeDataManager;
class MergeManager;
class BoardBoosts;

// A boost bought for gems or a rewarded video: the 2x income speed-up (panel "speedUpPanel") and
// automatic merging (panel "aotoMergePanel") are the same dialog with two settings. Either way the
// boost runs BOOST_SECONDS longer and the dialog stays open. It also keeps the remaining time that
// the boost's button on the board shows.
class BoostDialog : public DialogFrame {
  public:
    // Seconds one purchase adds.
    static constexpr int BOOST_SECONDS = 150;
    // Gems one purchase costs.
    static constexpr int SPEED_UP_GEMS = 10, AUTO_MERGE_GEMS = 50;

    // What tells the two boosts apart.
    struct Setting {
        const char* panel;  // the dialog's name
        const char* titleKey;
        const char* icon;
        const char* descKey;
        const char* timeLabel;  // name of the remaining-time label
        // Handlers of the video, gem and close buttons, and the captions of the first two.
        const char* adsHandler;
        const char* adsCaption;
        const char* gemHandler;
        const char* gemCaption;
        const char* closeHandler;
        AdType video;
        const char* videoEvent;
        const char* videoSuccessEvent;
        int gems;  // price in gems
        // Seconds left, kept by the economy store; the boost that adds them.
        int MergeDataManager::*remaining;
        void (BoardBoosts::*start)(int seconds);
        // The board button's text while the boost is off.
        const char* idleButtonText;
        // The dialog counts plain seconds ("150s") rather than minutes and seconds ("02:30").
        bool dialogShowsSeconds;
    };
    static const Setting SPEED_UP;
    static const Setting AUTO_MERGE;

    BoostDialog(GameContext& ctx, const Setting& setting);

    // Opens the dialog with the time as it is (ShowSpeedUpPanel, ShowAotoMergePanel).
    void Open();
    // The remaining time changed: both labels follow (UpdateSpeedUpTime, UpdateAotoMergeTime).
    void Refresh();

    // --- Button handlers (named by the setting)
    void ButtonByAds();
    void ButtonByGem();
    void Close() { Hide(); }
    // The video was watched (SpeedUpByAdsSuccess, AotoMergeByAdsSuccess).
    void ByAdsSuccess();

    // What the board's boost button shows: the remaining time while the boost runs.
    struct ButtonTime {
        std::string text;
        bool visible = false;
    };
    const ButtonTime& BoardButtonTime() const { return buttonTime_; }
    // Raised when BoardButtonTime() may have changed.
    Event<> onTimeChanged;
    // The dialog's own remaining-time text.
    const std::string& TimeText() const;

    // Remaining boost time as two-digit minutes and seconds ("02:30").
    static std::string MinutesSeconds(int seconds);

  private:
    const Setting& setting_;
    ui::Label* timeLabel_ = nullptr;
    ButtonTime buttonTime_;
};

}  // namespace mr
