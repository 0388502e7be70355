#pragma once
#include <string>

#include "game/GameScreens.h"
#include "ui/Panel.h"
#include "ui/WidgetView.h"

namespace mr {

struct GameContext;

namespace ui {
class Sprite;
}

// The fade's state outlives the scene: a run ends with the loading picture up, the scene reloads,
// and the new scene's fade carries on from there.
struct BlackFadeStatics {
    float alphaTarget = 0;
    float Alpha = 0;  // the last alpha written, 0 at the first creation
    bool fade = false;
    bool pictureShown = true;  // spiteBg is visible
    float pictureAlpha = 1;    // spiteBg's alpha
};

// The full-screen loading picture and the fade that reveals the game. Found by its name,
// "BlackFade", by every user. Drawn over every screen and dialog (ui::layer): while its picture
// is up, the presses on it go nowhere, since nothing it hides can be seen.
class BlackFade : public ui::Panel, public IBlackFade {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    void* CastTo(CastKey key) override { return CastStep<ui::Panel, IBlackFade>(this, key); }

    explicit BlackFade(GameContext& ctx);

    // What the screen shows, widget by widget.
    struct View {
        ui::WidgetView spiteBg;
    };
    View Shown() const;

    std::string spiteBgEN = "loading_en";  // loading picture for every language but Chinese
    std::string spiteBgCN = "loading_cn";  // loading picture for Chinese
    float Delay = 5;                       // speed of the fade

    // Shows the loading picture (in the current language) at once.
    void ShowLoading() override;
    // Starts fading the picture out.
    void Fade() override;
    bool Covering() const override;

    float Alpha() const { return S().Alpha; }
    float AlphaTarget() const { return S().alphaTarget; }
    bool Fading() const override { return S().fade; }

    void Start() override;
    void Update(float dt) override;

  private:
    ui::Sprite* spiteBg = nullptr;  // the full-screen picture

    BlackFadeStatics& S() const;
    void PickPicture();
    void Store();
};

}  // namespace mr
