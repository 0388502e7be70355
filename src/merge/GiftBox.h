#pragma once
#include <memory>

#include "engine/Tween.h"
#include "merge/GiftBoxType.h"
#include "ui/Widget.h"

namespace mr {

struct GameContext;

class ParkingPlace;
class MergeManager;

// A gift box standing on a place (or carried across the board by the air drop). It opens into a
// unit of `planeIndex`; an air-drop box instead opens the air-drop offer.
class GiftBox : public ui::Widget {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    static constexpr const char* kTag = "Box";
    // Seconds from a press to the unit, and the wait of the automatic opening.
    static constexpr double kOpenToUnit = 0.5;
    static constexpr double kAutoOpenDelay = 3;

    GiftBox(GameContext& ctx, GiftBoxType type);

    const GiftBoxType giftBoxType;
    // The place it stands on; none while carried by the air drop.
    ParkingPlace* parkPlace = nullptr;
    // Level of the unit inside.
    int planeIndex = 1;
    // Opening has started; a box opens at most once.
    bool opened = false;

    // Sets what is inside and where it stands.
    void SetUpBox(int index, ParkingPlace* place);
    // The finger was lifted from the box.
    void OnPressed(bool pressed);
    // The opening animation.
    void OpenBox();
    // Opens by itself after 3 s (only on a shown board, never an air-drop box).
    void StartAutoOpen();
    // Opens at once, without animation or sound.
    void DirectOpenBox();
    // Seconds since the "open" trigger fired, or a negative value before that.
    float OpenTime() const { return openTime_; }

    void Update(float dt) override;
    void OnDestroy() override;
    void Draw(gfx::Canvas& canvas) override;
    bool ReceivesPointer() const override { return true; }
    void OnRelease(const ui::PointerInfo& p) override;

    // Sprite name of the closed box of a kind.
    static const char* SpriteName(GiftBoxType type);

  private:
    MergeManager* Manager() const;
    // The unit comes out and the box goes.
    void SpawnAndRemove();

    float openTime_ = -1;
    float idleTime_ = 0;
};

}  // namespace mr
