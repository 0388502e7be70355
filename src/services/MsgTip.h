#pragma once
#include <string>

#include "ui/Widget.h"

namespace mr {

namespace ui {
class Toast;
}

// The toast message of a screen: a label that rises and fades, then hides. The message is a
// localisation key, so the dump can name it and the text follows the language.
class MsgTip : public ui::Widget {
  public:
    explicit MsgTip(SceneContext& ctx, std::string name = "toastTip");

    ui::Toast* msgTip = nullptr;  // the label with its position and alpha tweens

    // Sets the text, shows the label and restarts both tweens.
    void ShowToast(const std::string& msg);
    // The tweens' finish: hides the label.
    void ShowToastEnd();
};

}  // namespace mr
