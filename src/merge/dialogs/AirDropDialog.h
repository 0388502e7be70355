#pragma once
#include <string>

#include "merge/dialogs/DialogFrame.h"

namespace mr {

class GiftBox;
class MergePanel;

// The air-drop offer (panel "adsAirDropTipPanel"), opened by pressing an air-drop box: for a
// rewarded video (type code 8) the 5x income boost or four free gift boxes; now and then instead a
// link to one of the promoted games, once per launch and only when its store link is set.
// However it ends, the box is used up.
class AirDropDialog : public DialogFrame {
  public:
    // Stored keys of the promoted games' store links; empty (the default) means no promotion.
    static constexpr const char* KEY_NEW_GAME_URL[3] = {"QIM_NEW_GAME_URL_VARNOLY", "QIM_NEW_GAME_URL_OSQUEN",
                                                        "QIM_NEW_GAME_URL_KELTRIM"};
    // Seconds between following the promotion link and the dialog closing.
    static constexpr double NEW_GAME_CLOSE_DELAY = 0.35;
    // Offers of a launch before the promotion may take their place.
    static constexpr int OFFERS_BEFORE_PROMOTION = 2;

    AirDropDialog(GameContext& ctx, MergePanel& board);

    // Opens the offer for `box` (on a place or carried; may be null) (ShowAdsAirDropTipPanel).
    void Open(GiftBox* box);

    // --- Button handlers
    void ButtonAdsAirDrop();
    void ButtonNewGameAirDrop();
    void HideAdsAirDropTipPanel();
    // The video was watched.
    void AdsAirDropSuccess();

    struct View {
        bool speedUp5x;        // the 5x boost is offered
        bool fourGifts;        // the four free boxes are offered
        bool newGame;          // the promotion is offered
        std::string gameName;  // the promoted game's name
    };
    View Shown() const;
    // The offer of the video: the 5x boost (else the four boxes).
    bool OffersSpeedUp5x() const { return speedUp5x_; }
    // Where the promotion's button leads.
    const std::string& NewGameUrl() const { return newGameUrl_; }

  private:
    // The store link of promoted game 0..2, or empty when none (or no web address) is set.
    std::string StoredUrl(int game) const;
    // The kept box when it is still on the board or in the air, else null.
    GiftBox* LiveGiftBox() const;
    // The box is used up and the carrier lands, whatever the answer.
    void UseUpBox(bool rewarded);

    MergePanel& board_;
    ui::Widget* dropSpeedUp5x_ = nullptr;
    ui::Widget* drop4xFreeGift_ = nullptr;
    ui::Widget* dropNewGame_ = nullptr;
    ui::Sprite* dropNewGameIcon_ = nullptr;
    ui::Label* dropNewGameName_ = nullptr;
    bool speedUp5x_ = false;
    GiftBox* giftBox_ = nullptr;  // checked against the board before every use
    std::string newGameIconName_, newGameName_, newGameUrl_;
};

}  // namespace mr
