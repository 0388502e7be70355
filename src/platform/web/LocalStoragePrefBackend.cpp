#include "platform/web/LocalStoragePrefBackend.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// Status codes shared with the JavaScript side.
constexpr int ABSENT = 0, OK = 1, UNAVAILABLE = -1, REFUSED = -2;

// Reads a key. Returns the status; on OK *out holds a malloc'd UTF-8 copy the caller frees.
EM_JS(int, mr_js_storage_get, (const char* key, char** out), {
    var s;
    try {
        s = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
        return -1;
    }
    if (s == null) return 0;
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    if (!p) return -1;
    stringToUTF8(s, p, n);
    HEAPU32[out >> 2] = p;
    return 1;
});

// Writes a key whole; -1 when there is no storage, -2 when the browser refused the write.
EM_JS(int, mr_js_storage_set, (const char* key, const char* value), {
    var st;
    try {
        st = window.localStorage;
        if (!st) return -1;
    } catch (e) {
        return -1;
    }
    try {
        st.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return -2;
    }
});

// True when a key exists (a failed lookup counts as present, so nothing is overwritten blindly).
EM_JS(int, mr_js_storage_has, (const char* key), {
    try {
        return window.localStorage.getItem(UTF8ToString(key)) == null ? 0 : 1;
    } catch (e) {
        return 1;
    }
});

}  // namespace

namespace mr {

std::optional<PrefMap> LocalStoragePrefBackend::Load(Logger& log) {
    char* raw = nullptr;
    const int status = mr_js_storage_get(key_.c_str(), &raw);
    if (status == UNAVAILABLE) {
        // A save may well be there, out of reach for now: should storage come back later in the
        // session, a write would put defaults over it.
        KeepSaveUntouched();
        log.Warn(
            "Preferences: browser storage is unavailable; progress will not be kept, and whatever "
            "it holds is left untouched");
        return std::nullopt;
    }
    if (status == ABSENT || !raw) return std::nullopt;
    std::string text(raw);
    std::free(raw);
    if (auto parsed = ParsePrefJson(text)) return parsed;

    // Keep the unreadable save for inspection rather than letting the next flush overwrite it.
    setAside_.clear();
    for (int n = 1; n <= 100; ++n) {
        std::string aside = key_ + ".corrupt-" + std::to_string(n);
        if (mr_js_storage_has(aside.c_str())) continue;
        if (mr_js_storage_set(aside.c_str(), text.c_str()) == OK) setAside_ = aside;
        break;
    }
    // A save that could not be copied aside is never written over in this session.
    if (setAside_.empty()) KeepSaveUntouched();
    log.Warn("Preferences in browser storage are unreadable; kept aside as " +
             (setAside_.empty() ? std::string("(could not be kept)") : setAside_) +
             ", starting from defaults");
    return std::nullopt;
}

bool LocalStoragePrefBackend::Save(const PrefMap& values, Logger& log) {
    const int status = mr_js_storage_set(key_.c_str(), PrefJson(values).c_str());
    if (status == OK) return true;
    // Once per kind: every change of a value flushes, and a full storage would flood the console.
    log.WarnOnce(status == REFUSED
                     ? "Preferences: the browser refused the write (storage full or private mode)"
                     : "Preferences: browser storage is unavailable");
    return false;
}

}  // namespace mr
