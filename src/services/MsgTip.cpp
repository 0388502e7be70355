/*
 * Hands the message key to a child toast and hides that toast when it reports its end; ShowToast
 * sets the end handler before the toast starts.
 */
#include "services/MsgTip.h"

#include "engine/SceneContext.h"
#include "ui/Toast.h"

namespace mr {

MsgTip::MsgTip(SceneContext& ctx, std::string name) : ui::Widget(ctx, std::move(name)) {
    size = {640, 80};
    msgTip = Add<ui::Toast>(ctx, "msgTip");
    msgTip->size = size;
    // The toast hides itself when its fade ends.
    msgTip->onEnd = [] {};
}

void MsgTip::ShowToast(const std::string& msg) {
    msgTip->onEnd = [this] { ShowToastEnd(); };
    msgTip->ShowKey(msg);
}

void MsgTip::ShowToastEnd() {
    if (msgTip->ActiveSelf()) msgTip->SetActive(false);
}

}  // namespace mr
