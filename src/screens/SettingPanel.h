#pragma once
#include "game/GameScreens.h"
#include "ui/Panel.h"

namespace mr {

struct GameContext;
class GameManager;
class SoundManager;

namespace ui {
class Label;
class Sprite;
}  // namespace ui

// The settings dialog: one switch for music and sound together, vibration, battery saving and the
// language (English or Chinese). Every switch is stored at once. Registers as the game manager's
// `settingPanel`; closing it shows the merge screen.
class SettingPanel : public ui::Panel, public IScreen {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    // Where the chosen language is kept between application starts.
    static constexpr const char* LANGUAGE_KEY = "QIM_LANGUAGE";

    SettingPanel(GameContext& ctx, GameManager& game, SoundManager& sound);

    ui::Widget* SoundIcon = nullptr;      // shown while the music is on
    ui::Widget* VibrationIcon = nullptr;  // shown while vibration is on
    ui::Widget* BatteryIcon = nullptr;    // shown while battery saving is on
    ui::Sprite* soundRowIcon = nullptr;   // the speaker beside the sound switch, struck out when off
    ui::Label* languageLabel = nullptr;   // the language's own name

    void Show() override;
    void Hide() override;
    void ButtonClose();
    void ButtonSound();
    void ButtonVibration();
    void ButtonBattery();
    void ButtonLanguage();

    void OnDestroy() override;

    // Switches the localisation to the stored language, or on a first start to the device's
    // language when the game has it. Called before the scene's screens are built.
    static void RestoreLanguage(GameContext& ctx);

  private:
    // Every switch and the speaker show the stored state.
    void ShowSwitches();

    GameManager& game_;
    SoundManager& sound_;
};

}  // namespace mr
