#pragma once
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/Log.h"

namespace mr {

// Texts by key for each language. A missing key shows the key itself (logged once per key).
class Localization {
  public:
    explicit Localization(Logger& log) : log_(log) {}

    // Adds or replaces a language from its JSON table ({"KEY": "text", …}); false when unreadable.
    bool LoadLanguage(const std::string& code, const std::string& json);
    // Loads every language built into the game.
    void LoadBuiltIn();

    const std::string& Get(const std::string& key) const;
    // Get() with "{0}", "{1}" … replaced by the arguments.
    std::string Format(const std::string& key, std::initializer_list<std::string> args) const;
    bool Has(const std::string& key) const;

    const std::string& Language() const { return current_; }
    // Switches the language; unknown codes are refused (false) and logged.
    bool SetLanguage(const std::string& code);
    bool IsChinese() const;

    Event<> onLanguageChanged;

  private:
    Logger& log_;
    std::map<std::string, std::unordered_map<std::string, std::string>> tables_;
    std::string current_ = "en";
    mutable std::unordered_set<std::string> missing_;
};

// Language tables compiled into the game, as (code, JSON) pairs; a language may come in several
// files (generated from assets/lang/<code>/*.json at build time).
const std::vector<std::pair<std::string, std::string>>& BuiltInLanguageTables();

}  // namespace mr
