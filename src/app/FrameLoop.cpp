/*
 * Ties the backend's refreshes and input to the game: input is merely queued as it arrives, and
 * handled inside the Tick of the next refresh for which the pacer grants a frame.
 */
#include "app/FrameLoop.h"

namespace mr {

FrameLoop::FrameLoop(Backend& backend, GameApp& app) : backend_(backend), app_(app) {
    backend_.ConnectInput(this);
}

FrameLoop::~FrameLoop() {
    backend_.ConnectInput(nullptr);
}

bool FrameLoop::Refresh() {
    Engine& engine = app_.GetEngine();
    // Copied at every refresh, so a limit changed by the game applies from the next one.
    pacer_.maxStep = engine.maxDeltaTime;
    const auto dt = pacer_.Refresh(backend_.MonotonicSeconds(), engine.targetFrameRate);
    if (!dt) return false;
    app_.Tick(*dt);
    backend_.Present(app_.Canvas());
    return true;
}

void FrameLoop::OnPointer(const PointerEvent& e) {
    app_.PushPointer(e);
    ++pointerEvents_;
    lastPointer_ = e;
}

void FrameLoop::OnKey(const KeyEvent& e) {
    app_.PushKey(e);
    ++keyEvents_;
    lastKey_ = e;
}

void FrameLoop::OnForeground(bool foreground) {
    if (foreground) pacer_.Restart();
    app_.SetForeground(foreground);
}

}  // namespace mr
