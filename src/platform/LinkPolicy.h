#pragma once
#include <string>

namespace mr {

// Which addresses the game may hand to the device to open: web pages and mail only, never script,
// data or file URLs (a promoted game's link comes from stored text the player could edit). Every
// backend that opens links asks this first; it is plain text work, so native tests reach it.
bool IsOpenableUrl(const std::string& url);

}  // namespace mr
