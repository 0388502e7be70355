#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/Node.h"

namespace mr {

struct GameContext;
namespace ui {
class Button;
}

// A screen's click handlers by name, bound once when the screen is built: what a ButtonOnClick's
// message resolves to. A handler gets the button that was clicked.
class ClickHandlers {
  public:
    using Handler = std::function<void(ui::Button& sender)>;

    ClickHandlers& Bind(std::string name, Handler handler);
    // A handler that does not need the button.
    ClickHandlers& Bind(std::string name, std::function<void()> handler);
    // The handler of that name, or null.
    const Handler* Find(const std::string& name) const;

  private:
    std::map<std::string, Handler> handlers_;
};

// A button's click behaviour: plays the button click (one of the three button sounds at random)
// and calls the handler `message` names among the target's handlers, passing the button. The name
// is looked up when the behaviour is made, so a misspelt one is a wiring fault at once rather than
// a click that does nothing; an empty message makes a behaviour that does nothing at all, not even
// a sound. Lives as a child of its button. Screens that build their buttons one by one bind them
// with UiBuild::AddButton instead; this is for buttons wired from a list of handler names.
class ButtonOnClick : public Node {
  public:
    ButtonOnClick(GameContext& ctx, ui::Button& button, const ClickHandlers& target, std::string message);

    const std::string message;  // the handler's name; also the button's handler name when it had none

    // What a click does (also called by the button's click event).
    void OnClick();

  private:
    GameContext& ctx_;
    ui::Button& button_;
    ClickHandlers::Handler handler_;
};

}  // namespace mr
