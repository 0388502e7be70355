#include "screens/SettingPanel.h"

#include "game/GameContext.h"
#include "game/ScreenHost.h"
#include "game/SoundManager.h"
#include "screens/SaveTransferDialog.h"
#include "services/AppToolManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/Toast.h"
#include "ui/UiBuild.h"

namespace mr {

namespace {
// Whether this application start has applied the stored language yet.
struct LanguageStatics {
    bool restored = false;
};

constexpr float FRAME_W = 620;
// The rows: the first one's centre, the step between rows, their height and the frame's margin
// under the last one.
constexpr float FIRST_ROW = 200, ROW_STEP = 150, ROW_H = 130, BOTTOM = 105;
constexpr int ROWS = 8, SAVE_ROW = 5, INSTALL_ROW = 6, SUPPORT_ROW = 7;
// The tallest the frame may grow: with more rows than fit at the full step, they close up.
constexpr float FRAME_MAX_H = 1240;
// The line under the rows that says whether the browser may clear the save.
constexpr float STATUS_H = 70, STATUS_GAP = 14, STATUS_BOTTOM = 50;
// Where a row's switch or button sits: at the row's right end.
constexpr ui::Vec2 RIGHT_END{1, 0.5f};
}  // namespace

SettingPanel::SettingPanel(GameContext& ctx, ScreenHost& host, SoundManager& sound, AppToolManager& tools)
    : ui::Panel(ctx, "SettingPanel"), ctx_(ctx), host_(host), sound_(sound), tools_(tools) {
    depth = DEPTH;
    dim = true;
    openTween = true;

    const ui::UiBuild b(*this);
    auto& frame = b.AddSprite("frame", "panel_frame", {.size = {FRAME_W, FIRST_ROW}});
    frame_ = &frame;
    const ui::UiBuild in = b.In(frame);
    in.AddKeyLabel("title", "LABEL_Setting_Title",
                   {.at = {0, 56}, .size = {FRAME_W - 200, 80}, .anchor = {0.5f, 0}},
                   {.fontSize = 50, .outlineWidth = 4, .outlineColor = gfx::Color{60, 30, 130, 255}});

    auto& close = in.AddButton("ButtonClose", [this] { ButtonClose(); },
                               {.at = {-30, 30}, .size = {96, 96}, .anchor = {1, 0}},
                               {.face = "", .clickSound = SoundManager::BUTTON_CLICK});
    in.In(close).AddSprite("icon", "icon_close", {.size = {96, 96}});

    // Each row's control stands at its right end: a switch 150 wide with its centre 100 in, the
    // language button 190 wide with its centre 120 in.
    constexpr float SWITCH_REACH = 100 + 150 / 2.0f, LANGUAGE_REACH = 120 + 190 / 2.0f;
    // The save row holds two buttons 170 wide, load at the end and copy before it, whose captions
    // ("Copy save", "Load save") say what the row is about: it has no text of its own.
    constexpr float SAVE_BUTTON_W = 170, LOAD_X = -110, COPY_X = LOAD_X - SAVE_BUTTON_W - 12,
                    SAVE_REACH = -COPY_X + SAVE_BUTTON_W / 2;
    struct Row {
        const char* icon;
        const char* key;
        float controlReach;  // from the row's right end to its control's left edge
    };
    const Row rows[ROWS] = {{"icon_sound", "LABEL_Setting_Sound", SWITCH_REACH},
                            {"icon_vibration", "LABEL_Setting_Vibration", SWITCH_REACH},
                            {"icon_battery", "LABEL_Setting_Battery", SWITCH_REACH},
                            {"icon_language", "LABEL_Setting_Language", LANGUAGE_REACH},
                            {"icon_bell", "LABEL_Setting_Reminders", SWITCH_REACH},
                            {"icon_share", nullptr, SAVE_REACH},
                            {"icon_catalogue", "LABEL_Setting_Install", LANGUAGE_REACH},
                            {"icon_mail", "LABEL_Setting_Support", LANGUAGE_REACH}};
    ui::Widget* rowWidgets[ROWS] = {};
    ui::Sprite* rowIcons[ROWS] = {};
    // The row's text ends clear of its control, so a long caption ("Music & Sound") is squeezed
    // before it touches.
    constexpr float TEXT_X = 128, TEXT_GAP = 24;
    for (int i = 0; i < ROWS; ++i) {
        auto& row = in.AddSprite(
            std::string("row") + std::to_string(i), "plate",
            {.at = {0, FIRST_ROW + i * ROW_STEP}, .size = {FRAME_W - 80, ROW_H}, .anchor = {0.5f, 0}});
        row.tint = {255, 255, 255, 110};
        const ui::UiBuild r = in.In(row);
        rowIcons[i] =
            &r.AddSprite("icon", rows[i].icon, {.at = {70, 0}, .size = {86, 86}, .anchor = {0, 0.5f}});
        if (rows[i].key)
            r.AddKeyLabel(
                "text", rows[i].key,
                {.at = {TEXT_X, 0},
                 .size = {FRAME_W - 80 - TEXT_X - rows[i].controlReach - TEXT_GAP, 60},
                 .anchor = {0, 0.5f},
                 .pivot = {0, 0.5f}},
                {.fontSize = 34, .color = gfx::Color::Hex(0x4A2C8A), .align = gfx::TextAlign::Left});
        rowWidgets[i] = &row;
    }

    // Switches: the "on" look lies over the "off" face and is shown while the switch is on.
    auto addSwitch = [&](ui::Widget& row, const char* handler, std::function<void()> onClick,
                         const char* onLook) -> ui::Widget* {
        auto& button = in.In(row).AddButton(handler, std::move(onClick),
                                            {.at = {-100, 0}, .size = {150, 76}, .anchor = RIGHT_END},
                                            {.face = "toggle_off", .clickSound = SoundManager::BUTTON_CLICK});
        return &in.In(button).AddSprite(onLook, "toggle_on", {.size = button.size});
    };
    SoundIcon = addSwitch(
        *rowWidgets[0], "ButtonSound", [this] { ButtonSound(); }, "SoundIcon");
    VibrationIcon = addSwitch(
        *rowWidgets[1], "ButtonVibration", [this] { ButtonVibration(); }, "VibrationIcon");

    soundRowIcon = rowIcons[0];
    BatteryIcon = addSwitch(
        *rowWidgets[2], "ButtonBattery", [this] { ButtonBattery(); }, "BatteryIcon");

    auto& language = in.In(*rowWidgets[3])
                         .AddButton("ButtonLanguage", [this] { ButtonLanguage(); },
                                    {.at = {-120, 0}, .size = {190, 76}, .anchor = RIGHT_END},
                                    {.face = "btn_blue",
                                     .captionKey = "LABEL_Language_Name",
                                     .fontSize = 30,
                                     .clickSound = SoundManager::BUTTON_CLICK});
    languageLabel = language.Caption();

    RemindersIcon = addSwitch(
        *rowWidgets[4], "ButtonReminders", [this] { ButtonReminders(); }, "RemindersIcon");
    in.In(*rowWidgets[SUPPORT_ROW])
        .AddButton("ButtonSupport", [this] { ButtonSupport(); },
                   {.at = {-120, 0}, .size = {190, 76}, .anchor = RIGHT_END},
                   {.face = "btn_green",
                    .captionKey = "LABEL_Setting_Write",
                    .fontSize = 30,
                    .clickSound = SoundManager::BUTTON_CLICK});
    supportRow = rowWidgets[SUPPORT_ROW];
    for (int i = 0; i < ROWS; ++i) rows_[i] = rowWidgets[i];

    // The save: copied out and brought back through its own dialog.
    saveDialog_ = Add<SaveTransferDialog>(ctx);
    auto saveButton = [&](const char* handler, std::function<void()> onClick, float x,
                          const char* key) -> ui::Button& {
        return in.In(*rowWidgets[SAVE_ROW])
            .AddButton(handler, std::move(onClick),
                       {.at = {x, 0}, .size = {SAVE_BUTTON_W, 76}, .anchor = RIGHT_END},
                       {.face = "btn_blue",
                        .captionKey = key,
                        .fontSize = 28,
                        .clickSound = SoundManager::BUTTON_CLICK});
    };
    saveButton(
        "ButtonCopySave", [this] { saveDialog_->ButtonCopySave(); }, COPY_X, "LABEL_Setting_CopySave")
        .writesClipboard = true;
    saveButton(
        "ButtonLoadSave", [this] { saveDialog_->ButtonLoadSave(); }, LOAD_X, "LABEL_Setting_LoadSave");
    in.In(*rowWidgets[INSTALL_ROW])
        .AddButton("ButtonInstall", [this] { ButtonInstall(); },
                   {.at = {-120, 0}, .size = {190, 76}, .anchor = RIGHT_END},
                   {.face = "btn_green",
                    .captionKey = "LABEL_Setting_InstallButton",
                    .fontSize = 30,
                    .clickSound = SoundManager::BUTTON_CLICK});
    installRow = rowWidgets[INSTALL_ROW];
    protection_ = &in.AddLabel("protection", {.size = {FRAME_W - 90, STATUS_H}, .anchor = {0.5f, 0}},
                               {.fontSize = 26, .color = gfx::Color::Hex(0x4A2C8A), .wrap = true});

    toast_ = Add<ui::Toast>(ctx, "toastTip");
    ui::UiBuild::Place(*toast_, {.at = {0, 470}, .size = toast_->size, .depth = 10});
    toast_->SetActive(false);
    Listen(tools_.onRemindersChanged, [this] { RemindersIcon->SetActive(tools_.RemindersOn()); });

    LayOut();
    host_.Register(&ScreenSlots::settingPanel, this);
    SetActive(false);
}

void SettingPanel::LayOut() {
    const AppShell* shell = ctx_.platform.shell;
    supportRow->SetActive(tools_.HasSupport());
    installRow->SetActive(ctx_.platform.capabilities.install && shell && shell->InstallOffered());
    rows_[SAVE_ROW]->SetActive(shell != nullptr);
    // Whether the browser may clear the save, once it has answered. A browser that cannot promise
    // to keep it is the likeliest to clear it: the line says so too, and names the copy that
    // keeps the progress (only where there is a shell to copy it with).
    const SaveProtection protection = shell ? shell->Protection() : SaveProtection::Unknown;
    const char* line = nullptr;
    switch (protection) {
        case SaveProtection::Protected:
            line = "LABEL_Setting_Protected";
            break;
        case SaveProtection::NotProtected:
            line = "LABEL_Setting_NotProtected";
            break;
        case SaveProtection::Unsupported:
            line = "LABEL_Setting_Unsupported";
            break;
        case SaveProtection::Unknown:
            break;
    }
    const bool known = line != nullptr;
    protection_->SetActive(known);
    if (known) protection_->SetKey(line);
    int shown = 0;
    for (ui::Widget* row : rows_) shown += row->ActiveSelf();
    const float status = known ? STATUS_H : 0;
    const float step =
        std::min(ROW_STEP, (FRAME_MAX_H - FIRST_ROW - ROW_H / 2 - BOTTOM - status) / std::max(1, shown - 1));
    float y = FIRST_ROW;
    for (ui::Widget* row : rows_) {
        if (!row->ActiveSelf()) continue;
        row->localPosition.y = y;
        row->size.y = std::min(ROW_H, step - 12);
        y += step;
    }
    // The line stands under the last row; the frame ends a margin under whichever is lower.
    const float lastRowBottom = y - step + ROW_H / 2;
    protection_->localPosition.y = lastRowBottom + STATUS_GAP + STATUS_H / 2;
    frame_->size.y = known ? lastRowBottom + STATUS_GAP + STATUS_H + STATUS_BOTTOM : lastRowBottom + BOTTOM;
}

void SettingPanel::ButtonInstall() {
    if (ctx_.platform.shell) ctx_.platform.shell->Install();
}

void SettingPanel::Update(float) {
    // The browser answers some questions late (the install offer, the storage's protection).
    const AppShell* shell = ctx_.platform.shell;
    if (!shell) return;
    const bool offered = shell->InstallOffered();
    const SaveProtection protection = shell->Protection();
    if (offered != shownInstall_ || protection != shownProtection_) {
        shownInstall_ = offered;
        shownProtection_ = protection;
        LayOut();
    }
}

void SettingPanel::ShowToast(const std::string& key) {
    toast_->ShowKey(key);
}

void SettingPanel::OnDestroy() {
    host_.Leave(&ScreenSlots::settingPanel, this);
}

void SettingPanel::Show() {
    returnToBoard_ = true;
    depth = DEPTH;
    ui::Panel::Show();
    ShowSwitches();
}

void SettingPanel::ShowOver() {
    returnToBoard_ = false;
    // The pause screen it may be opened from stands over the loading picture.
    StandOverTop(DEPTH);
    ui::Panel::Show();
    ShowSwitches();
}

void SettingPanel::ShowSwitches() {
    const bool soundOn = !sound_.IsMusicOff();
    SoundIcon->SetActive(soundOn);
    soundRowIcon->spriteName = soundOn ? "icon_sound" : "icon_sound_off";
    VibrationIcon->SetActive(host_.Vibration() < 1);
    BatteryIcon->SetActive(host_.BatterySave() > 0);
    RemindersIcon->SetActive(tools_.RemindersOn());
    LayOut();
}

void SettingPanel::Hide() {
    ui::Panel::Hide();
    // What it was opened over is still up underneath; from the title screen it leads to the board.
    if (returnToBoard_) host_.MergeScreen().Show();
}

void SettingPanel::ButtonClose() {
    Hide();
}

void SettingPanel::ButtonSound() {
    // One switch for both: music first, then the effects.
    sound_.ToggleMusic();
    sound_.ToggleMute();
    ShowSwitches();
}

void SettingPanel::ButtonVibration() {
    const int v = host_.Vibration() == 1 ? 0 : 1;
    host_.SetVibration(v);
    ShowSwitches();
}

void SettingPanel::ButtonBattery() {
    host_.SetBatterySave(host_.BatterySave() <= 0 ? 1 : 0);
    ShowSwitches();
}

void SettingPanel::ButtonLanguage() {
    const std::string next = ctx_.loc.IsChinese() ? "en" : "zh";
    if (!ctx_.loc.SetLanguage(next)) return;
    ctx_.prefs.SetString(LANGUAGE_KEY, next);
    ctx_.prefs.Flush();
}

void SettingPanel::ButtonReminders() {
    // A device that refuses says so; the switch stays off, as there is nothing the game can do.
    switch (tools_.Permission()) {
        case NotificationPermission::Denied:
            if (!tools_.RemindersOn()) ShowToast("LABEL_Reminders_Blocked");
            break;
        case NotificationPermission::Unsupported:
            ShowToast("LABEL_Reminders_Unsupported");
            break;
        default:
            break;
    }
    tools_.ToggleReminders();
    RemindersIcon->SetActive(tools_.RemindersOn());
}

void SettingPanel::ButtonSupport() {
    tools_.ContactSupport();
}

void SettingPanel::RestoreLanguage(GameContext& ctx) {
    auto& statics = ctx.process.Get<LanguageStatics>();
    if (statics.restored) return;
    statics.restored = true;
    if (auto stored = ctx.prefs.GetRaw(LANGUAGE_KEY)) {
        ctx.loc.SetLanguage(*stored);  // an unknown code is refused and logged; the language stays
        return;
    }
    const std::string& device = ctx.platform.systemLanguage;
    if (device == "zh" || device.rfind("zh-", 0) == 0 || device.rfind("zh_", 0) == 0)
        ctx.loc.SetLanguage("zh");
}

SettingPanel::View SettingPanel::Shown() const {
    using ui::WidgetView;
    View v;
    v.SoundIcon = WidgetView::Of(SoundIcon);
    v.VibrationIcon = WidgetView::Of(VibrationIcon);
    v.BatteryIcon = WidgetView::Of(BatteryIcon);
    v.soundRowIcon = WidgetView::Of(soundRowIcon);
    v.languageLabel = WidgetView::Of(languageLabel);
    v.RemindersIcon = WidgetView::Of(RemindersIcon);
    v.supportRow = WidgetView::Of(supportRow);
    v.installRow = WidgetView::Of(installRow);
    return v;
}

}  // namespace mr
