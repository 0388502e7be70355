/*
 * Turns merge events into at most one protection request, with the flag kept in process state so a
 * rebuilt node does not ask again.
 */
#include "services/SaveKeeper.h"

#include "game/GameContext.h"

namespace mr {

namespace {
struct SaveKeeperStatics {
    bool asked = false;
};
}  // namespace

SaveKeeper::SaveKeeper(GameContext& ctx, Event<int, int>& merged)
    : Node("SaveKeeper"), ctx_(ctx), merged_(merged) {}

void SaveKeeper::Start() {
    Listen(merged_, [this](int, int) { Ask(); });
}

void SaveKeeper::Ask() {
    AppShell* shell = ctx_.platform.shell;
    auto& statics = ctx_.process.Get<SaveKeeperStatics>();
    if (!shell || statics.asked) return;
    const SaveProtection now = shell->Protection();
    if (now == SaveProtection::Protected || now == SaveProtection::Unsupported) return;
    // Merges that returned above leave this unset, so a later one checks again.
    statics.asked = true;
    shell->AskToProtect();
}

}  // namespace mr
