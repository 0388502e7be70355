#include "engine/Prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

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

namespace {

std::string ErrnoText(int err) {
    return std::strerror(err);
}

// The folder that holds `path`, for syncing the rename into it.
std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Reads a whole open file; false with errno set when a read fails.
bool ReadAll(int fd, std::string& out) {
    char buf[64 * 1024];
    while (true) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buf, static_cast<size_t>(n));
    }
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

}  // namespace

std::optional<PrefMap> FilePrefBackend::Refuse(Logger& log, const std::string& why) {
    KeepSaveUntouched();
    log.Warn("Preferences file " + path_ + " cannot be read (" + why +
             "); starting from defaults, and it is left untouched: nothing is saved in this session");
    return std::nullopt;
}

std::optional<PrefMap> FilePrefBackend::Load(Logger& log) {
    // A temporary file is only ever left by a save that was cut short; the save itself is whole.
    const std::string tmp = path_ + ".tmp";
    struct stat tmpStat;
    if (::lstat(tmp.c_str(), &tmpStat) == 0 && S_ISREG(tmpStat.st_mode)) {
        if (::unlink(tmp.c_str()) == 0)
            log.Info("Preferences: removed " + tmp + ", left by an interrupted save");
        else
            log.Warn("Preferences: cannot remove " + tmp + " (" + ErrnoText(errno) + ")");
    }

    // Non-blocking, so a pipe at the path is refused instead of waiting for a writer.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;  // the only case that is a fresh start
        return Refuse(log, ErrnoText(errno));
    }
    struct stat st;
    std::string text;
    std::string problem;
    if (::fstat(fd, &st) != 0)
        problem = ErrnoText(errno);
    else if (S_ISDIR(st.st_mode))
        problem = "it is a directory";
    else if (!S_ISREG(st.st_mode))
        problem = "it is not a regular file";
    else if (!ReadAll(fd, text))
        problem = ErrnoText(errno);
    ::close(fd);
    if (!problem.empty()) return Refuse(log, problem);

    auto parsed = ParsePrefJson(text);
    if (parsed) return parsed;
    // Keep the unreadable file for inspection instead of overwriting it on the next flush.
    std::string why = "every place for a copy is taken";
    for (int n = 1; n <= MAX_SET_ASIDE; ++n) {
        std::string aside = path_ + ".corrupt-" + std::to_string(n);
        if (Exists(aside)) continue;
        if (std::rename(path_.c_str(), aside.c_str()) == 0) {
            setAside_ = aside;
            log.Warn("Preferences file " + path_ + " is unreadable; kept aside as " + aside +
                     ", starting from defaults");
            return std::nullopt;
        }
        why = ErrnoText(errno);
        break;
    }
    KeepSaveUntouched();
    log.Warn("Preferences file " + path_ + " is unreadable and cannot be kept aside (" + why +
             "); starting from defaults, and it is left untouched: nothing is saved in this session");
    return std::nullopt;
}

bool FilePrefBackend::Fail(std::string why) {
    lastError_ = std::move(why);
    return false;
}

bool FilePrefBackend::Save(const PrefMap& values, Logger&) {
    const std::string tmp = path_ + ".tmp";
    const std::string text = PrefJson(values);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail("cannot create " + tmp + ": " + ErrnoText(errno));
    // The data must be on disk before the rename makes it the save: otherwise a power cut can leave
    // a renamed but empty file where the last good save was.
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    const int err = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(tmp.c_str());
        return Fail("writing " + tmp + " failed: " + ErrnoText(err ? err : errno));
    }
    if (std::rename(tmp.c_str(), path_.c_str()) != 0) {
        const int renameErr = errno;
        ::unlink(tmp.c_str());
        return Fail("cannot replace " + path_ + ": " + ErrnoText(renameErr));
    }
    // The rename lives in the folder: sync it too, or the old save may come back after a power cut.
    // The new save is in place either way, so a folder that cannot be synced does not fail it.
    const int dirFd = ::open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    lastError_.clear();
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

// Values are read every frame by some screens: each bad value is reported once, not per read.
int64_t PrefStore::GetInt64(const std::string& key, int64_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto v = ParseInt64(it->second)) return *v;
    log_.WarnOnce("Preference " + key + " holds " + QuoteForLog(it->second) +
                  ", not a whole number; using the default");
    return def;
}

int PrefStore::GetInt(const std::string& key, int def) const {
    int64_t v = GetInt64(key, def);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        log_.WarnOnce("Preference " + key + " holds " + std::to_string(v) +
                      ", out of range; using the default");
        return def;
    }
    return static_cast<int>(v);
}

float PrefStore::GetFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto v = ParseDouble(it->second)) {
        // A finite double beyond the float range would become infinity.
        if (std::abs(*v) <= std::numeric_limits<float>::max()) return static_cast<float>(*v);
    }
    log_.WarnOnce("Preference " + key + " holds " + QuoteForLog(it->second) +
                  ", not a number; using the default");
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
void PrefStore::SetString(const std::string& key, const std::string& v) {
    Put(key, v);
}
void PrefStore::DeleteKey(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}
void PrefStore::ReplaceAll(PrefMap values) {
    if (values == values_) return;
    values_ = std::move(values);
    dirty_ = true;
}

void PrefStore::ReportFailure(const std::string& why) {
    // Every change flushes, so a full disk would otherwise log on every coin.
    if (failing_) return;
    failing_ = true;
    log_.Warn("Preferences could not be saved" + (why.empty() ? std::string() : " (" + why + ")") +
              "; the last good save is kept");
}

bool PrefStore::Flush() {
    if (!dirty_) return true;
    if (backend_->KeepsSaveUntouched()) {
        ReportFailure("the save found at start could not be read and is left untouched");
        return false;
    }
    if (!backend_->Save(values_, log_)) {
        ReportFailure(backend_->LastError());
        return false;
    }
    if (failing_) log_.Info("Preferences are saved again");
    failing_ = false;
    dirty_ = false;
    return true;
}

std::string QuoteForLog(const std::string& text) {
    constexpr size_t SHOWN = 40;
    if (text.size() <= SHOWN) return "\"" + text + "\"";
    size_t cut = SHOWN;
    // Not in the middle of a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return "\"" + text.substr(0, cut) + "\"... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace mr
