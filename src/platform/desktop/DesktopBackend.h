#pragma once
#include <SDL.h>
#include <cairo.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Platform.h"
#include "engine/ScreenArea.h"
#include "platform/Backend.h"
#include "platform/cairo/CairoRenderer.h"
#include "platform/desktop/Synth.h"

namespace mr::desktop {

// Sound through SDL's audio device, made by the recipes' synthesiser on SDL's audio thread. The
// game's calls take the device's lock, so they never meet a render halfway. Without a device (none
// opens) it is silent, and says so once.
class SdlAudioOut : public AudioOut {
  public:
    SdlAudioOut();
    ~SdlAudioOut() override;
    SdlAudioOut(const SdlAudioOut&) = delete;
    SdlAudioOut& operator=(const SdlAudioOut&) = delete;
    void PlayEffect(const std::string& name, float volume) override;
    void PlayMusic(const std::string& name, float volume) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    // Holds the device while the game is in the background, so nothing plays there.
    void SetPaused(bool paused);
    bool Open() const { return device_ != 0; }
    // Samples made so far (0 without a device).
    int64_t Rendered() const;
    // The reason no device opened.
    const std::string& Problem() const { return problem_; }

  private:
    static void Fill(void* self, Uint8* stream, int len);
    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<Synth> synth_;
    std::string problem_;
};

// The desktop's shell: the system clipboard through SDL, a save offered as a file in the data
// folder, a save loaded from what the clipboard holds. A file in the user's folder is not cleared
// by the system, there are no updates to wait for and nothing to install.
class DesktopShell : public AppShell {
  public:
    explicit DesktopShell(std::string folder) : folder_(std::move(folder)) {}
    void CopyText(const std::string& text, std::function<void(bool)> done) override;
    void DownloadText(const std::string& text, const std::string& fileName) override;
    void AskForText(const AskTexts& texts, std::function<void(std::optional<std::string>)> got) override;
    SaveProtection Protection() const override { return SaveProtection::Protected; }
    void AskToProtect() override {}
    bool UpdateReady() const override { return false; }
    void ApplyUpdate() override {}
    bool InstallOffered() const override { return false; }
    void Install() override {}

  private:
    std::string folder_;
};

class NoHaptics : public Haptics {
  public:
    void LightImpact() override {}
    void Vibrate() override {}
};

// The desktop window: a resizable SDL window that shows the portrait column as the page does on a
// desktop (the 720 x 1280 box scaled to fit, centred, the game's backgrounds filling the rest),
// mouse, touch and keys as the page hands them over, the save in the user's data folder and sound
// through the synthesiser. Frames are drawn with the cairo renderer into a streaming texture.
class DesktopBackend : public Backend {
  public:
    struct Options {
        int width = 540, height = 960;  // the window's first size in screen points
        std::string savePath;           // the save file; empty: kept in memory
    };
    explicit DesktopBackend(Options options);
    ~DesktopBackend() override;
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    // False when no window could be made (the reason in Problem()).
    bool Ok() const { return window_ != nullptr; }
    const std::string& Problem() const { return problem_; }

    PlatformServices Services() override;
    std::unique_ptr<PrefBackend> OpenPrefs() override;
    double MonotonicSeconds() const override;
    void Present(const gfx::Canvas& frame) override;

    // Takes the window's events; false once the player closed the window. Pointer and key input is
    // kept for the next Present, visibility goes to the game at once.
    bool Pump();
    // Where a logical point lies in the window, in the window's own points (what SDL's mouse
    // events carry), and back.
    void ToWindow(float lx, float ly, int& wx, int& wy) const;
    void ToLogical(float wx, float wy, float& lx, float& ly) const;
    // Asks for a new size of the window (scripted play); the window's events bring it.
    void Resize(int w, int h) { SDL_SetWindowSize(window_, w, h); }
    // Moves the system's pointer to a point of the window (scripted play).
    void WarpPointer(int wx, int wy) { SDL_WarpMouseInWindow(window_, wx, wy); }
    // The window's size in its own points (touch positions are shares of it).
    void WindowPoints(int& w, int& h) const {
        w = ptW_;
        h = ptH_;
    }
    // The next frame as the window shows it, read back from the renderer (null when it cannot
    // be read).
    void ScreenshotNextFrame(std::function<void(std::optional<Image>)> done) {
        onScreenshot_ = std::move(done);
    }
    SdlAudioOut& Audio() { return audio_; }
    int PresentedFrames() const { return presented_; }
    // The window shows (not minimised or hidden).
    bool Foreground() const { return foreground_; }

  private:
    void Resized();
    void OnEvent(const SDL_Event& e);
    void Forward(PointerEvent::Type type, float lx, float ly);
    std::optional<Image> ReadBack() const;

    Options options_;
    std::string problem_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int pxW_ = 0, pxH_ = 0;  // the drawable in pixels
    int ptW_ = 0, ptH_ = 0;  // the window in points
    RenderView view_;
    ScreenArea screen_;
    CairoRenderer cairo_;
    SystemDeviceClock clock_;
    SdlAudioOut audio_;
    NoHaptics haptics_;
    std::unique_ptr<DesktopShell> shell_;
    std::vector<PointerEvent> pointers_;
    std::vector<KeyEvent> keys_;
    bool pressed_ = false;     // the primary pointer is down
    SDL_FingerID finger_ = 0;  // the finger that is the primary pointer
    bool fingerDown_ = false;
    bool shiftDown_ = false;
    bool foreground_ = true;
    int presented_ = 0;
    std::function<void(std::optional<Image>)> onScreenshot_;
};

}  // namespace mr::desktop
