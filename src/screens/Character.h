#pragma once
#include <string>
#include <vector>

#include "engine/Node.h"
#include "ui/Widget.h"

namespace mr {

// One character as a slowly turning model: on the character screen's carousel and as the prize
// screen's win. A locked character shows as a dark silhouette.
class Character : public ui::Widget {
  public:
    // Spin of a model at rest, degrees a frame, and what SpeedUp() gives it.
    static constexpr float REST_SPEED = 1, FAST_SPEED = 10;
    // How much a fast spin slows each frame.
    static constexpr float SLOW_DOWN = 0.05f;

    Character(SceneContext& ctx, std::string id, std::string nameKey);

    std::string id = "001";          // three digits, the unit level it stands for
    std::string name;                // localisation key of its name
    bool isLock = false;             // locked: refreshed from the stored flags by its screen
    std::string priceFormat;         // text of the lock view's price label
    bool IsCoinSell = false;         // a setting of the character kept with it; the game sells none
    int CoinPrice = 200;             // figure of the lock view's coin price
    bool IsAdsSell = false;          // a setting of the character kept with it; the game sells none
    int AdsPrice = 5;                // videos the lock view's video price counts down from
    float rotateSpeed = REST_SPEED;  // spin, degrees a frame
    float yaw = 0;                   // how far it has turned, degrees

    // The unit level (1–35) of its id; 0 for an id that is not a number.
    int Level() const;
    // Shows the silhouette while locked, the character's own colours otherwise.
    void UpdateCharacter();
    bool Silhouette() const { return silhouette_; }
    // A fast spin that slows back to rest over 180 frames (a character just won).
    void SpeedUp() { rotateSpeed = FAST_SPEED; }

    void Update(float dt) override;
    void Draw(gfx::Canvas& canvas) override;

  private:
    bool silhouette_ = false;
};

// The 35 characters in the order the board unlocks them ("001" … "035"), each named after its unit.
std::vector<Template<Character>> CharacterTemplates(SceneContext& ctx);

}  // namespace mr
