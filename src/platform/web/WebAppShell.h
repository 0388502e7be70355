#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/Platform.h"

namespace mr {

// The page's shell (web/js/shell.js): the clipboard, downloads and the paste box, the storage's
// persistence, the service worker's waiting build and the install prompt. The page answers the
// clipboard and the paste box later, through the exports in WebAppShell.cpp.
class WebAppShell : public AppShell {
  public:
    WebAppShell();
    void CopyText(const std::string& text, std::function<void(bool)> done) override;
    void DownloadText(const std::string& text, const std::string& fileName) override;
    void AskForText(const AskTexts& texts, std::function<void(std::optional<std::string>)> got) override;
    SaveProtection Protection() const override;
    void AskToProtect() override;
    bool UpdateReady() const override;
    void ApplyUpdate() override;
    bool InstallOffered() const override;
    void Install() override;

    // From the page.
    void Copied(bool ok);
    void Text(const char* text);

  private:
    std::function<void(bool)> copyDone_;
    std::function<void(std::optional<std::string>)> textDone_;
};

}  // namespace mr
