/*
 * Gathers what the browser offers into the PlatformServices the game runs on, and links the game's
 * log to the browser console. Small JavaScript functions read the page, and PageText turns their
 * malloc'd strings into std::string. Services fills the text and motion fields once, while the
 * network and link entries are functions that ask the browser on each call.
 */
#include "platform/web/WebPlatform.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace {

// Only an explicit false counts as offline; a browser that does not report the state is taken as
// online.
EM_JS(int, mr_js_online, (), { return navigator.onLine == false ? 0 : 1; });
EM_JS(void, mr_js_open_url, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    } catch (e) {
        console.warn("Could not open a link: " + e);
    }
});
EM_JS(int, mr_js_reduced_motion, (), {
    try {
        return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// Returns a malloc'd UTF-8 copy of a page text the caller frees: 0 language, 1 user agent, 2 platform.
EM_JS(char*, mr_js_page_text, (int which), {
    var s = "";
    try {
        if (which == 0) s = navigator.language || (navigator.languages && navigator.languages[0]) || "en";
        if (which == 1) s = navigator.userAgent || "";
        if (which == 2)
            s = (navigator.userAgentData && navigator.userAgentData.platform) || navigator.platform || "";
    } catch (e) {
    }
    s = String(s).slice(0, 256);
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    if (p) stringToUTF8(s, p, n);
    return p;
});
// Takes a length because callers pass string_view data, which need not end in a zero byte.
EM_JS(void, mr_js_console, (int warning, const char* text, int len), {
    var s = UTF8ToString(text, len);
    if (warning)
        console.warn(s);
    else
        console.info(s);
});

std::string PageText(int which) {
    // The pointer is null when the page's malloc fails, which gives an empty string here.
    char* p = mr_js_page_text(which);
    if (!p) return {};
    std::string s(p);
    std::free(p);
    return s;
}

}  // namespace

namespace mr {

// Keeps the lower-cased letters before the first separator: "de-AT" gives "de" and "zh_TW" gives
// "zh". An empty text, or one that starts with a separator, gives "en".
std::string WebPlatform::LanguageCode(const std::string& browserLanguage) {
    std::string code;
    for (char c : browserLanguage) {
        if (c == '-' || c == '_') break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code.empty()) return "en";
    return code;
}

bool WebPlatform::IsOpenableUrl(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0 ||
           lower.rfind("mailto:", 0) == 0;
}

// The struct holds pointers to this object's members, so the WebPlatform must stay in place for as
// long as the services are used.
PlatformServices WebPlatform::Services() {
    PlatformServices s;
    s.deviceClock = &clock_;
    // The browser has no clock that ignores changes of the device clock; the game falls back to it.
    s.unbiasedClock = nullptr;
    s.audio = &audio_;
    s.haptics = &haptics_;
    s.networkReachable = [] { return mr_js_online() != 0; };
    s.openUrl = [](const std::string& url) {
        if (IsOpenableUrl(url))
            mr_js_open_url(url.c_str());
        else {
            constexpr std::string_view kRefused = "Refused to open a link that is not a web or mail address";
            mr_js_console(1, kRefused.data(), static_cast<int>(kRefused.size()));
        }
    };
    s.platformKind = "web";
    s.deviceModel = "browser";
    s.osText = PageText(2);
    if (s.osText.empty()) s.osText = PageText(1);
    s.systemLanguage = LanguageCode(PageText(0));
    s.reducedMotion = mr_js_reduced_motion() != 0;
    return s;
}

void WebPlatform::ConnectConsole(Logger& log) {
    // Lines logged while the game was being built (an unreadable save, say) are already in the
    // history; show them too.
    for (const auto& line : log.Lines())
        mr_js_console(line.level == LogLevel::Warning ? 1 : 0, line.text.data(),
                      static_cast<int>(line.text.size()));
    // Set after the replay above, so a line already in the history is not printed a second time by
    // the sink.
    log.SetSink([](LogLevel level, std::string_view text) {
        mr_js_console(level == LogLevel::Warning ? 1 : 0, text.data(), static_cast<int>(text.size()));
    });
}

}  // namespace mr
