#include "screens/SettingPanel.h"

#include "game/GameContext.h"
#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "services/ButtonOnClick.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace mr {

namespace {
// Whether this application start has applied the stored language yet.
struct LanguageStatics {
    bool restored = false;
};

constexpr float kFrameW = 620, kFrameH = 820;
}  // namespace

SettingPanel::SettingPanel(GameContext& ctx) : ui::Panel(ctx, "SettingPanel"), ctx_(ctx) {
    depth = 200;  // over the title screen it is opened from
    dim = true;
    openTween = true;

    auto* frame = Add<ui::Sprite>(ctx, "frame", "panel_frame");
    frame->size = {kFrameW, kFrameH};

    auto* title = frame->Add<ui::Label>(ctx, "title");
    title->size = {kFrameW - 200, 80};
    title->anchor = {0.5f, 0};
    title->At(0, 56);
    title->fontSize = 50;
    title->outlineWidth = 4;
    title->outlineColor = {60, 30, 130, 255};
    title->SetKey("LABEL_Setting_Title");

    auto addButton = [&](ui::Widget& parent, const std::string& handler, const std::string& face) {
        auto* b = parent.Add<ui::Button>(ctx, handler, face);
        b->Add<ButtonOnClick>(ctx, *b, this, handler);
        return b;
    };

    auto* close = addButton(*frame, "ButtonClose", "");
    close->size = {96, 96};
    close->anchor = {1, 0};
    close->At(-30, 30);
    close->AddIcon("icon_close", 96, 96);

    struct Row {
        const char* icon;
        const char* key;
    };
    const Row rows[] = {{"icon_sound", "LABEL_Setting_Sound"},
                        {"icon_vibration", "LABEL_Setting_Vibration"},
                        {"icon_battery", "LABEL_Setting_Battery"},
                        {"icon_language", "LABEL_Setting_Language"}};
    ui::Widget* rowWidgets[4] = {};
    for (int i = 0; i < 4; ++i) {
        auto* row = frame->Add<ui::Sprite>(ctx, std::string("row") + std::to_string(i), "plate");
        row->size = {kFrameW - 80, 130};
        row->anchor = {0.5f, 0};
        row->At(0, 200 + i * 150);
        row->tint = {255, 255, 255, 110};
        auto* icon = row->Add<ui::Sprite>(ctx, "icon", rows[i].icon);
        icon->size = {86, 86};
        icon->anchor = {0, 0.5f};
        icon->At(70, 0);
        auto* text = row->Add<ui::Label>(ctx, "text");
        text->size = {230, 60};
        text->anchor = {0, 0.5f};
        text->pivot = {0, 0.5f};
        text->At(128, 0);
        text->align = gfx::TextAlign::Left;
        text->fontSize = 34;
        text->color = gfx::Color::Hex(0x4A2C8A);
        text->SetKey(rows[i].key);
        rowWidgets[i] = row;
    }

    // Switches: the "on" look lies over the "off" face and is shown while the switch is on.
    auto addSwitch = [&](ui::Widget& row, const std::string& handler) {
        auto* b = addButton(row, handler, "toggle_off");
        b->size = {150, 76};
        b->anchor = {1, 0.5f};
        b->At(-100, 0);
        auto* on =
            b->Add<ui::Sprite>(ctx, handler == "ButtonSound" ? "SoundIcon" : "VibrationIcon", "toggle_on");
        on->size = b->size;
        return on;
    };
    SoundIcon = addSwitch(*rowWidgets[0], "ButtonSound");
    VibrationIcon = addSwitch(*rowWidgets[1], "ButtonVibration");

    auto* battery = addButton(*rowWidgets[2], "ButtonBattery", "btn_yellow");
    battery->size = {150, 76};
    battery->anchor = {1, 0.5f};
    battery->At(-100, 0);
    battery->AddIcon("icon_battery", 60, 60);

    auto* language = addButton(*rowWidgets[3], "ButtonLanguage", "btn_blue");
    language->size = {190, 76};
    language->anchor = {1, 0.5f};
    language->At(-120, 0);
    languageLabel = language->AddCaption("LABEL_Language_Name", 30);

    if (ctx.gameManager) ctx.gameManager->settingPanel = this;
    SetActive(false);
}

SettingPanel::~SettingPanel() {
    if (ctx_.gameManager && ctx_.gameManager->settingPanel == this) ctx_.gameManager->settingPanel = nullptr;
}

void SettingPanel::Show() {
    ui::Panel::Show();
    SoundIcon->SetActive(!(ctx_.soundManager && ctx_.soundManager->IsMusicOff()));
    VibrationIcon->SetActive(!ctx_.gameManager || ctx_.gameManager->Vibration() < 1);
}

void SettingPanel::Hide() {
    ui::Panel::Hide();
    if (ctx_.gameManager && ctx_.gameManager->mergePanel) ctx_.gameManager->mergePanel->Show();
}

void SettingPanel::ButtonClose() {
    Hide();
}

void SettingPanel::ButtonSound() {
    // One switch for both: music first, then the effects.
    if (SoundManager* sm = ctx_.soundManager) {
        sm->ToggleMusic();
        sm->ToggleMute();
    }
    SoundIcon->SetActive(!(ctx_.soundManager && ctx_.soundManager->IsMusicOff()));
}

void SettingPanel::ButtonVibration() {
    GameManager* gm = ctx_.gameManager;
    if (!gm) return;
    const int v = gm->Vibration() == 1 ? 0 : 1;
    gm->SetVibration(v);
    VibrationIcon->SetActive(v <= 0);
}

void SettingPanel::ButtonBattery() {
    if (GameManager* gm = ctx_.gameManager) gm->SetBatterySave(gm->BatterySave() <= 0 ? 1 : 0);
}

void SettingPanel::ButtonLanguage() {
    const std::string next = ctx_.loc.IsChinese() ? "en" : "zh";
    if (!ctx_.loc.SetLanguage(next)) return;
    ctx_.prefs.SetString(LANGUAGE_KEY, next);
    ctx_.prefs.Flush();
}

bool SettingPanel::ReceiveMessage(const std::string& method, Node*) {
    if (method == "ButtonClose") {
        ButtonClose();
    } else if (method == "ButtonSound") {
        ButtonSound();
    } else if (method == "ButtonVibration") {
        ButtonVibration();
    } else if (method == "ButtonBattery") {
        ButtonBattery();
    } else if (method == "ButtonLanguage") {
        ButtonLanguage();
    } else {
        return false;
    }
    return true;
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
