#pragma once
#include "app/FramePacer.h"
#include "app/GameApp.h"
#include "platform/Backend.h"

namespace mr {

// Runs one game on a display-driven backend (the browser, the desktop window). The backend
// calls Refresh at every refresh of its display; the pacer decides whether a game frame is due,
// the frame runs and is presented, and the input the backend hands back goes into the game's queue
// for the next frame. Nothing else drives the game: one frame function for every such loop.
class FrameLoop : public InputSink {
  public:
    // Connects itself as the backend's input sink until destroyed.
    FrameLoop(Backend& backend, GameApp& app);
    ~FrameLoop() override;
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // One refresh of the display; true when a game frame ran (and was presented).
    bool Refresh();

    void OnPointer(const PointerEvent& e) override;
    void OnKey(const KeyEvent& e) override;
    void OnForeground(bool foreground) override;

    // What reached the game's input queue: the browser tests read these.
    int PointerEvents() const { return pointerEvents_; }
    const PointerEvent& LastPointer() const { return lastPointer_; }
    int KeyEvents() const { return keyEvents_; }
    const KeyEvent& LastKey() const { return lastKey_; }

  private:
    Backend& backend_;
    GameApp& app_;
    FramePacer pacer_;
    int pointerEvents_ = 0;
    PointerEvent lastPointer_;
    int keyEvents_ = 0;
    KeyEvent lastKey_;
};

}  // namespace mr
