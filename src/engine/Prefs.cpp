#include "engine/Prefs.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace mr {

std::optional<int64_t> ParseInt64(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b == e) return std::nullopt;
    const char* first = text.data() + b;
    if (*first == '+') ++first;
    int64_t v = 0;
    auto [p, ec] = std::from_chars(first, text.data() + e, v);
    if (ec != std::errc() || p != text.data() + e) return std::nullopt;
    return v;
}

std::optional<double> ParseDouble(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // strtod is used rather than from_chars<double> for the web toolchain's sake.
    const char* s = text.c_str();
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s, &end);
    if (end == s) return std::nullopt;
    while (*end && std::isspace(static_cast<unsigned char>(*end))) ++end;
    if (*end != '\0' || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<PrefMap> ParsePrefJson(const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    PrefMap out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.value().is_string())
            out[it.key()] = it.value().get<std::string>();
        else if (it.value().is_number() || it.value().is_boolean())
            out[it.key()] = it.value().dump();
        else
            return std::nullopt;
    }
    return out;
}

std::string PrefJson(const PrefMap& values) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values) j[k] = v;
    return j.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
}

std::optional<PrefMap> FilePrefBackend::Load(Logger& log) {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    in.close();
    auto parsed = ParsePrefJson(ss.str());
    if (parsed) return parsed;
    // Keep the unreadable file for inspection instead of overwriting it on the next flush.
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path_ + ".corrupt-" + std::to_string(n);
        std::ifstream probe(aside);
        if (probe) continue;
        if (std::rename(path_.c_str(), aside.c_str()) == 0) setAside_ = aside;
        break;
    }
    log.Warn("Preferences file " + path_ + " is unreadable; kept aside as " +
             (setAside_.empty() ? std::string("(not moved)") : setAside_) + ", starting from defaults");
    return std::nullopt;
}

bool FilePrefBackend::Save(const PrefMap& values, Logger& log) {
    const std::string tmp = path_ + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            log.Warn("Preferences: cannot write " + tmp);
            return false;
        }
        out << PrefJson(values);
        out.flush();
        if (!out) {
            log.Warn("Preferences: write to " + tmp + " failed");
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path_.c_str()) != 0) {
        log.Warn("Preferences: cannot replace " + path_);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

PrefStore::PrefStore(std::unique_ptr<PrefBackend> backend, Logger& log)
    : backend_(std::move(backend)), log_(log) {
    if (auto loaded = backend_->Load(log_)) values_ = std::move(*loaded);
}

std::optional<std::string> PrefStore::GetRaw(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

int64_t PrefStore::GetInt64(const std::string& key, int64_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto v = ParseInt64(it->second)) return *v;
    log_.Warn("Preference " + key + " holds \"" + it->second + "\", not a whole number; using the default");
    return def;
}

int PrefStore::GetInt(const std::string& key, int def) const {
    int64_t v = GetInt64(key, def);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        log_.Warn("Preference " + key + " is out of range; using the default");
        return def;
    }
    return static_cast<int>(v);
}

float PrefStore::GetFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto v = ParseDouble(it->second)) return static_cast<float>(*v);
    log_.Warn("Preference " + key + " holds \"" + it->second + "\", not a number; using the default");
    return def;
}

std::string PrefStore::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

void PrefStore::Put(const std::string& key, std::string v) {
    auto [it, inserted] = values_.try_emplace(key, v);
    if (!inserted) {
        if (it->second == v) return;
        it->second = std::move(v);
    }
    dirty_ = true;
}

void PrefStore::SetInt(const std::string& key, int v) {
    Put(key, std::to_string(v));
}
void PrefStore::SetInt64(const std::string& key, int64_t v) {
    Put(key, std::to_string(v));
}
void PrefStore::SetFloat(const std::string& key, float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    Put(key, buf);
}
void PrefStore::SetString(const std::string& key, const std::string& v) {
    Put(key, v);
}
void PrefStore::DeleteKey(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}
void PrefStore::DeleteAll() {
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

bool PrefStore::Flush() {
    if (!dirty_) return true;
    if (!backend_->Save(values_, log_)) {
        log_.Warn("Preferences could not be saved; the last good save is kept");
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace mr
