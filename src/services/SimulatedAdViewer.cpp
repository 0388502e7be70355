/*
 * Answers an open sponsor break through the scene's pointer handler, spreading each click over two
 * input events: one call of Look presses, the next releases.
 */
#include "services/SimulatedAdViewer.h"

#include "game/GameContext.h"
#include "services/SimulatedAdStatics.h"
#include "services/SponsorBreakOverlay.h"
#include "ui/UiRoot.h"

namespace mr {

SimulatedAdViewer::SimulatedAdViewer(GameContext& ctx, SponsorBreakOverlay& sponsorBreak)
    : Node("SimulatedAdViewer"), ctx_(ctx), break_(sponsorBreak) {
    Listen(ctx_.engine.onInput, [this] { Look(); });
}

void SimulatedAdViewer::Look() {
    if (!ctx_.scene.onPointer) return;
    // Comes before the break checks, so a held press is let go even if the break has closed
    // meanwhile.
    if (pressedAt_) {
        const ui::Vec2 at = *pressedAt_;
        pressedAt_.reset();
        ctx_.scene.onPointer({PointerEvent::Type::Up, at.x, at.y});
        return;
    }
    if (!break_.Open() || !ctx_.ui) return;
    const bool watches = ctx_.process.Get<SimulatedAdStatics>().next == SimulatedAdStatics::Outcome::Success;
    // Closing with 0.4 seconds left would report "fail", so a viewer set to succeed waits for 0.
    if (break_.RewardBreak() && watches && break_.SecondsLeft() > 0) return;
    // What a player can see and reach, and nothing else.
    const auto close = ctx_.ui->TapTarget(SponsorBreakOverlay::CLOSE_BUTTON);
    if (!close) return;
    pressedAt_ = close->Center();
    ctx_.scene.onPointer({PointerEvent::Type::Down, pressedAt_->x, pressedAt_->y});
}

}  // namespace mr
