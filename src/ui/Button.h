#pragma once
#include <functional>
#include <string>

#include "engine/Event.h"
#include "gfx/Canvas.h"
#include "ui/Widget.h"

namespace mr::ui {

class Label;
class Sprite;

// A pressable widget. `handler` names what it does (the screen's method name, "BuyPlaneClick");
// the driver's `tap` finds buttons by it. A click plays `clickSound` (when set), calls onClicked,
// then raises the widget's onClick event (behaviours attached to the button listen there). While
// pressed it shrinks a little; while not interactable it is drawn grey and ignores clicks.
class Button : public Widget {
  public:
    // A button named after its handler, with a face sprite.
    Button(SceneContext& ctx, std::string handler, std::string face = "btn_green");

    std::string handler;              // what the click does, by the screen's method name
    std::string face;                 // sprite drawn as the button's background; empty for none
    std::string clickSound;           // sound effect name played on click; empty for none
    std::function<void()> onClicked;  // the screen's handler
    // Its click writes the clipboard, which a browser allows only inside the player's own gesture
    // while the click itself comes a frame later: the page asks for the clipboard as the finger
    // lifts or the key goes down, and the click fills it (UiRoot::ClipboardButtonAt).
    bool writesClipboard = false;

    // Acts as if clicked (tutorial hands, keyboard shortcuts); nothing when not interactable.
    void Click();

    // Convenience children: a caption and an icon (either may be absent).
    Label* AddCaption(const std::string& key, float fontSize = 40);
    Sprite* AddIcon(const std::string& sprite, float w, float h);
    Label* Caption() const { return caption_; }
    // A finger is down on it.
    bool Pressed() const { return pressed_; }

    void Draw(gfx::Canvas& canvas) override;
    bool ReceivesPointer() const override { return true; }
    void OnPress(const PointerInfo& p) override;
    void OnRelease(const PointerInfo& p) override;
    void OnClick(const PointerInfo& p) override;
    void Update(float dt) override;

    // Size while pressed, relative to its own.
    static constexpr float PRESSED_SCALE = 0.92f;

  private:
    Label* caption_ = nullptr;
    bool pressed_ = false;
};

}  // namespace mr::ui

namespace mr {
template <>
inline constexpr uint32_t NodeKind<ui::Button> = ui::kind::Widget | ui::kind::Button;
}  // namespace mr
