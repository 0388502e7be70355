#pragma once
#include <string>

namespace mr {

// Where the current run stands. Paused and PreGameOver exist for the stored numbering only: pausing
// works through the time scale.
enum class GameState { Prepare = 0, Playing = 1, Paused = 2, PreGameOver = 3, GameOver = 4 };

// Kind of run the mode buttons start.
enum class GameMode { Level = 0, Endless = 1, Battle = 2 };

// World theme of a run's field and of a character.
enum class E_WorldTheme { Snow = 0, Christmas = 1, Halloween = 2, DuChang = 3, Jungle = 4, Japan = 5 };

// Number of world themes (E_WorldTheme values 0 to 5).
inline constexpr int WORLD_THEME_COUNT = 6;

// Names as the driver's dump and the stored tables print them.
const char* GameStateName(GameState s);
const char* GameModeName(GameMode m);
// "Snow", "Christmas", … — also the keys of the stored theme table.
const char* WorldThemeName(E_WorldTheme t);

}  // namespace mr
