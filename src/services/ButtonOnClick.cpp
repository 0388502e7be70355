/*
 * Resolves a button's handler by name at construction and runs it on each click. ClickHandlers
 * must already hold the name, because ButtonOnClick copies the function out and does not consult
 * the table again.
 */
#include "services/ButtonOnClick.h"

#include "game/GameContext.h"
#include "game/SoundManager.h"
#include "game/Wiring.h"
#include "ui/Button.h"

namespace mr {

ClickHandlers& ClickHandlers::Bind(std::string name, Handler handler) {
    // Binding a name twice keeps the later handler.
    handlers_[std::move(name)] = std::move(handler);
    return *this;
}

ClickHandlers& ClickHandlers::Bind(std::string name, std::function<void()> handler) {
    // Wrapped to ignore the button, so both kinds share one table.
    return Bind(std::move(name), [fn = std::move(handler)](ui::Button&) { fn(); });
}

const ClickHandlers::Handler* ClickHandlers::Find(const std::string& name) const {
    auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : &it->second;
}

ButtonOnClick::ButtonOnClick(GameContext& ctx, ui::Button& button, const ClickHandlers& target, std::string m)
    : Node("ButtonOnClick"), message(std::move(m)), ctx_(ctx), button_(button) {
    if (!message.empty()) {
        const ClickHandlers::Handler* handler = target.Find(message);
        if (!handler)
            WiringFault("button \"" + button_.name + "\" names no handler \"" + message + "\"", &ctx_.log);
        handler_ = *handler;
    }
    // A name already set on the button wins; KeyboardControl finds pause and close buttons by this
    // field.
    if (button_.handler.empty()) button_.handler = message;
    Listen(button_.onClick, [this](const ui::PointerInfo&) { OnClick(); });
}

void ButtonOnClick::OnClick() {
    if (message.empty()) return;
    ctx_.Sound().PlaySound(SoundManager::BUTTON_CLICK);
    handler_(button_);
}

}  // namespace mr
