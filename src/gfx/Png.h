#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mr::gfx {

// A PNG file of straight RGBA pixels (rows top to bottom), compressed with the fixed codes of
// deflate: small enough for the app's icons, and no library to carry into every build.
std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace mr::gfx
