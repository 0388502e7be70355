/*
 * Turns the game's three enums into fixed words through one switch each. The results are string
 * literals, so a caller may keep the pointer and must not free it. No switch has a default: a
 * value outside the enum reaches the return below it.
 */
#include "game/GameTypes.h"

namespace mr {

const char* GameStateName(GameState s) {
    switch (s) {
        case GameState::Prepare:
            return "Prepare";
        case GameState::Playing:
            return "Playing";
        case GameState::Paused:
            return "Paused";
        case GameState::PreGameOver:
            return "PreGameOver";
        case GameState::GameOver:
            return "GameOver";
    }
    return "Prepare";
}

const char* GameModeName(GameMode m) {
    switch (m) {
        case GameMode::Level:
            return "Level";
        case GameMode::Endless:
            return "Endless";
        case GameMode::Battle:
            return "Battle";
    }
    return "Level";
}

const char* WorldThemeName(E_WorldTheme t) {
    switch (t) {
        case E_WorldTheme::Snow:
            return "Snow";
        case E_WorldTheme::Christmas:
            return "Christmas";
        case E_WorldTheme::Halloween:
            return "Halloween";
        case E_WorldTheme::DuChang:
            return "DuChang";
        case E_WorldTheme::Jungle:
            return "Jungle";
        case E_WorldTheme::Japan:
            return "Japan";
    }
    // A number cast to a theme that does not exist, say 6, reads as "Japan".
    return "Japan";
}

}  // namespace mr
