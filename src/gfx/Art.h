#pragma once
#include <string>
#include <vector>

#include "gfx/Canvas.h"

namespace mr {
class Logger;
}

namespace mr::gfx {

// How a picture is coloured when drawn.
struct ArtStyle {
    Color tint{255, 255, 255, 255};  // multiplies every colour of the picture
    bool grey = false;               // drained of colour (locked, disabled)
};

// The game's pictures. Every sprite name is a drawing function on the canvas; there are no image
// files. Names: "char_000" … "char_035" (units and characters; 000 is an unknown rival), "coin",
// "gem", "box_free" / "box_purchase" / "box_fly" / "box_battle" and their "_open" frames, "juan",
// "juan_battle", "theme_<Theme>", "bg_<Theme>", "tile_<Theme>", "place", "place_<Theme>",
// "btn_green" / "btn_yellow" / "btn_blue" / "btn_red" / "btn_grey", "icon_<name>", and a few
// others (see Names()).
class Art {
  public:
    // Draws `name` fitted into the rectangle. Unknown names draw a striped placeholder and log a
    // warning once per name (when a logger is given).
    static void Draw(Canvas& canvas, const std::string& name, float x, float y, float w, float h,
                     float alpha = 1, const ArtStyle& style = {}, Logger* log = nullptr);
    static bool Has(const std::string& name);
    // Every sprite name, sorted.
    static std::vector<std::string> Names();
    // "char_" + the level written with three digits.
    static std::string CharacterSprite(int level);
};

}  // namespace mr::gfx
