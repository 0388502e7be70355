#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/Log.h"

namespace mr {

// A small table of text keys to text values with the stored form "key,value;key,value" (no
// separator after the last entry). The character, ads and theme tables are kept this way.
class TextTable {
  public:
    // Accepts or refuses a stored value for a key.
    using ValueCheck = std::function<bool(const std::string& value)>;

    // Sets one entry. Keys and values never hold "," or ";", which would break the stored form;
    // such an entry is refused (false) and logged.
    bool Set(const std::string& key, const std::string& value, Logger* log = nullptr);
    // The value of a key, or nothing.
    std::optional<std::string> Get(const std::string& key) const;
    bool Has(const std::string& key) const { return entries_.count(key) != 0; }
    void Clear() { entries_.clear(); }
    size_t Size() const { return entries_.size(); }
    const std::map<std::string, std::string>& Entries() const { return entries_; }

    // The stored form of all entries.
    std::string ToText() const;
    // Overrides entries from a stored text. Entries that are not "key,value" with a non-empty key,
    // and values the check refuses, are skipped and logged; the rest are applied. Returns the
    // number of entries applied.
    int Override(const std::string& text, Logger& log, const std::string& tableName,
                 const ValueCheck& check = nullptr);

  private:
    std::map<std::string, std::string> entries_;
};

// Value checks of the stored tables.
bool IsBoolText(const std::string& v);   // "True" or "False"
bool IsCountText(const std::string& v);  // a decimal integer from 0 up

}  // namespace mr
