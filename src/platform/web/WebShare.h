#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/Platform.h"

namespace mr {

// The share picture in the browser: the page's canvas replays the frame's draw list into a picture
// of its own (web/js/services.js), encodes it as PNG and hands it to the Web Share API as a file
// where the browser can share files, otherwise downloads it. Only the picture offered last is
// kept (as a download's address, released soon after), and nothing outlives the page.
class WebShare : public PictureShare {
  public:
    void SharePng(const gfx::Canvas& frame, const std::string& fileName, const std::string& title,
                  std::function<void(ShareOutcome)> done) override;
    std::string Where(const std::string& fileName) const override;

    // From the page: offer `token` ended with an outcome (ShareOutcome's order).
    void Finished(int token, int outcome);

  private:
    int nextToken_ = 1;
    std::map<int, std::function<void(ShareOutcome)>> waiting_;
};

}  // namespace mr
