#include "platform/web/WebBackend.h"

#include <emscripten.h>

#include <cstdlib>
#include <string_view>

#include "platform/LinkPolicy.h"
#include "platform/SystemLanguage.h"
#include "platform/web/LocalStoragePrefBackend.h"

namespace {

EM_JS(int, mr_js_online, (), { return navigator.onLine == false ? 0 : 1; });
EM_JS(void, mr_js_open_url, (const char* url), {
    try {
        var u = UTF8ToString(url);
        if (u.slice(0, 7).toLowerCase() == "mailto:") {
            // The mail composer: a new tab for it would stay behind empty.
            var a = document.createElement("a");
            a.href = u;
            a.rel = "noopener";
            a.style.display = "none";
            document.body.appendChild(a);
            a.click();
            a.remove();
        } else {
            window.open(u, "_blank", "noopener,noreferrer");
        }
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
// The page reports visibility and keys to this backend, at the address given here.
EM_JS(void, mr_js_attach_backend, (void* backend), { MRPage.attachBackend(backend); });
EM_JS(void, mr_js_console, (int warning, const char* text, int len), {
    var s = UTF8ToString(text, len);
    if (warning)
        console.warn(s);
    else
        console.info(s);
});

std::string PageText(int which) {
    char* p = mr_js_page_text(which);
    if (!p) return {};
    std::string s(p);
    std::free(p);
    return s;
}

}  // namespace

namespace mr {

WebBackend::WebBackend() {
    mr_js_attach_backend(this);
}

PlatformServices WebBackend::Services() {
    PlatformServices s;
    s.deviceClock = &clock_;
    // The browser has no clock that ignores changes of the device clock; the game falls back to it.
    s.unbiasedClock = nullptr;
    // performance.now(): it runs on while the page is hidden and never follows the device clock.
    s.monotonicSeconds = [this] { return MonotonicSeconds(); };
    s.audio = &audio_;
    s.haptics = &haptics_;
    s.share = &share_;
    s.notifications = &notifications_;
    s.shell = &shell_;
    s.networkReachable = [] { return mr_js_online() != 0; };
    s.openUrl = [](const std::string& url) {
        if (IsOpenableUrl(url))
            mr_js_open_url(url.c_str());
        else {
            constexpr std::string_view REFUSED = "Refused to open a link that is not a web or mail address";
            mr_js_console(1, REFUSED.data(), static_cast<int>(REFUSED.size()));
        }
    };
    // A page a player opens, watches its sponsor breaks, copies saves and may be installed.
    s.capabilities = {.titleScreen = true,
                      .adPlugin = PlatformCapabilities::AdPlugin::Player,
                      .clipboard = true,
                      .install = true};
    s.deviceModel = "browser";
    s.osText = PageText(2);
    if (s.osText.empty()) s.osText = PageText(1);
    s.systemLanguage = LanguageCode(PageText(0));
    s.reducedMotion = mr_js_reduced_motion() != 0;
    s.screen = &screen_;
    return s;
}

std::unique_ptr<PrefBackend> WebBackend::OpenPrefs() {
    return std::make_unique<LocalStoragePrefBackend>();
}

double WebBackend::MonotonicSeconds() const {
    return emscripten_get_now() / 1000.0;
}

void WebBackend::Present(const gfx::Canvas& frame) {
    const auto& events = page_.Present(frame);
    if (InputSink* sink = Input())
        for (const auto& e : events) sink->OnPointer(e);
}

void WebBackend::PageForeground(bool foreground) {
    if (InputSink* sink = Input()) sink->OnForeground(foreground);
}

void WebBackend::PageKey(bool down, const char* key) {
    if (!key) return;
    if (InputSink* sink = Input()) sink->OnKey({down ? KeyEvent::Type::Down : KeyEvent::Type::Up, key});
}

void WebBackend::ConnectConsole(Logger& log) {
    // Lines logged while the game was being built (an unreadable save, say) are already in the
    // history; show them too.
    for (const auto& line : log.Lines())
        mr_js_console(line.level == LogLevel::Warning ? 1 : 0, line.text.data(),
                      static_cast<int>(line.text.size()));
    log.SetSink([](LogLevel level, std::string_view text) {
        mr_js_console(level == LogLevel::Warning ? 1 : 0, text.data(), static_cast<int>(text.size()));
    });
}

}  // namespace mr

extern "C" {

// The page became visible (1) or hidden (0); leaving the foreground saves.
EMSCRIPTEN_KEEPALIVE void mr_web_set_foreground(mr::WebBackend* backend, int foreground) {
    if (backend) backend->PageForeground(foreground != 0);
}

// A key went down (1) or up (0); `key` is its web name, UTF-8.
EMSCRIPTEN_KEEPALIVE void mr_web_key(mr::WebBackend* backend, int down, const char* key) {
    if (backend) backend->PageKey(down != 0, key);
}

// The window shows this much of the logical plane (left, top, right, bottom) with these notch and
// home-bar strips, all in logical pixels.
EMSCRIPTEN_KEEPALIVE void mr_web_set_screen(mr::WebBackend* backend, float left, float top, float right,
                                            float bottom, float insetTop, float insetBottom) {
    if (!backend) return;
    mr::ScreenArea a;
    a.left = left;
    a.top = top;
    a.right = right;
    a.bottom = bottom;
    a.insetTop = insetTop;
    a.insetBottom = insetBottom;
    backend->PageScreen(a);
}

}  // extern "C"
