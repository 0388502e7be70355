#include "screens/SaveTransferDialog.h"

#include "data/MergeDataManager.h"
#include "data/SaveKeys.h"
#include "game/GameContext.h"
#include "game/SoundManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/UiBuild.h"

namespace mr {

namespace {
constexpr float CARD_W = 620, CARD_H = 760;
constexpr gfx::Color BODY = gfx::Color::Hex(0x4A2C8A);
// The two buttons of a row stand this far left and right of the centre; a lone one in the middle.
constexpr float BUTTON_X = 150, BUTTON_Y = CARD_H / 2 - 95;

// A text from the save quoted back to the player (an unknown key): what names it, at most
// QUOTE_MAX characters and then an ellipsis, cut between characters. A pasted save can hold a
// key of any length, and the dialog is no place to show one whole.
constexpr size_t QUOTE_MAX = 40;
std::string Quote(const std::string& text) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A character starts at every byte that does not continue one.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (chars++ == QUOTE_MAX) return text.substr(0, i) + "\u2026";
    }
    return text;
}
}  // namespace

SaveTransferDialog::SaveTransferDialog(GameContext& ctx) : ui::Panel(ctx, "SaveTransferDialog"), ctx_(ctx) {
    depth = 260;  // over the settings it is opened from
    dim = true;
    openTween = true;

    const ui::UiBuild b(*this);
    auto& card = b.AddSprite("frame", "panel_frame", {.size = {CARD_W, CARD_H}});
    const ui::UiBuild in = b.In(card);
    title_ = &in.AddLabel("title", {.at = {0, 70}, .size = {CARD_W - 80, 80}, .anchor = {0.5f, 0}},
                          {.fontSize = 44, .outlineWidth = 4, .outlineColor = gfx::Color{60, 30, 130, 255}});
    body_ = &in.AddLabel("body", {.at = {0, 250}, .size = {CARD_W - 90, 220}, .anchor = {0.5f, 0}},
                         {.fontSize = 32, .color = BODY, .wrap = true});

    // This save beside the one on the device.
    table_ = &in.AddGroup("summary", {.at = {0, 470}, .size = {CARD_W - 80, 200}, .anchor = {0.5f, 0}});
    const ui::UiBuild t = in.In(*table_);
    // Two equal columns, 260 wide each, centred 130 left and right of the middle, so they meet
    // without overlapping.
    const float colW = (CARD_W - 100) / 2;
    t.AddKeyLabel("theirsHead", "LABEL_Save_This", {.at = {-colW / 2, -70}, .size = {colW, 44}},
                  {.fontSize = 30, .color = gfx::Color::Hex(0x2E7D32)});
    t.AddKeyLabel("oursHead", "LABEL_Save_Now", {.at = {colW / 2, -70}, .size = {colW, 44}},
                  {.fontSize = 30, .color = BODY});
    theirs_ = &t.AddLabel("theirs", {.at = {-colW / 2, 30}, .size = {colW, 150}},
                          {.fontSize = 28, .color = BODY, .wrap = true});
    ours_ = &t.AddLabel("ours", {.at = {colW / 2, 30}, .size = {colW, 150}},
                        {.fontSize = 28, .color = BODY, .wrap = true});

    const ui::ButtonStyle plain{.face = "btn_blue",
                                .captionKey = "LABEL_Save_Ok",
                                .fontSize = 34,
                                .clickSound = SoundManager::BUTTON_CLICK};
    download_ = &in.AddButton("ButtonDownloadSave", [this] { ButtonDownloadSave(); },
                              {.at = {-BUTTON_X, BUTTON_Y}, .size = {260, 96}},
                              {.face = "btn_blue",
                               .captionKey = "LABEL_Save_Download",
                               .fontSize = 32,
                               .clickSound = SoundManager::BUTTON_CLICK});
    confirm_ = &in.AddButton("ButtonConfirmLoad", [this] { ButtonConfirmLoad(); },
                             {.at = {BUTTON_X, BUTTON_Y}, .size = {260, 96}},
                             {.face = "btn_green",
                              .captionKey = "LABEL_Save_Load_Confirm",
                              .fontSize = 34,
                              .clickSound = SoundManager::BUTTON_CLICK});
    // The position and caption given here are only a start: Open sets both again for each mode.
    close_ = &in.AddButton(
        "ButtonCloseSaveDialog", [this] { ButtonCloseSaveDialog(); },
        {.at = {BUTTON_X, BUTTON_Y}, .size = {260, 96}}, plain);
    SetActive(false);
}

std::string SaveTransferDialog::SummaryText(const SaveTransfer::Summary& s) const {
    // The order of the values must match the placeholders of the translated text: level, coins in
    // the short price format, highest unit.
    return ctx_.loc.Format("LABEL_Save_Summary",
                           {std::to_string(s.playerLevel), MergeDataManager::GetPriceFormat(s.coins),
                            std::to_string(s.highestUnit)});
}

// Lays the dialog out for a mode, then shows it. "confirm" brings the comparison table and the
// load button, "copied" and "copyFailed" bring the download button, and any other mode leaves the
// close button alone. Because the download and close buttons trade sides, a new mode with a second
// button needs its own place for close here, or the two may overlap.
void SaveTransferDialog::Open(const std::string& mode, const std::string& titleKey,
                              const std::string& bodyText) {
    mode_ = mode;
    title_->SetKey(titleKey);
    body_->SetText(bodyText);
    const bool confirm = mode == "confirm", copied = mode == "copied" || mode == "copyFailed";
    table_->SetActive(confirm);
    confirm_->SetActive(confirm);
    download_->SetActive(copied);
    // Alone, the close button stands in the middle; beside another, on the left of a confirm.
    close_->localPosition.x = confirm ? -BUTTON_X : (copied ? BUTTON_X : 0);
    close_->Caption()->SetKey(confirm ? "LABEL_Save_Cancel" : "LABEL_Save_Ok");
    Show();
}

void SaveTransferDialog::ButtonCopySave() {
    // The copy holds the last change: the board and the coins are written before it is made.
    ctx_.scene.onSaveRequested.Invoke();
    ctx_.prefs.Flush();
    exported_ = SaveTransfer::Export(ctx_.prefs.Values());
    if (!ctx_.platform.shell || !ctx_.platform.capabilities.clipboard) {
        // No clipboard to put it on: the file is the way out.
        Open("copyFailed", "LABEL_Save_Copy_Title", ctx_.loc.Get("LABEL_Save_Copy_Failed"));
        return;
    }
    ctx_.platform.shell->CopyText(exported_, [this](bool copied) {
        Open(copied ? "copied" : "copyFailed", "LABEL_Save_Copy_Title",
             ctx_.loc.Get(copied ? "LABEL_Save_Copied" : "LABEL_Save_Copy_Failed"));
    });
}

void SaveTransferDialog::ButtonDownloadSave() {
    // Does nothing until a copy has been made in this dialog; the file holds that copy, not the
    // state at the time of the click.
    if (ctx_.platform.shell && !exported_.empty()) ctx_.platform.shell->DownloadText(exported_, FILE_NAME);
}

void SaveTransferDialog::ButtonLoadSave() {
    if (!ctx_.platform.shell) return;
    AppShell::AskTexts texts{ctx_.loc.Get("LABEL_Save_Ask_Title"), ctx_.loc.Get("LABEL_Save_Ask_Hint"),
                             ctx_.loc.Get("LABEL_Save_Ask_File"), ctx_.loc.Get("LABEL_Save_Ask_Check"),
                             ctx_.loc.Get("LABEL_Save_Cancel"),
                             // One past the longest save: a longer text is still told apart, and
                             // refused as too long rather than read cut short.
                             MAX_SAVE_TEXT_CHARS + 1};
    ctx_.platform.shell->AskForText(texts, [this](std::optional<std::string> text) {
        if (text) Offer(*text);
    });
}

void SaveTransferDialog::Offer(const std::string& text) {
    const SaveTransfer::Checked checked = SaveTransfer::Check(text);
    if (!checked.Ok()) {
        refusal_ = SaveTransfer::ProblemName(checked.problem);
        checked_.clear();
        std::string why = ctx_.loc.Get(SaveTransfer::ProblemKey(checked.problem));
        if (!checked.badKey.empty())
            why = ctx_.loc.Format(SaveTransfer::ProblemKey(checked.problem), {Quote(checked.badKey)});
        Open("refused", "LABEL_Save_Refused_Title", why + "\n" + ctx_.loc.Get("LABEL_Save_Nothing_Changed"));
        return;
    }
    refusal_.clear();
    checked_ = checked.values;
    theirs_->SetText(SummaryText(SaveTransfer::Summarize(checked_, ctx_.log)));
    ours_->SetText(SummaryText(SaveTransfer::Summarize(ctx_.prefs.Values(), ctx_.log)));
    Open("confirm", "LABEL_Save_Load_Title", ctx_.loc.Get("LABEL_Save_Load_Body"));
}

void SaveTransferDialog::ButtonConfirmLoad() {
    if (mode_ != "confirm" || !ctx_.replaceSave) return;
    // Leaving "confirm" makes a second click return at the guard above, so one confirmation can't
    // ask for two replacements.
    mode_ = "loading";
    // The app replaces the save at the end of this frame and starts afresh on it; this dialog
    // goes with the scene. It hears back only when the device would not store it.
    ctx_.replaceSave(std::move(checked_), [this](bool) {
        Open("notWritten", "LABEL_Save_Refused_Title", ctx_.loc.Get("LABEL_Save_Not_Written"));
    });
    // A moved-from map is valid but its content is unspecified; clearing makes it surely empty.
    // After a failed write the player therefore has to hand in the save again.
    checked_.clear();
}

void SaveTransferDialog::ButtonCloseSaveDialog() {
    // Cancelling a confirm lands here too: the waiting save is forgotten and the stored one was
    // never touched.
    checked_.clear();
    Hide();
}

}  // namespace mr
