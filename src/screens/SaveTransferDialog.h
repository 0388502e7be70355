#pragma once
#include <string>

#include "data/SaveTransfer.h"
#include "ui/Panel.h"

namespace mr {

struct GameContext;

namespace ui {
class Button;
class Label;
class Widget;
}  // namespace ui

// The settings' save copy and load, as the player sees it: "Copy save" puts the whole save on the
// clipboard and offers it as a file; "Load save" asks for a pasted text or a file, shows what the
// save holds beside what this device has and replaces the save only when the player confirms. A
// text the game refuses says why and changes nothing. Only the preference store ever sees what
// the player hands in: the shell returns it as text, SaveTransfer checks it, and the app writes it
// through the store's one backend.
class SaveTransferDialog : public ui::Panel {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    explicit SaveTransferDialog(GameContext& ctx);
    void* CastTo(CastKey key) override { return CastStep<ui::Panel>(this, key); }

    // The name of the file a copied save is offered as.
    static constexpr const char* FILE_NAME = "mergeroll-save.txt";

    // Copies the save (written first, so it holds the last change) and says whether it worked.
    void ButtonCopySave();
    // Asks for a save to load.
    void ButtonLoadSave();
    // Offers the copied save as a file.
    void ButtonDownloadSave();
    // Replaces the save with the one checked.
    void ButtonConfirmLoad();
    void ButtonCloseSaveDialog();

    // Checks a text the player handed in and shows what it holds, or why it is refused.
    void Offer(const std::string& text);

    // What the dialog shows now (the driver's dump): "copied", "copyFailed", "confirm",
    // "refused", "notWritten".
    const std::string& Mode() const { return mode_; }
    // Why the last text was refused (a problem name), empty when it was not.
    const std::string& Refusal() const { return refusal_; }

  private:
    void Open(const std::string& mode, const std::string& titleKey, const std::string& bodyText);
    std::string SummaryText(const SaveTransfer::Summary& s) const;

    ui::Label* title_ = nullptr;
    ui::Label* body_ = nullptr;
    ui::Widget* table_ = nullptr;
    ui::Label* theirs_ = nullptr;
    ui::Label* ours_ = nullptr;
    ui::Button* download_ = nullptr;
    ui::Button* confirm_ = nullptr;
    ui::Button* close_ = nullptr;
    std::string mode_;
    std::string refusal_;
    std::string exported_;  // the text copied last, for its download
    PrefMap checked_;       // the save waiting for the player's word
};

}  // namespace mr
