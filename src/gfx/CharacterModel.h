#pragma once
#include "gfx/Art.h"
#include "gfx/Canvas.h"

namespace mr::gfx {

// The character of unit level 1–35 (the look of "char_001" … "char_035") as a model turned
// `yawDegrees` about its vertical axis, fitted into the rectangle: 0 faces the viewer, growing
// angles turn its face towards the viewer's right, 180 shows its back. No level badge: the model
// is the character itself, not its icon. Other levels draw the unknown rival.
void DrawCharacterModel(Canvas& canvas, int level, float yawDegrees, float x, float y, float w, float h,
                        const ArtStyle& style = {});

}  // namespace mr::gfx
