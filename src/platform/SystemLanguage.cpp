/*
 * Cuts a language tag at its first separator and lower-cases what stands before it.
 */
#include "platform/SystemLanguage.h"

#include <cctype>

namespace mr {

std::string LanguageCode(const std::string& systemLanguage) {
    std::string code;
    for (char c : systemLanguage) {
        if (c == '-' || c == '_') break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Also reached when the tag begins with a separator.
    if (code.empty()) return "en";
    return code;
}

}  // namespace mr
