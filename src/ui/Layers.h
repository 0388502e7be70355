#pragma once

namespace mr::ui::layer {

// The drawing depths at the top of the screen, over every screen and dialog (whose depths stay far
// below LOADING), bottom to top.
//
// The rule they keep: whatever stops the game's clock or takes every press is drawn over the
// loading picture, so the player can always see it and leave it. A run's end shows the loading
// picture and reloads the scene on the game's clock; anything that froze that clock underneath
// the picture would leave the player in front of "Loading…" for good.
inline constexpr int LOADING = 1 << 20;           // the full-screen loading picture (BlackFade)
inline constexpr int HOLDS_GAME = LOADING + 100;  // the pause screen; the sponsor break above it
inline constexpr int FOCUS = HOLDS_GAME + 100;    // the keyboard's focus ring, over all of them

}  // namespace mr::ui::layer
