/*
 * Tests a link's scheme by comparing its lower-cased start with three allowed prefixes.
 */
#include "platform/LinkPolicy.h"

#include <algorithm>
#include <cctype>

namespace mr {

bool IsOpenableUrl(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0 ||
           lower.rfind("mailto:", 0) == 0;
}

}  // namespace mr
