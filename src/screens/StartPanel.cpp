/*
 * Builds the title's widgets and idle tweens once, in the constructor, registers the panel in the
 * host's `startPanel` slot and leaves it hidden unless the once-per-start check shows it. Show and
 * Hide pass straight to the base panel. Both buttons hide the title before they open the next
 * screen through the host, and OnDestroy leaves the slot.
 */
#include "screens/StartPanel.h"

#include "game/GameContext.h"
#include "game/ScreenHost.h"
#include "game/SoundManager.h"
#include "ui/Button.h"
#include "ui/Sprite.h"
#include "ui/UiBuild.h"

namespace mr {

// A character that bobs up and down on the title screen.
void StartPanel::AddBobbingCharacter(const std::string& sprite, float x, float y, float size, float phase) {
    auto& c = ui::UiBuild(*this).AddSprite("titleChar", sprite, {.at = {x, y}, .size = {size, size}});
    // `bob` refers to an element of `motion_`, so it must not be used after the next emplace_back,
    // which may move the elements.
    auto& bob = motion_.emplace_back(std::make_unique<ui::UiTween>(c, ui::UiTween::Property::Position));
    bob->from = {x, y, 0};
    // y grows downward, so this is 26 above the start: from 10 up to -16 for the outer characters.
    bob->to = {x, y - 26, 0};
    bob->duration = 0.9f;
    // The callers pass 0, 0.3 and 0.6, which keeps the three characters from bobbing in step.
    bob->delay = phase;
    bob->ease = Ease::InOutSine;
    bob->loop = TweenLoop::PingPong;
    if (ctx_.IdleMotion()) bob->Restart();
}

StartPanel::StartPanel(GameContext& ctx, ScreenHost& host)
    : ui::Panel(ctx, "StartPanel"), ctx_(ctx), host_(host) {
    depth = 100;           // over the merge screen
    raycastTarget = true;  // nothing below reacts while the title is up
    background = "bg_start";

    const ui::UiBuild b(*this);
    auto& rays = b.AddSprite("rays", "light_rays", {.at = {0, -60}, .size = {900, 900}});
    rays.alpha = 0.5f;
    auto& spin = motion_.emplace_back(std::make_unique<ui::UiTween>(rays, ui::UiTween::Property::Rotation));
    spin->from = {0, 0, 0};
    // A full turn ends on the picture it began with, so the loop has no visible jump; linear
    // easing keeps it at 360 / 24 = 15 degrees a second.
    spin->to = {0, 0, 360};
    spin->duration = 24;
    spin->ease = Ease::Linear;
    spin->loop = TweenLoop::Loop;
    if (ctx.IdleMotion()) spin->Restart();

    b.AddSprite("title", "title", {.at = {0, -380}, .size = {600, 280}});

    AddBobbingCharacter("char_008", -200, 10, 170, 0);
    AddBobbingCharacter("char_029", 0, -20, 210, 0.3f);
    AddBobbingCharacter("char_015", 200, 10, 170, 0.6f);

    b.AddKeyLabel("tagline", "LABEL_Start_Tagline", {.at = {0, 170}, .size = {640, 60}},
                  {.fontSize = 34, .outlineWidth = 3, .outlineColor = gfx::Color{40, 20, 90, 255}});

    b.AddButton("ButtonCharacter", [this] { ButtonCharacter(); }, {.at = {0, 330}, .size = {400, 130}},
                {.face = "btn_green",
                 .captionKey = "LABEL_Start_Play",
                 .fontSize = 54,
                 .clickSound = SoundManager::BUTTON_CLICK});

    // Anchored to the top right corner, so the negative x moves it inward.
    auto& settings = b.AddButton("ButtonSetting", [this] { ButtonSetting(); },
                                 {.at = {-90, 110}, .size = {120, 120}, .anchor = {1, 0}},
                                 {.face = "btn_blue", .clickSound = SoundManager::BUTTON_CLICK});
    b.In(settings).AddSprite("icon", "icon_settings", {.size = {84, 84}});

    host_.Register(&ScreenSlots::startPanel, this);
    SetActive(false);
    // The title greets a player once per application start; scripted and test sessions start on
    // the board.
    auto& statics = ctx.process.Get<StartPanelStatics>();
    if (!statics.offered) {
        // Set even when the platform has no title screen, so a panel built later in the same
        // process stays hidden too.
        statics.offered = true;
        if (ctx.platform.capabilities.titleScreen) Show();
    }
}

void StartPanel::OnDestroy() {
    host_.Leave(&ScreenSlots::startPanel, this);
}

void StartPanel::Show() {
    ui::Panel::Show();
}

void StartPanel::Hide() {
    ui::Panel::Hide();
}

void StartPanel::ButtonCharacter() {
    // Left up, the title would cover the merge screen and take its presses.
    Hide();
    host_.MergeScreen().Show();
}

void StartPanel::ButtonSetting() {
    Hide();
    host_.SettingScreen().Show();
}

}  // namespace mr
