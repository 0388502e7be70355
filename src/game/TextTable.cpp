/*
 * Holds text entries and converts them to a single string and back. Override lays a stored text
 * over what the table already holds, so defaults can be set first. Splitting needs no escaping
 * because Set refuses separators inside keys and values.
 */
#include "game/TextTable.h"

#include "engine/Prefs.h"

namespace mr {

namespace {
bool HasSeparator(const std::string& s) {
    return s.find_first_of(",;") != std::string::npos;
}
}  // namespace

bool TextTable::Set(const std::string& key, const std::string& value, Logger* log) {
    if (key.empty() || HasSeparator(key) || HasSeparator(value)) {
        if (log) log->Warn("TextTable: refused entry '" + key + "' = '" + value + "'");
        return false;
    }
    entries_[key] = value;
    return true;
}

std::optional<std::string> TextTable::Get(const std::string& key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

std::string TextTable::ToText() const {
    std::string out;
    for (const auto& [k, v] : entries_) {
        // Keys are never empty, so any text in out means an entry came before.
        if (!out.empty()) out += ';';
        out += k;
        out += ',';
        out += v;
    }
    return out;
}

// Keys absent from the text keep their values; a key that occurs twice ends with the later value,
// and both count in the result.
int TextTable::Override(const std::string& text, Logger& log, const std::string& tableName,
                        const ValueCheck& check) {
    int applied = 0;
    size_t pos = 0;
    while (true) {
        const size_t end = text.find(';', pos);
        const std::string entry = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        // An empty entry is only a stray separator: nothing to apply and nothing lost.
        if (!entry.empty()) {
            const size_t comma = entry.find(',');
            const bool oneComma =
                comma != std::string::npos && entry.find(',', comma + 1) == std::string::npos;
            // "a,b,c" and ",b" are skipped here, while "a," goes on with an empty value.
            if (!oneComma || comma == 0) {
                log.Warn(tableName + ": skipped malformed entry '" + entry + "'");
            } else if (const std::string value = entry.substr(comma + 1); check && !check(value)) {
                log.Warn(tableName + ": skipped entry '" + entry + "' with an unreadable value");
            } else {
                entries_[entry.substr(0, comma)] = value;
                ++applied;
            }
        }
        if (end == std::string::npos) break;
        // After a trailing ";" pos equals the text's length, which find and substr still accept;
        // the empty entry then ends the loop.
        pos = end + 1;
    }
    return applied;
}

bool IsBoolText(const std::string& v) {
    return v == "True" || v == "False";
}

bool IsCountText(const std::string& v) {
    auto n = ParseInt64(v);
    // 2147483647 passes and 2147483648 does not, so an accepted count fits a 32-bit int.
    return n && *n >= 0 && *n <= 2147483647ll;
}

}  // namespace mr
