#include "screens/SettingPanel.h"

#include "game/GameContext.h"
#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/UiBuild.h"

namespace mr {

namespace {
// Whether this application start has applied the stored language yet.
struct LanguageStatics {
    bool restored = false;
};

constexpr float FRAME_W = 620, FRAME_H = 820;
// Where a row's switch or button sits: at the row's right end.
constexpr ui::Vec2 RIGHT_END{1, 0.5f};
}  // namespace

SettingPanel::SettingPanel(GameContext& ctx, GameManager& game, SoundManager& sound)
    : ui::Panel(ctx, "SettingPanel"), ctx_(ctx), game_(game), sound_(sound) {
    depth = 200;  // over the title screen it is opened from
    dim = true;
    openTween = true;

    const ui::UiBuild b(*this);
    auto& frame = b.AddSprite("frame", "panel_frame", {.size = {FRAME_W, FRAME_H}});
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
    struct Row {
        const char* icon;
        const char* key;
        float controlReach;  // from the row's right end to its control's left edge
    };
    const Row rows[] = {{"icon_sound", "LABEL_Setting_Sound", SWITCH_REACH},
                        {"icon_vibration", "LABEL_Setting_Vibration", SWITCH_REACH},
                        {"icon_battery", "LABEL_Setting_Battery", SWITCH_REACH},
                        {"icon_language", "LABEL_Setting_Language", LANGUAGE_REACH}};
    ui::Widget* rowWidgets[4] = {};
    ui::Sprite* rowIcons[4] = {};
    // The row's text ends clear of its control, so a long caption ("Music & Sound") is squeezed
    // before it touches.
    constexpr float TEXT_X = 128, TEXT_GAP = 24;
    for (int i = 0; i < 4; ++i) {
        auto& row =
            in.AddSprite(std::string("row") + std::to_string(i), "plate",
                         {.at = {0, 200.0f + i * 150}, .size = {FRAME_W - 80, 130}, .anchor = {0.5f, 0}});
        row.tint = {255, 255, 255, 110};
        const ui::UiBuild r = in.In(row);
        rowIcons[i] =
            &r.AddSprite("icon", rows[i].icon, {.at = {70, 0}, .size = {86, 86}, .anchor = {0, 0.5f}});
        r.AddKeyLabel("text", rows[i].key,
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

    game_.settingPanel = this;
    SetActive(false);
}

void SettingPanel::OnDestroy() {
    if (game_.settingPanel == this) game_.settingPanel = nullptr;
}

void SettingPanel::Show() {
    ui::Panel::Show();
    ShowSwitches();
}

void SettingPanel::ShowSwitches() {
    const bool soundOn = !sound_.IsMusicOff();
    SoundIcon->SetActive(soundOn);
    soundRowIcon->spriteName = soundOn ? "icon_sound" : "icon_sound_off";
    VibrationIcon->SetActive(game_.Vibration() < 1);
    BatteryIcon->SetActive(game_.BatterySave() > 0);
}

void SettingPanel::Hide() {
    ui::Panel::Hide();
    game_.MergeScreen().Show();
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
    const int v = game_.Vibration() == 1 ? 0 : 1;
    game_.SetVibration(v);
    ShowSwitches();
}

void SettingPanel::ButtonBattery() {
    game_.SetBatterySave(game_.BatterySave() <= 0 ? 1 : 0);
    ShowSwitches();
}

void SettingPanel::ButtonLanguage() {
    const std::string next = ctx_.loc.IsChinese() ? "en" : "zh";
    if (!ctx_.loc.SetLanguage(next)) return;
    ctx_.prefs.SetString(LANGUAGE_KEY, next);
    ctx_.prefs.Flush();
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

}  // namespace mr
