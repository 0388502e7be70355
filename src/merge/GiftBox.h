#pragma once
#include <memory>

#include "engine/Event.h"
#include "engine/Tween.h"
#include "merge/GiftBoxType.h"
#include "merge/board/BoardPiece.h"

namespace mr {

struct GameContext;

class ParkingPlace;

// A gift box standing on a place (or carried across the board by the air drop). It opens into a
// unit of `planeIndex`; an air-drop box instead opens the air-drop offer.
class GiftBox : public BoardPiece {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    static constexpr const char* TAG = "Box";
    // Seconds from a press to the unit, and the wait of the automatic opening.
    static constexpr double OPEN_TO_UNIT = 0.5;
    static constexpr double AUTO_OPEN_DELAY = 3;
    // Seconds from the "open" trigger to the sound and the place's burst.
    static constexpr double OPEN_PARTICLE_DELAY = 0.2;

    GiftBox(GameContext& ctx, BoardContext& board, GiftBoxType type);

    // Makes a box of `type` holding a unit of `planeIndex` on `place` (it does not open by itself).
    static GiftBox* Spawn(GameContext& ctx, BoardContext& board, GiftBoxType type, int planeIndex,
                          ParkingPlace* place);

    const GiftBoxType giftBoxType;
    // The place it stands on; none while carried by the air drop.
    ParkingPlace* parkPlace = nullptr;
    // Level of the unit inside.
    int planeIndex = 1;
    // Opening has started; a box opens at most once.
    bool opened = false;

    // The box started opening (for an air-drop box: it was caught).
    Event<> onOpened;
    // The box is leaving the scene, whoever removed it.
    Event<> onGone;

    // Sets what is inside and where it stands.
    void SetUpBox(int index, ParkingPlace* place);
    // The finger was lifted from the box.
    void OnPressed(bool pressed);
    // The opening animation.
    void OpenBox();
    // Opens by itself after 3 s (only on a shown board, never an air-drop box).
    void StartAutoOpen() override;
    // Opens at once, without animation or sound.
    void DirectOpenBox();
    // Seconds since the "open" trigger fired, or a negative value before that.
    float OpenTime() const { return openTime_; }

    GiftBox* AsBox() override { return this; }
    void Update(float dt) override;
    void OnDestroy() override;
    void Draw(gfx::Canvas& canvas) override;
    bool ReceivesPointer() const override { return true; }
    void OnRelease(const ui::PointerInfo& p) override;

    // Sprite name of the closed box of a kind.
    static const char* SpriteName(GiftBoxType type);

  private:
    // The unit comes out and the box goes.
    void SpawnAndRemove();

    float openTime_ = -1;
    float idleTime_ = 0;
};

}  // namespace mr
