/*
 * Keeps a key-to-text table per language code and answers lookups from the table of the current
 * code, with no fallback to another language. Loading merges into what is there, so the later text
 * for a key wins.
 */
#include "engine/Localization.h"

#include <nlohmann/json.hpp>

namespace mr {

bool Localization::LoadLanguage(const std::string& code, const std::string& json) {
    auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        log_.Warn("Localization: table " + code + " is not a JSON object; ignored");
        return false;
    }
    // The entry is made only after the check, so a refused table does not create a language that
    // SetLanguage would accept.
    auto& table = tables_[code];
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.value().is_string()) table[it.key()] = it.value().get<std::string>();
    return true;
}

void Localization::LoadBuiltIn() {
    // Read once per process: the built-in texts never change, and a process may start the game
    // thousands of times (the test suite, the bots).
    static const auto BUILT_IN = [this] {
        Localization reader(log_);
        for (const auto& [code, json] : BuiltInLanguageTables()) reader.LoadLanguage(code, json);
        return reader.tables_;
    }();
    for (const auto& [code, table] : BUILT_IN) {
        auto& mine = tables_[code];
        for (const auto& [key, text] : table) mine[key] = text;
    }
}

const std::string& Localization::Get(const std::string& key) const {
    auto t = tables_.find(current_);
    if (t != tables_.end()) {
        auto it = t->second.find(key);
        if (it != t->second.end()) return it->second;
    }
    // The set is shared by the languages, so a key missing in two of them is logged once. Later
    // inserts do not move its strings, so the returned reference stays valid.
    auto [it, inserted] = missing_.insert(key);
    if (inserted) log_.Warn("Localization: no text for key " + key + " in " + current_);
    return *it;
}

bool Localization::Has(const std::string& key) const {
    auto t = tables_.find(current_);
    return t != tables_.end() && t->second.count(key);
}

std::string Localization::Format(const std::string& key, std::initializer_list<std::string> args) const {
    std::string s = Get(key);
    int i = 0;
    for (const auto& a : args) {
        const std::string mark = "{" + std::to_string(i++) + "}";
        // The search resumes after the inserted text, so an argument that contains its own mark is
        // not expanded endlessly.
        for (size_t p = s.find(mark); p != std::string::npos; p = s.find(mark, p + a.size()))
            s.replace(p, mark.size(), a);
    }
    return s;
}

bool Localization::SetLanguage(const std::string& code) {
    if (!tables_.count(code)) {
        log_.Warn("Localization: no language " + code);
        return false;
    }
    if (code == current_) return true;
    current_ = code;
    // Runs after current_ is set, so handlers already read the new language.
    onLanguageChanged.Invoke();
    return true;
}

bool Localization::IsChinese() const {
    return current_ == "zh" || current_.rfind("zh-", 0) == 0;
}

}  // namespace mr
