#include "merge/ParkingPlace.h"

#include "engine/SceneContext.h"
#include "gfx/Art.h"
#include "gfx/Canvas.h"
#include "merge/MergeParticle.h"
#include "merge/board/BoardPiece.h"

namespace mr {

ParkingPlace::ParkingPlace(SceneContext& ctx) : ui::Widget(ctx, "ParkingPlace") {
    size = {SIZE, SIZE};
    depth = 1;
    childAnchor = Add<ui::Widget>(ctx, "childAnchor");
    childAnchor->size = {0, 0};
    mergeParticle = Add<MergeParticle>(ctx);
}

BoardPiece* ParkingPlace::Occupant() const {
    // A unit merged or sold this frame is still a child until the frame ends; the place already
    // belongs to whatever comes after it (income, save, drop decisions).
    for (const auto& c : childAnchor->Children())
        if (!c->IsDestroying()) return As<BoardPiece>(c.get());
    return nullptr;
}

MergePlane* ParkingPlace::GetPlane() const {
    BoardPiece* piece = Occupant();
    return piece ? piece->AsPlane() : nullptr;
}

GiftBox* ParkingPlace::GetBox() const {
    BoardPiece* piece = Occupant();
    return piece ? piece->AsBox() : nullptr;
}

bool ParkingPlace::IsEmpty() const {
    return childAnchor->ChildCount() == 0;
}

void ParkingPlace::Draw(gfx::Canvas& canvas) {
    gfx::Art::Draw(canvas, "place", 0, 0, SIZE, SIZE, 1, {}, &scene_.log);
}

}  // namespace mr
