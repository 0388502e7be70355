/*
 * Chooses the save file's path from two folder values and turns SDL key names into web ones, both
 * as plain string work that gives an empty string when there is no answer.
 */
#include "platform/desktop/DataFolder.h"

#include <cctype>
#include <map>

namespace mr::desktop {

std::string SavePath(const char* xdgDataHome, const char* home) {
    static constexpr const char* FILE = "/mergeroll/save.json";
    // A relative or empty value falls through to the home folder: "data" with "/home/a" gives
    // /home/a/.local/share/mergeroll/save.json.
    if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + FILE;
    if (home && home[0] == '/') return std::string(home) + "/.local/share" + FILE;
    return {};
}

std::string WebKeyName(const std::string& sdl) {
    static const std::map<std::string, std::string> NAMED = {
        {"Escape", "Escape"},     {"Return", "Enter"},      {"Keypad Enter", "Enter"},
        {"Space", " "},           {"Tab", "Tab"},           {"Left Shift", "Shift"},
        {"Right Shift", "Shift"}, {"Left", "ArrowLeft"},    {"Right", "ArrowRight"},
        {"Up", "ArrowUp"},        {"Down", "ArrowDown"},    {"Backspace", "Backspace"},
        {"Delete", "Delete"},     {"Home", "Home"},         {"End", "End"},
        {"PageUp", "PageUp"},     {"PageDown", "PageDown"},
    };
    auto it = NAMED.find(sdl);
    if (it != NAMED.end()) return it->second;
    // A printable key names itself, in lower case as the web names it without Shift.
    if (sdl.size() == 1 && std::isprint(static_cast<unsigned char>(sdl[0])))
        return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(sdl[0]))));
    // Longer names outside the table, such as "F1", end here, and the backend drops a key whose
    // name is empty.
    return {};
}

}  // namespace mr::desktop
