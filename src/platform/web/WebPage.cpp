/*
 * Hands each frame's draw commands and text to JavaScript and turns the pointer data that comes
 * back into PointerEvent values. Both buffers are members that Present reuses, so the returned
 * list holds only until the next call.
 */
#include "platform/web/WebPage.h"

#include <emscripten.h>

namespace {
// Pointer events gathered in one frame, at most. The page keeps presses and releases first and
// merges moves, so a flood of moves never loses a release.
constexpr int MAX_EVENTS = 64;
}  // namespace

// The shift by 2 turns a byte address into an index of 4-byte floats, so address 4096 becomes
// 1024. Replay comes before the drain, whose result is the event count.
EM_JS(int, mr_js_present,
      (const float* cmd, int cmdCount, const char* text, int textLen, float* input, int inputCap), {
          MRCanvas.replay(cmd >> 2, cmdCount, text, textLen);
          MRPage.frameShown();
          MRShell.frameShown();
          MRAudio.pump();
          return MRInput.drain(input >> 2, inputCap);
      });

namespace mr {

// Three floats per event, so 64 events need 192; inputCap counts events, not floats.
WebPage::WebPage() : inputBuffer_(MAX_EVENTS * 3) {
    events_.reserve(MAX_EVENTS);
}

const std::vector<PointerEvent>& WebPage::Present(const gfx::Canvas& canvas) {
    const auto& cmd = canvas.Commands();
    const auto& text = canvas.Texts();
    const int n = mr_js_present(cmd.data(), static_cast<int>(cmd.size()), text.data(),
                                static_cast<int>(text.size()), inputBuffer_.data(), MAX_EVENTS);
    events_.clear();
    for (int i = 0; i < n && i < MAX_EVENTS; ++i) {
        PointerEvent e;
        switch (static_cast<int>(inputBuffer_[i * 3])) {
            case 0:
                e.type = PointerEvent::Type::Down;
                break;
            case 1:
                e.type = PointerEvent::Type::Move;
                break;
            case 2:
                e.type = PointerEvent::Type::Up;
                break;
            // Codes other than 0, 1 and 2 become Cancel.
            default:
                e.type = PointerEvent::Type::Cancel;
                break;
        }
        e.x = inputBuffer_[i * 3 + 1];
        e.y = inputBuffer_[i * 3 + 2];
        events_.push_back(e);
    }
    return events_;
}

}  // namespace mr
