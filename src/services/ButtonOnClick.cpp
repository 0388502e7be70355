#include "services/ButtonOnClick.h"

#include "game/GameContext.h"
#include "game/SoundManager.h"
#include "ui/Button.h"
#include "ui/MessageTarget.h"

namespace mr {

ButtonOnClick::ButtonOnClick(GameContext& ctx, ui::Button& button, Node* t, std::string m)
    : Node("ButtonOnClick"), target(t), message(std::move(m)), ctx_(ctx), button_(button) {
    if (button_.handler.empty()) button_.handler = message;
    Listen(button_.onClick, [this](const ui::PointerInfo&) { OnClick(); });
}

void ButtonOnClick::OnClick() {
    if (message.empty()) return;
    if (!target) target = &button_;
    static constexpr const char* kSounds[3] = {"button1", "button2", "button3"};
    const int pick = ctx_.random.Below(3);
    if (ctx_.soundManager) ctx_.soundManager->PlaySound(kSounds[pick]);
    // Like a message to a method by name: a target without it simply ignores the click.
    if (auto* receiver = dynamic_cast<ui::MessageTarget*>(target))
        receiver->ReceiveMessage(message, &button_);
}

}  // namespace mr
