#pragma once

namespace mr {

struct GameContext;
class MergePanel;

// The one way a unit is bought onto the board. The buy button, the catalogue rows and the
// ad-upgrade dialog all go through it, and it holds the rule of when the ad upgrade is offered
// instead of a plain purchase.
class UnitPurchase {
  public:
    // Purchases between two ad-upgrade offers.
    static constexpr int AD_UPGRADE_EVERY = 5;
    // Levels an upgraded purchase lies above the level paid for: as a box, as a unit.
    static constexpr int UPGRADE_BOX_LEVELS = 2, UPGRADE_UNIT_LEVELS = 1;

    // Gems pay for the levels this close to the highest level reached (U), once U reaches
    // GEM_PLANE_NEED; the level this far below U sells for a rewarded video once U is one more.
    static constexpr int GEM_LEVELS_BELOW_TOP = 3, VIDEO_LEVEL_BELOW_TOP = 5;

    UnitPurchase(GameContext& ctx, MergePanel& board);

    // The price rules of a level with `unlockLevel` the highest level reached.
    static bool SellsForGems(int level, int unlockLevel);
    static bool IsVideoLevel(int level, int unlockLevel);

    // Buys one unit of `level` onto the first empty place: as a gift box (hasBox), two levels up
    // as a box or one level up as a unit (adsUpgrade); a catalogue box of the video row
    // (UnlockPlaneLevel - 5) asks for a video instead. False when nothing was bought.
    bool CheckAndSpawnNewPlane(int level, bool hasBox, bool adsUpgrade);
    // Whether buying `level` for coins now offers the ad upgrade instead: a video is ready, the
    // game level is past the video unlock, the purchase count is a multiple of five, level 8 is
    // reached and `level` is within six levels of the highest.
    bool OffersAdUpgrade(int level) const;
    // A purchase attempt that left a place free counts towards the next offer.
    void CountPurchase();

  private:
    void PlaySound(const char* name) const;

    GameContext& ctx_;
    MergePanel& board_;
};

}  // namespace mr
