/*
 * Passes shell requests to the page's MRShell object and brings its replies back as C++ callbacks.
 * Copying and asking for text are answered through the exported C functions at the end: the
 * request parks its callback in a member, and the reply takes it out and runs it. The other calls
 * take no callback, and the queries turn a returned number into a bool or an enum.
 */
#include "platform/web/WebAppShell.h"

#include <emscripten.h>

EM_JS(void, mr_js_shell_attach, (void* owner), { MRShell.attach(owner); });
EM_JS(void, mr_js_shell_copy, (const char* text), { MRShell.copyText(UTF8ToString(text)); });
EM_JS(void, mr_js_shell_download, (const char* text, const char* name),
      { MRShell.downloadText(UTF8ToString(text), UTF8ToString(name)); });
EM_JS(void, mr_js_shell_ask,
      (const char* title, const char* hint, const char* chooseFile, const char* check, const char* cancel,
       double maxChars),
      {
          MRShell.askForText(UTF8ToString(title), UTF8ToString(hint), UTF8ToString(chooseFile),
                             UTF8ToString(check), UTF8ToString(cancel), maxChars);
      });
EM_JS(int, mr_js_shell_protection, (), { return MRShell.protection(); });
EM_JS(void, mr_js_shell_protect, (), { MRShell.askToProtect(); });
EM_JS(int, mr_js_shell_update_ready, (), { return MRShell.updateReady() ? 1 : 0; });
EM_JS(void, mr_js_shell_apply_update, (), { MRShell.applyUpdate(); });
EM_JS(int, mr_js_shell_install_offered, (), { return MRShell.installOffered() ? 1 : 0; });
EM_JS(void, mr_js_shell_install, (), { MRShell.install(); });

namespace mr {

WebAppShell::WebAppShell() {
    // The page receives the raw address, so this object must stay alive and in place while the
    // exports may be called with it.
    mr_js_shell_attach(this);
}

void WebAppShell::CopyText(const std::string& text, std::function<void(bool)> done) {
    // Stored before the page is called, so even an immediate reply finds it. There is one slot: a
    // newer request replaces a callback still waiting.
    copyDone_ = std::move(done);
    mr_js_shell_copy(text.c_str());
}

void WebAppShell::DownloadText(const std::string& text, const std::string& fileName) {
    mr_js_shell_download(text.c_str(), fileName.c_str());
}

void WebAppShell::AskForText(const AskTexts& t, std::function<void(std::optional<std::string>)> got) {
    textDone_ = std::move(got);
    // The limit crosses as a double, JavaScript's number type, which is exact for whole numbers up
    // to 2^53.
    mr_js_shell_ask(t.title.c_str(), t.hint.c_str(), t.chooseFile.c_str(), t.check.c_str(), t.cancel.c_str(),
                    static_cast<double>(t.maxChars));
}

SaveProtection WebAppShell::Protection() const {
    switch (mr_js_shell_protection()) {
        case 1:
            return SaveProtection::Protected;
        case 2:
            return SaveProtection::NotProtected;
        case 3:
            return SaveProtection::Unsupported;
        // Any other code, 0 for example, reads as Unknown.
        default:
            return SaveProtection::Unknown;
    }
}

void WebAppShell::AskToProtect() {
    mr_js_shell_protect();
}

bool WebAppShell::UpdateReady() const {
    return mr_js_shell_update_ready() != 0;
}

void WebAppShell::ApplyUpdate() {
    mr_js_shell_apply_update();
}

bool WebAppShell::InstallOffered() const {
    return mr_js_shell_install_offered() != 0;
}

void WebAppShell::Install() {
    mr_js_shell_install();
}

void WebAppShell::Copied(bool ok) {
    auto done = std::move(copyDone_);
    // A moved-from std::function has an unspecified state, so the slot is cleared explicitly.
    // Doing it before the call lets the callback start another copy without losing the new
    // callback, and a repeated reply does nothing.
    copyDone_ = nullptr;
    if (done) done(ok);
}

void WebAppShell::Text(const char* text) {
    auto got = std::move(textDone_);
    textDone_ = nullptr;
    if (!got) return;
    // An empty text still counts as an answer; only null becomes nullopt.
    if (text)
        got(std::string(text));
    else
        got(std::nullopt);
}

}  // namespace mr

extern "C" {

// The clipboard took the text (1) or refused it (0).
EMSCRIPTEN_KEEPALIVE void mr_web_shell_copied(mr::WebAppShell* shell, int ok) {
    if (shell) shell->Copied(ok != 0);
}

// The player handed in a text (UTF-8), or closed the box (null).
EMSCRIPTEN_KEEPALIVE void mr_web_shell_text(mr::WebAppShell* shell, const char* text) {
    if (shell) shell->Text(text);
}

}  // extern "C"
