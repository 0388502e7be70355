/*
 * Builds the fixed character list: id, theme and lock follow from the character's number, and the
 * runner is left as a callable to be run later.
 */
#include "game/PlayerCharacter.h"

#include <cstdio>

namespace mr {

std::string CharacterId(int number) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", number);
    return buf;
}

std::vector<PlayerCharacter> DefaultPlayerCharacters(
    const std::function<std::unique_ptr<IRunner>(const std::string& id)>& makeRunner) {
    static constexpr E_WorldTheme THEME_ORDER[WORLD_THEME_COUNT] = {
        E_WorldTheme::Japan,     E_WorldTheme::Snow,    E_WorldTheme::Christmas,
        E_WorldTheme::Halloween, E_WorldTheme::DuChang, E_WorldTheme::Jungle};
    std::vector<PlayerCharacter> out;
    out.reserve(CHARACTER_COUNT);
    for (int n = 1; n <= CHARACTER_COUNT; ++n) {
        PlayerCharacter c;
        c.id = CharacterId(n);
        c.unlocked = n == 1;
        // Integer division makes the blocks: n = 6 gives 0 (Japan), n = 7 gives 1 (Snow), n = 35
        // gives 34 / 6 = 5 (Jungle).
        c.worldTheme = THEME_ORDER[(n - 1) / 6];
        if (makeRunner) c.runnerTemplate = [makeRunner, id = c.id] { return makeRunner(id); };
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace mr
