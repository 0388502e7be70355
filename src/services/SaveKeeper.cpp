/*
 * Listens for merges and asks the shell to protect the save; the flag in process state keeps a
 * later SaveKeeper from asking again.
 */
#include "services/SaveKeeper.h"

#include "game/GameContext.h"
#include "merge/MergeManager.h"

namespace mr {

namespace {
struct SaveKeeperStatics {
    bool asked = false;
};
}  // namespace

SaveKeeper::SaveKeeper(GameContext& ctx) : Node("SaveKeeper"), ctx_(ctx) {}

void SaveKeeper::Start() {
    Listen(ctx_.Merge().Context().onMergeProduced, [this](int, int) { Ask(); });
}

void SaveKeeper::Ask() {
    AppShell* shell = ctx_.platform.shell;
    auto& statics = ctx_.process.Get<SaveKeeperStatics>();
    if (!shell || statics.asked) return;
    const SaveProtection now = shell->Protection();
    // This return leaves the flag unset, so a later merge checks the protection afresh.
    if (now == SaveProtection::Protected || now == SaveProtection::Unsupported) return;
    statics.asked = true;
    shell->AskToProtect();
}

}  // namespace mr
