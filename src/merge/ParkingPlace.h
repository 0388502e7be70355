#pragma once
#include "ui/Widget.h"

namespace mr {

class BoardPiece;
class GiftBox;
class MergeParticle;
class MergePlane;

// One slot of the board. Its occupant (a unit or a box, see BoardPiece) is the first child of
// `childAnchor`; its index is its position among the places under the merge screen's place
// anchor, which is the index the board save stores. A place knows nothing of the board around it:
// the pieces standing on it do.
class ParkingPlace : public ui::Widget {
  public:
    // Side of the drawn slot in pixels (places stand 180 px apart).
    static constexpr float SIZE = 164;

    explicit ParkingPlace(SceneContext& ctx);

    // Holds the occupant.
    ui::Widget* childAnchor = nullptr;
    // Played when a merge or a box opening completes here (BoardContext::StartMergeParticle).
    MergeParticle* mergeParticle = nullptr;

    // The unit standing here, if the occupant is one.
    MergePlane* GetPlane() const;
    // The box standing here, if the occupant is one.
    GiftBox* GetBox() const;
    // No child at all under the anchor; something being removed still counts until it is gone.
    bool IsEmpty() const;
    // Position among the places.
    int GetPlaceIndex() const { return SiblingIndex(); }

    void Draw(gfx::Canvas& canvas) override;

  private:
    // The occupant: the first piece that is not already on its way out.
    BoardPiece* Occupant() const;
};

}  // namespace mr
