#pragma once
#include "engine/Platform.h"
#include "game/GameScreens.h"
#include "ui/Panel.h"
#include "ui/WidgetView.h"

namespace mr {

struct GameContext;
class AppToolManager;
class ScreenHost;
class SoundManager;
class SaveTransferDialog;

namespace ui {
class Label;
class Sprite;
class Toast;
}  // namespace ui

// The settings dialog: one switch for music and sound together, vibration, battery saving, the
// language (English or Chinese) and reminders, copying the save out and loading one back, whether
// the browser may clear the save, installing the game where the device offers it, and, when the build names a
// support address, a button that writes to support. Every switch is stored at once. The reminder switch is
// the one place the game asks for the device's permission to notify. Registers as the game manager's
// `settingPanel`. Opened from the title screen (Show), closing it shows the merge screen; opened over
// the board or a paused run (ShowOver), it draws on top of them and closing leaves them as they were.
class SettingPanel : public ui::Panel, public IScreen {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    void* CastTo(CastKey key) override { return CastStep<ui::Panel, IScreen>(this, key); }

    // Where the chosen language is kept between application starts.
    static constexpr const char* LANGUAGE_KEY = "QIM_LANGUAGE";

    SettingPanel(GameContext& ctx, ScreenHost& host, SoundManager& sound, AppToolManager& tools);

    // What the screen shows, widget by widget.
    struct View {
        ui::WidgetView SoundIcon;
        ui::WidgetView VibrationIcon;
        ui::WidgetView BatteryIcon;
        ui::WidgetView soundRowIcon;
        ui::WidgetView languageLabel;
        ui::WidgetView RemindersIcon;
        ui::WidgetView supportRow;
        ui::WidgetView installRow;
    };
    View Shown() const;

    static constexpr int DEPTH = 200;  // over the title screen and the board

    void Show() override;
    void ShowOver() override;
    void Hide() override;
    void ButtonClose();
    // Closing goes back to the screen it was opened over (false: it leads to the board).
    bool OpenedOver() const { return !returnToBoard_; }
    void ButtonSound();
    void ButtonVibration();
    void ButtonBattery();
    void ButtonLanguage();
    void ButtonReminders();
    void ButtonSupport();
    void ButtonInstall();
    void Update(float dt) override;
    // The dialog that copies the save out and brings one back.
    SaveTransferDialog& SaveDialog() { return *saveDialog_; }

    void OnDestroy() override;

    // Switches the localisation to the stored language, or on a first start to the device's
    // language when the game has it. Called before the scene's screens are built.
    static void RestoreLanguage(GameContext& ctx);

  private:
    ui::Widget* SoundIcon = nullptr;      // shown while the music is on
    ui::Widget* VibrationIcon = nullptr;  // shown while vibration is on
    ui::Widget* BatteryIcon = nullptr;    // shown while battery saving is on
    ui::Sprite* soundRowIcon = nullptr;   // the speaker beside the sound switch, struck out when off
    ui::Label* languageLabel = nullptr;   // the language's own name
    ui::Widget* RemindersIcon = nullptr;  // shown while reminders are on
    ui::Widget* supportRow = nullptr;     // shown when the build has a support address
    ui::Widget* installRow = nullptr;     // shown while the device offers installing the game

    // Every switch and the speaker show the stored state.
    void ShowSwitches();
    // Fits the frame to the rows shown.
    void LayOut();
    void ShowToast(const std::string& key);

    ScreenHost& host_;
    SoundManager& sound_;
    AppToolManager& tools_;
    ui::Widget* frame_ = nullptr;
    ui::Toast* toast_ = nullptr;
    ui::Widget* rows_[8] = {};
    ui::Label* protection_ = nullptr;
    SaveTransferDialog* saveDialog_ = nullptr;
    bool shownInstall_ = false;
    bool returnToBoard_ = true;
    SaveProtection shownProtection_ = SaveProtection::Unknown;
};

}  // namespace mr
