/*
 * Offers a frame as a PNG through the page and reports how that ended. SharePng files the callback
 * under a new token, and the page later hands token and outcome to mr_web_share_done, which calls
 * Finished. The page is given the raw WebShare pointer, so the object must live until its offers
 * end.
 */
#include "platform/web/WebShare.h"

#include <emscripten.h>

#include "gfx/Canvas.h"

EM_JS(void, mr_js_share_png,
      (void* share, int token, const float* cmd, int cmdCount, const char* text, int textLen,
       const char* name, const char* title),
      {
          MRServices.sharePng(share, token, cmd >> 2, cmdCount, text, textLen, UTF8ToString(name),
                              UTF8ToString(title));
      });

namespace mr {

void WebShare::SharePng(const gfx::Canvas& frame, const std::string& fileName, const std::string& title,
                        std::function<void(ShareOutcome)> done) {
    const int token = nextToken_++;
    // Filed before the page is called, so even an immediate answer finds it.
    waiting_[token] = std::move(done);
    // The page reads the draw list in place before this returns; only the encoding and the offer
    // are left for later.
    const auto& cmd = frame.Commands();
    const auto& text = frame.Texts();
    mr_js_share_png(this, token, cmd.data(), static_cast<int>(cmd.size()), text.data(),
                    static_cast<int>(text.size()), fileName.c_str(), title.c_str());
}

std::string WebShare::Where(const std::string& fileName) const {
    return "the browser's share sheet or downloads, as " + fileName;
}

void WebShare::Finished(int token, int outcome) {
    auto it = waiting_.find(token);
    if (it == waiting_.end()) return;
    auto done = std::move(it->second);
    // Erased first, so a second report for this token is ignored and the callback can start
    // another share.
    waiting_.erase(it);
    // A code outside the range from Shared to Unsupported is reported as Failed instead of being
    // cast to a value the enum does not name.
    const bool known = outcome >= static_cast<int>(ShareOutcome::Shared) &&
                       outcome <= static_cast<int>(ShareOutcome::Unsupported);
    if (done) done(known ? static_cast<ShareOutcome>(outcome) : ShareOutcome::Failed);
}

}  // namespace mr

extern "C" {

// The page finished offering a picture.
EMSCRIPTEN_KEEPALIVE void mr_web_share_done(mr::WebShare* share, int token, int outcome) {
    if (share) share->Finished(token, outcome);
}

}  // extern "C"
