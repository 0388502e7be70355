#pragma once
#include <string>

namespace mr::desktop {

// Where the desktop game keeps the player's save: the XDG data folder ($XDG_DATA_HOME, which the
// XDG rules take only when it is an absolute path, else ~/.local/share), in a folder of the game's
// own. The file has the format of the driver's --prefs file. Empty when neither is known.
std::string SavePath(const char* xdgDataHome, const char* home);

// The key names the game uses, the web's ("Escape", "Enter", " ", "Tab", "Shift", "ArrowLeft",
// "a"), for a desktop key's own name as SDL gives it (SDL_GetKeyName: "Escape", "Return",
// "Space", "Left Shift", "Left", "A"); empty for a key the game has no name for.
std::string WebKeyName(const std::string& sdlKeyName);

}  // namespace mr::desktop
