#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/GameScreens.h"
#include "ui/Panel.h"
#include "ui/UiTween.h"

namespace mr {

struct GameContext;
class ScreenHost;

// Whether the title screen was already offered in this application start.
struct StartPanelStatics {
    bool offered = false;
};

// The title screen: the game's name, a play button that leads to the merge screen and a settings
// button. Registers as the game manager's `startPanel`. Nothing in the game opens it; it is up on
// the first scene of an application start in the browser, where a player meets the game, and
// hidden otherwise (headless sessions start on the board).
class StartPanel : public ui::Panel, public IScreen {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    void* CastTo(CastKey key) override { return CastStep<ui::Panel, IScreen>(this, key); }

    StartPanel(GameContext& ctx, ScreenHost& host);

    void Show() override;
    void Hide() override;
    // Play: to the merge screen.
    void ButtonCharacter();
    // To the settings screen.
    void ButtonSetting();

    void OnDestroy() override;

  private:
    void AddBobbingCharacter(const std::string& sprite, float x, float y, float size, float phase);

    ScreenHost& host_;
    std::vector<std::unique_ptr<ui::UiTween>> motion_;  // the title's idle motion
};

}  // namespace mr
