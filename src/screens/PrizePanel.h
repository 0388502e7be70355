#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "screens/Character.h"
#include "screens/PresentPanel.h"

namespace mr {

class BurstEffect;

// The prize screen: a present bought for GACHA_GOLD_COUNT coins of the purse holds a random
// character (any but "001"), which is unlocked for good, "new! " or, when already owned, "Oh! ".
// The play button starts again with the character won; every opening needs the price in the purse.
// The game manager holds it as `prizePanel`.
class PrizePanel : public PresentPanel {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    void* CastTo(CastKey key) override { return CastStep<PresentPanel>(this, key); }

    // The character never given: the one every player starts with.
    static constexpr const char* STARTER_ID = "001";

    PrizePanel(GameContext& ctx, std::vector<Template<Character>> characters);
    ~PrizePanel() override;

    std::vector<Template<Character>> characters;                    // every character that can be shown
    std::map<std::string, Template<Character>> characterTemplates;  // by id
    std::vector<std::string> randSeeds;                             // ids that can be won
    bool randCharacter = false;                                     // a character was won in this scene
    std::string randCharacterId;                                    // the one won last

    // The coins of one opening.
    int Price() const;
    // Whether the purse pays for an opening.
    bool CanPay() const;

    // What the screen shows: the box's screen and the character that came out, if one has.
    struct View : PresentPanel::View {
        struct Model : ui::WidgetView {
            std::string id;
            bool silhouette = false;
            float rotateSpeed = 0;  // degrees a frame
        };
        std::optional<Model> character;
    };
    View Shown() const;

    void PrizeButton() override;
    void PrizeAgainButton();
    void PlayButton();
    void RandPrize() override;

  protected:
    void ResetView(bool hideBurst) override;
    void OnClosed() override;

  private:
    BurstEffect* prizeEffect = nullptr;
    Character* character = nullptr;  // the model shown now

    // Takes the price and opens the box, or refuses when the purse is short.
    void BuyOpening();
    void DropCharacter();
};

}  // namespace mr
