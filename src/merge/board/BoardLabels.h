#pragma once
#include <string>
#include <utility>

#include "engine/Event.h"

namespace mr {

// The board's figures as the merge screen shows them: texts and visibility flags, with one event
// for any change, so the screen binds to one object. Each field has one writer: the balances
// (player level, coins, gems, the level panel), the income (its figure and the speed-up effect)
// and the in-run HUD (the coin panel).
struct BoardLabels {
    std::string playerLevelLabel, coinLabel, gemLabel, incomeLabel;
    // The player-level panel is shown (dialogs hide it while they are open).
    bool levelpanelVisible = true;
    // The coin and gem counters are shown (the in-run HUD takes them away while it is up).
    bool coinPanelVisible = true;
    // The effect shown while a speed-up boost runs.
    bool speedUpCoinEffectVisible = false;
    // A text or flag above changed.
    Event<> onLabelsChanged;

    // Sets a text, telling the screen only when it changed.
    void Set(std::string& label, std::string text) {
        if (label == text) return;
        label = std::move(text);
        onLabelsChanged.Invoke();
    }
    // Sets a flag, telling the screen only when it changed.
    void Set(bool& flag, bool on) {
        if (flag == on) return;
        flag = on;
        onLabelsChanged.Invoke();
    }
};

}  // namespace mr
