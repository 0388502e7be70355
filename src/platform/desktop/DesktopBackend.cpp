/*
 * Runs the game in an SDL window: opens window, renderer and sound, turns SDL events into pointer
 * and key events, and shows frames. Pump drains SDL's queue into pointers_ and keys_; Present
 * draws a frame with cairo into the streaming texture, shows it, then hands the queued input to
 * the sink, so a loop needs both calls for input to reach the game. Resized keeps the sizes, view
 * and texture in step, and drawing and pointer mapping both rest on them. Sound is rendered on
 * SDL's audio thread, so calls into the synth take the device lock.
 */
#include "platform/desktop/DesktopBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/Prefs.h"
#include "gfx/Canvas.h"
#include "platform/LinkPolicy.h"
#include "platform/SystemLanguage.h"
#include "platform/desktop/DataFolder.h"

namespace mr::desktop {

namespace {
constexpr int SAMPLE_RATE = 48000;
}

// ---- sound ------------------------------------------------------------------------------------

SdlAudioOut::SdlAudioOut() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem_ = SDL_GetError();
        return;
    }
    // The synth must exist before the device opens, as Fill uses it without a null check.
    synth_ = std::make_unique<Synth>(SoundRecipesJson(), SAMPLE_RATE);
    SDL_AudioSpec want{}, have{};
    want.freq = SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudioOut::Fill;
    want.userdata = this;
    // Allowing no changes (the last 0) makes SDL convert for the hardware itself, so Fill can
    // count on mono floats at 48000 a second. A buffer of 1024 samples is about 21 ms of sound.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        problem_ = SDL_GetError();
        return;
    }
    // SDL opens a device paused; Fill is first called after this.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOut::~SdlAudioOut() {
    // Closing the device ends the callbacks while synth_ is still alive; members are destroyed
    // only after this body.
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Called by SDL on its audio thread with the device lock already held, so it takes none. len is in
// bytes: 4096 bytes make 1024 float samples.
void SdlAudioOut::Fill(void* self, Uint8* stream, int len) {
    auto* out = static_cast<SdlAudioOut*>(self);
    out->synth_->Render(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

void SdlAudioOut::PlayEffect(const std::string& name, float volume) {
    if (!device_) return;
    // The lock holds Fill off while the synth changes. The warning waits until after the unlock,
    // so slow console output cannot stall the sound.
    SDL_LockAudioDevice(device_);
    const bool known = synth_->PlayEffect(name, volume);
    SDL_UnlockAudioDevice(device_);
    if (!known) std::cerr << "warning: no sound called " << name << "\n";
}

void SdlAudioOut::PlayMusic(const std::string& name, float volume) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    synth_->PlayMusic(name, volume);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioOut::StopMusic() {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    synth_->StopMusic();
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioOut::SetMusicVolume(float volume) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    synth_->SetMusicVolume(volume);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioOut::SetPaused(bool paused) {
    // While paused, SDL plays silence without calling Fill, so the synth is not advanced and goes
    // on from the same place afterwards.
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

int64_t SdlAudioOut::Rendered() const {
    if (!device_) return 0;
    SDL_LockAudioDevice(device_);
    const int64_t n = synth_->Position();
    SDL_UnlockAudioDevice(device_);
    return n;
}

// ---- shell ------------------------------------------------------------------------------------

void DesktopShell::CopyText(const std::string& text, std::function<void(bool)> done) {
    // SDL answers at once, so done runs before this method returns.
    const bool copied = SDL_SetClipboardText(text.c_str()) == 0;
    if (done) done(copied);
}

void DesktopShell::DownloadText(const std::string& text, const std::string& fileName) {
    // Only the game's own file names come here; a path in one is cut to its last part all the same.
    const std::string name = std::filesystem::path(fileName).filename().string();
    // An empty folder_ means the game has no save path, and a name ending in a slash has no last
    // part; either way nothing is written.
    if (folder_.empty() || name.empty()) return;
    std::error_code ec;
    // The error code keeps a failure from throwing; the stream below then fails to open and the
    // warning reports it.
    std::filesystem::create_directories(folder_, ec);
    const std::string path = folder_ + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (out)
        std::cerr << "saved " << path << "\n";
    else
        std::cerr << "warning: could not write " << path << "\n";
}

void DesktopShell::AskForText(const AskTexts& texts, std::function<void(std::optional<std::string>)> got) {
    // The window has no paste box of its own: what the player copied is what they hand in.
    std::optional<std::string> text;
    if (SDL_HasClipboardText()) {
        char* clip = SDL_GetClipboardText();
        if (clip && clip[0]) {
            text = std::string(clip);
            if (texts.maxChars && text->size() > texts.maxChars) text->resize(texts.maxChars);
        }
        // SDL hands over a copy of the clipboard that the caller must free, even when it is an
        // empty string.
        SDL_free(clip);
    }
    // Called before this method returns, with no value when the clipboard holds no text or an
    // empty one.
    if (got) got(text);
}

// ---- window -----------------------------------------------------------------------------------

DesktopBackend::DesktopBackend(Options options) : options_(std::move(options)) {
    // Touch comes as touch, mouse as mouse: the one primary pointer is picked here, as the page does.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Each fatal step below records problem_ and returns, leaving the later members unset; the
    // destructor checks each handle before destroying it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        problem_ = SDL_GetError();
        return;
    }
    window_ = SDL_CreateWindow("Merge Roll", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        problem_ = SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    // Where no renderer with vsync can be had, one without it will do.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        problem_ = SDL_GetError();
        SDL_DestroyWindow(window_);
        // Cleared so the destructor does not destroy the window a second time.
        window_ = nullptr;
        return;
    }
    // Missing sound is not fatal: without a device the play, stop and volume calls simply return.
    if (!audio_.Open()) std::cerr << "warning: no sound: " << audio_.Problem() << "\n";
    const std::string folder = options_.savePath.empty()
                                   ? std::string()
                                   : std::filesystem::path(options_.savePath).parent_path().string();
    shell_ = std::make_unique<DesktopShell>(folder);
    // Needs both window and renderer; it makes the view and the texture the first Present draws
    // with.
    Resized();
}

DesktopBackend::~DesktopBackend() {
    // Undone in reverse order of making: the texture belongs to the renderer, and the renderer to
    // the window.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Hands out pointers to this object's own members and a clock that captures this, so the backend
// must outlive whoever uses the services. Resized overwrites screen_ in place, so the pointer
// stays good across a resize.
PlatformServices DesktopBackend::Services() {
    PlatformServices s;
    s.deviceClock = &clock_;
    s.unbiasedClock = nullptr;
    s.monotonicSeconds = [this] { return MonotonicSeconds(); };
    s.audio = &audio_;
    s.haptics = &haptics_;
    s.openUrl = [](const std::string& url) {
        if (IsOpenableUrl(url))
            SDL_OpenURL(url.c_str());
        else
            std::cerr << "warning: refused to open a link that is not a web or mail address\n";
    };
    s.shell = shell_.get();
    // An app a player opens: the title greets them; they watch the sponsor breaks themselves; the
    // clipboard is the system's; there is nothing to install.
    s.capabilities = {.titleScreen = true,
                      .adPlugin = PlatformCapabilities::AdPlugin::Player,
                      .clipboard = true,
                      .install = false};
    s.deviceModel = "desktop";
    s.osText = SDL_GetPlatform();
    // SDL lists locales by preference and ends the list with an empty entry, so the first one can
    // be read even when there are no others. One SDL_free releases the whole list.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) s.systemLanguage = LanguageCode(locales[0].language);
        SDL_free(locales);
    }
    s.screen = &screen_;
    return s;
}

std::unique_ptr<PrefBackend> DesktopBackend::OpenPrefs() {
    // Without a save path the preferences live in memory and are gone when the game closes.
    if (options_.savePath.empty()) return std::make_unique<MemoryPrefBackend>();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(options_.savePath).parent_path(), ec);
    return std::make_unique<FilePrefBackend>(options_.savePath);
}

double DesktopBackend::MonotonicSeconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void DesktopBackend::Resized() {
    // The window size is in the units mouse events use, the output size in device pixels. On a
    // high-density screen they differ: a 400 x 640 window may have 800 x 1280 pixels.
    SDL_GetWindowSize(window_, &ptW_, &ptH_);
    SDL_GetRendererOutputSize(renderer_, &pxW_, &pxH_);
    pxW_ = std::max(1, pxW_);
    pxH_ = std::max(1, pxH_);
    // As the page fits its canvas: the design box whole, centred on whole pixels.
    view_ = RenderView::Fit(pxW_, pxH_);
    screen_ = ScreenArea::ForWindow(static_cast<float>(pxW_), static_cast<float>(pxH_));
    // A texture's size is fixed, so a new one is made to match pxW_ x pxH_, the size Present gives
    // cairo for the locked memory.
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pxW_, pxH_);
}

// Logical to pixels through the view, then pixels to window units. With 800 x 1280 pixels in a 400
// x 640 window the scale is 1 and ox is 40, so x = 360 gives (40 + 360) * 0.5 = 200.
void DesktopBackend::ToWindow(float lx, float ly, int& wx, int& wy) const {
    const double kx = ptW_ / static_cast<double>(pxW_), ky = ptH_ / static_cast<double>(pxH_);
    wx = static_cast<int>(std::lround((view_.ox + lx * view_.scale) * kx));
    wy = static_cast<int>(std::lround((view_.oy + ly * view_.scale) * ky));
}

// The inverse of ToWindow: in the same window x = 200 gives 400 pixels and then 360. Points beside
// the box are not clamped, so x = 0 gives -40.
void DesktopBackend::ToLogical(float wx, float wy, float& lx, float& ly) const {
    const double dx = wx * (pxW_ / static_cast<double>(std::max(1, ptW_)));
    const double dy = wy * (pxH_ / static_cast<double>(std::max(1, ptH_)));
    lx = static_cast<float>((dx - view_.ox) / view_.scale);
    ly = static_cast<float>((dy - view_.oy) / view_.scale);
}

void DesktopBackend::Forward(PointerEvent::Type type, float lx, float ly) {
    // Only the latest position of a run of moves matters to the game.
    if (type == PointerEvent::Type::Move && !pointers_.empty() &&
        pointers_.back().type == PointerEvent::Type::Move) {
        // Down, Move a, Move b, Up is queued as Down, Move b, Up; presses and releases are never
        // merged, so a quick tap within one frame keeps both.
        pointers_.back().x = lx;
        pointers_.back().y = ly;
        return;
    }
    pointers_.push_back({type, lx, ly});
}

void DesktopBackend::OnEvent(const SDL_Event& e) {
    float lx = 0, ly = 0;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Mouse and finger share pressed_, so whichever presses first owns the pointer until
            // it lets go; fingerDown_ tells which of them it is.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || pressed_) return;
            pressed_ = true;
            // Capture keeps motion and the release coming when the pointer is dragged outside the
            // window.
            SDL_CaptureMouse(SDL_TRUE);
            ToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y), lx, ly);
            Forward(PointerEvent::Type::Down, lx, ly);
            return;
        case SDL_MOUSEMOTION:
            // Motion with no button held is dropped: the game gets moves only during a press.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !pressed_ || fingerDown_) return;
            ToLogical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), lx, ly);
            Forward(PointerEvent::Type::Move, lx, ly);
            return;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !pressed_ ||
                fingerDown_)
                return;
            pressed_ = false;
            SDL_CaptureMouse(SDL_FALSE);
            ToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y), lx, ly);
            Forward(PointerEvent::Type::Up, lx, ly);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // A second finger while one is down is ignored, as on the page.
            const float wx = e.tfinger.x * static_cast<float>(ptW_),
                        wy = e.tfinger.y * static_cast<float>(ptH_);
            // SDL gives finger positions as fractions of the window, so 0.5 in a window 400 wide
            // became 200 above, the units ToLogical expects.
            ToLogical(wx, wy, lx, ly);
            if (e.type == SDL_FINGERDOWN) {
                if (pressed_) return;
                pressed_ = fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                Forward(PointerEvent::Type::Down, lx, ly);
            } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
                if (e.type == SDL_FINGERMOTION) {
                    Forward(PointerEvent::Type::Move, lx, ly);
                } else {
                    pressed_ = fingerDown_ = false;
                    Forward(PointerEvent::Type::Up, lx, ly);
                }
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            // A held key counts as one Down; the system's repeats are left out.
            if (down && e.key.repeat) return;
            const std::string name = WebKeyName(SDL_GetKeyName(e.key.keysym.sym));
            if (name.empty()) return;
            // Shift as the key itself reports it, set right before the key it changes.
            const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
            // If Shift went down while another window had the keyboard, the next key still carries
            // it: pressing A then queues Shift Down before "a" Down.
            if (name != "Shift" && shift != shiftDown_) {
                shiftDown_ = shift;
                keys_.push_back({shift ? KeyEvent::Type::Down : KeyEvent::Type::Up, "Shift"});
            }
            if (name == "Shift") shiftDown_ = down;
            keys_.push_back({down ? KeyEvent::Type::Down : KeyEvent::Type::Up, name});
            return;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    Resized();
                    return;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Keys let go in another window never reach this one: none is held any more.
                    if (shiftDown_) {
                        shiftDown_ = false;
                        keys_.push_back({KeyEvent::Type::Up, "Shift"});
                    }
                    return;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    // Minimizing and hiding can both be reported for one change; foreground_ lets
                    // only the first through, so the sink hears of each change once.
                    if (!foreground_) return;
                    foreground_ = false;
                    // A press held as the window goes must not stay down forever.
                    if (pressed_) {
                        pressed_ = fingerDown_ = false;
                        pointers_.push_back({PointerEvent::Type::Cancel, 0, 0});
                    }
                    audio_.SetPaused(true);
                    if (InputSink* sink = Input()) sink->OnForeground(false);
                    return;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                    // An exposed window counts as being back too, but repaints while already in
                    // the foreground stop here.
                    if (foreground_) return;
                    foreground_ = true;
                    audio_.SetPaused(false);
                    if (InputSink* sink = Input()) sink->OnForeground(true);
                    return;
                default:
                    return;
            }
        default:
            return;
    }
}

bool DesktopBackend::Pump() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        // Quitting does not end the loop: the remaining events are still handled, and the caller
        // learns of it from the return value.
        if (e.type == SDL_QUIT) open = false;
        OnEvent(e);
    }
    return open;
}

void DesktopBackend::Present(const gfx::Canvas& frame) {
    ++presented_;
    void* pixels = nullptr;
    int pitch = 0;
    if (texture_ && SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
        // SDL's ARGB8888 is cairo's ARGB32: one native-endian word a pixel.
        cairo_surface_t* target = cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels),
                                                                      CAIRO_FORMAT_ARGB32, pxW_, pxH_, pitch);
        cairo_t* cr = cairo_create(target);
        // Locked texture memory need not hold the last frame, so every pixel is painted first;
        // this also makes the bars around the box opaque black.
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_.Render(frame, target, view_);
        // Cairo must be finished with the pixels before the unlock, since the surface borrows the
        // texture's memory.
        cairo_surface_flush(target);
        cairo_surface_destroy(target);
        SDL_UnlockTexture(texture_);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        // What the window is about to show, read back from the renderer before it is presented
        // (after that its buffer is undefined).
        if (onScreenshot_) {
            // Moved out and cleared before the call, so a callback that asks for another
            // screenshot has its request kept for the next frame.
            auto done = std::move(onScreenshot_);
            onScreenshot_ = nullptr;
            done(ReadBack());
        }
        SDL_RenderPresent(renderer_);
    }
    // The queues are emptied before delivery, so handlers cannot disturb the lists being walked.
    // This runs even when the texture could not be locked, and pointer events go before keys
    // whatever order they came in.
    auto pointers = std::move(pointers_);
    auto keys = std::move(keys_);
    pointers_.clear();
    keys_.clear();
    if (InputSink* sink = Input()) {
        for (const auto& p : pointers) sink->OnPointer(p);
        for (const auto& k : keys) sink->OnKey(k);
    }
}

std::optional<Image> DesktopBackend::ReadBack() const {
    Image image(pxW_, pxH_);
    cairo_surface_t* s = image.Surface();
    // SDL writes into the surface's memory directly, so cairo needs a flush before and a dirty
    // mark after to notice the new pixels.
    cairo_surface_flush(s);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, cairo_image_surface_get_data(s),
                             cairo_image_surface_get_stride(s)) != 0)
        return std::nullopt;
    cairo_surface_mark_dirty(s);
    return image;
}

}  // namespace mr::desktop
