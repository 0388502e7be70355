#pragma once
#include "ui/Widget.h"

namespace mr {

struct GameContext;

class MergePlane;
class GiftBox;
class MergeParticle;

// One slot of the board. Its occupant (a unit tagged "Plane" or a box tagged "Box") is the first
// child of `childAnchor`; its index is its position among the places under the merge screen's
// place anchor, which is the index the board save stores.
class ParkingPlace : public ui::Widget {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    explicit ParkingPlace(GameContext& ctx);

    // Holds the occupant.
    ui::Widget* childAnchor = nullptr;
    // Played when a merge or a box opening completes here.
    MergeParticle* mergeParticle = nullptr;

    // The unit standing here, if the occupant is one.
    MergePlane* GetPlane() const;
    // The box standing here, if the occupant is one.
    GiftBox* GetBox() const;
    // No child at all under the anchor; something being removed still counts until it is gone.
    bool IsEmpty() const;
    // Starts the automatic opening of the box standing here, if any.
    void CheckAutoOpenGift();
    // Position among the places.
    int GetPlaceIndex() const { return SiblingIndex(); }
    // Plays the merge burst unless one of the board's dialogs is open.
    void StartMergeParticle();

    void Draw(gfx::Canvas& canvas) override;

    // Side of the drawn slot in pixels (places stand 180 px apart).
    static constexpr float kSize = 164;

  private:
    // The occupant: the first child that is not already on its way out.
    Node* Occupant() const;
};

}  // namespace mr
