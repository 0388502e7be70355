#pragma once
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/IRunner.h"

namespace mr {

// One playable character of the scene.
struct PlayerCharacter {
    std::string id;         // three digits, "001" … "035"; the number is the unit level
    bool unlocked = false;  // open on a first start
    E_WorldTheme worldTheme = E_WorldTheme::Japan;  // theme of the runs of this character
    RunnerTemplate runnerTemplate;                  // makes a runner of this character
};

// Number of characters: one per unit level.
inline constexpr int CHARACTER_COUNT = 35;

// The id of character number n ("007" for 7).
std::string CharacterId(int number);

// The game's character list. Six themes in blocks of six characters in the order a player reaches
// them on the board, starting with the always-open Japan: 001–006 Japan, 007–012 Snow,
// 013–018 Christmas, 019–024 Halloween, 025–030 DuChang, 031–035 Jungle. Only "001" is open on a
// first start. `makeRunner` builds the runner of one character id.
std::vector<PlayerCharacter> DefaultPlayerCharacters(
    const std::function<std::unique_ptr<IRunner>(const std::string& id)>& makeRunner);

}  // namespace mr
