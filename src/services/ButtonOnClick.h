#pragma once
#include <string>

#include "engine/Event.h"
#include "engine/Node.h"
#include "ui/Widget.h"

namespace mr {

struct GameContext;
namespace ui {
class Button;
}

// A button's click behaviour: plays one of the three button sounds at random and calls the method
// named `message` on `target` (the button itself when none), passing the button. An empty message
// does nothing at all; a target without that method is no error. Lives as a child of its button.
class ButtonOnClick : public Node {
  public:
    ButtonOnClick(GameContext& ctx, ui::Button& button, Node* target = nullptr, std::string message = {});

    Node* target = nullptr;  // who is told; none means the button
    std::string message;     // the method name to call on the target

    // What a click does (also called by the button's click event).
    void OnClick();

  private:
    GameContext& ctx_;
    ui::Button& button_;
};

}  // namespace mr
