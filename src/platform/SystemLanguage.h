#pragma once
#include <string>

namespace mr {

// The game's language code for a system or browser language tag: the primary subtag in lower case
// ("en-GB" -> "en", "DE" -> "de"), so every Chinese variant ("zh-CN", "zh-TW", "zh_Hant") becomes
// "zh"; an empty tag reads as "en". Which codes have texts is the localisation's business.
std::string LanguageCode(const std::string& systemLanguage);

}  // namespace mr
