#include "screens/StartPanel.h"

#include "game/GameContext.h"
#include "game/GameManager.h"
#include "services/ButtonOnClick.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/UiTween.h"

namespace mr {

// A character that bobs up and down on the title screen.
void StartPanel::AddBobbingCharacter(const std::string& sprite, float x, float y, float size, float phase) {
    auto* c = Add<ui::Sprite>(ctx_, "titleChar", sprite);
    c->size = {size, size};
    c->At(x, y);
    auto& bob = motion_.emplace_back(std::make_unique<ui::UiTween>(*c, ui::UiTween::Property::Position));
    bob->from = {x, y, 0};
    bob->to = {x, y - 26, 0};
    bob->duration = 0.9f;
    bob->delay = phase;
    bob->ease = Ease::InOutSine;
    bob->loop = TweenLoop::PingPong;
    if (!ctx_.platform.reducedMotion) bob->Restart();
}

StartPanel::StartPanel(GameContext& ctx) : ui::Panel(ctx, "StartPanel"), ctx_(ctx) {
    depth = 100;           // over the merge screen
    raycastTarget = true;  // nothing below reacts while the title is up
    background = "bg_start";

    auto* rays = Add<ui::Sprite>(ctx, "rays", "light_rays");
    rays->size = {900, 900};
    rays->At(0, -60);
    rays->alpha = 0.5f;
    auto& spin = motion_.emplace_back(std::make_unique<ui::UiTween>(*rays, ui::UiTween::Property::Rotation));
    spin->from = {0, 0, 0};
    spin->to = {0, 0, 360};
    spin->duration = 24;
    spin->ease = Ease::Linear;
    spin->loop = TweenLoop::Loop;
    if (!ctx.platform.reducedMotion) spin->Restart();

    auto* title = Add<ui::Sprite>(ctx, "title", "title");
    title->size = {600, 280};
    title->At(0, -380);

    AddBobbingCharacter("char_008", -200, 10, 170, 0);
    AddBobbingCharacter("char_029", 0, -20, 210, 0.3f);
    AddBobbingCharacter("char_015", 200, 10, 170, 0.6f);

    auto* tagline = Add<ui::Label>(ctx, "tagline");
    tagline->size = {640, 60};
    tagline->At(0, 170);
    tagline->fontSize = 34;
    tagline->outlineWidth = 3;
    tagline->outlineColor = {40, 20, 90, 255};
    tagline->SetKey("LABEL_Start_Tagline");

    auto* play = Add<ui::Button>(ctx, "ButtonCharacter", "btn_green");
    play->size = {400, 130};
    play->At(0, 330);
    play->AddCaption("LABEL_Start_Play", 54);
    play->Add<ButtonOnClick>(ctx, *play, this, "ButtonCharacter");

    auto* settings = Add<ui::Button>(ctx, "ButtonSetting", "btn_blue");
    settings->size = {120, 120};
    settings->anchor = {1, 0};
    settings->At(-90, 110);
    settings->AddIcon("icon_settings", 84, 84);
    settings->Add<ButtonOnClick>(ctx, *settings, this, "ButtonSetting");

    if (ctx.gameManager) ctx.gameManager->startPanel = this;
    SetActive(false);
    // The title greets a player once per application start; scripted and test sessions start on
    // the board.
    auto& statics = ctx.process.Get<StartPanelStatics>();
    if (!statics.offered) {
        statics.offered = true;
        if (ctx.platform.platformKind == "web") Show();
    }
}

StartPanel::~StartPanel() {
    if (ctx_.gameManager && ctx_.gameManager->startPanel == this) ctx_.gameManager->startPanel = nullptr;
}

void StartPanel::Show() {
    ui::Panel::Show();
}

void StartPanel::Hide() {
    ui::Panel::Hide();
}

void StartPanel::ButtonCharacter() {
    Hide();
    if (ctx_.gameManager && ctx_.gameManager->mergePanel) ctx_.gameManager->mergePanel->Show();
}

void StartPanel::ButtonSetting() {
    Hide();
    if (ctx_.gameManager && ctx_.gameManager->settingPanel) ctx_.gameManager->settingPanel->Show();
}

bool StartPanel::ReceiveMessage(const std::string& method, Node*) {
    if (method == "ButtonCharacter") {
        ButtonCharacter();
    } else if (method == "ButtonSetting") {
        ButtonSetting();
    } else {
        return false;
    }
    return true;
}

}  // namespace mr
