#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Platform.h"
#include "game/GameScreens.h"
#include "game/PlayerCharacter.h"

namespace mr {

namespace gfx {
class Canvas;
}
struct ShareStory;

// What a screen needs from the game manager that is not the run: its own slot, the screens it
// opens, the player's characters and daily spin that it shows, the two switches of the settings
// screen, and the share picture. The run itself is read through ctx.Run() and changed through
// ctx.Control(); a screen holds this, never the whole manager.
class ScreenHost {
  public:
    virtual ~ScreenHost() = default;

    // --- the screens' slots (game/GameScreens.h)
    virtual const ScreenSlots& Screens() const = 0;
    template <class T>
    void Register(T* ScreenSlots::*slot, std::type_identity_t<T>* screen) {
        Slots().*slot = screen;
    }
    template <class T>
    void Register(OptionalScreen<T> ScreenSlots::*slot, std::type_identity_t<T>* screen) {
        Slots().*slot = screen;
    }
    // A screen that goes leaves its slot, unless another one took it meanwhile.
    template <class T>
    void Leave(T* ScreenSlots::*slot, const std::type_identity_t<T>* screen) {
        if (Slots().*slot == screen) Slots().*slot = nullptr;
    }
    template <class T>
    void Leave(OptionalScreen<T> ScreenSlots::*slot, const std::type_identity_t<T>* screen) {
        if (Slots().*slot == screen) Slots().*slot = nullptr;
    }
    // The required screens a screen opens; an empty slot is a wiring fault.
    virtual IScreen& PauseScreen() const = 0;
    virtual IScreen& SettingScreen() const = 0;
    virtual IMergePanel& MergeScreen() const = 0;

    // --- the player's characters and the daily spin
    virtual std::string CurrentCharacterIndex() const = 0;
    // The character of the next run; the character and prize screens choose it.
    virtual void SetCurrentCharacterIndex(const std::string& id) = 0;
    virtual const std::vector<PlayerCharacter>& PlayerCharacters() const = 0;
    virtual int GetUnlockCharacterNum() const = 0;
    virtual bool IsUnLockById(const std::string& id) const = 0;
    // The prize screen's draw.
    virtual void UnLockCharacterById(const std::string& id) = 0;
    virtual int GetCharacterAdsNumById(const std::string& id) const = 0;
    virtual E_WorldTheme GetWorldThemeByCharID(const std::string& charID) const = 0;
    // Whether an unlocked character waits to be seen on the character screen, which marks them seen.
    virtual bool HasUnseenHero() const = 0;
    virtual void SetHeroesSeen(int n) = 0;

    // --- the themes a merge unlocks: a theme (by name) is unlocked, or unlocks now because two
    // of its characters are; and the new-theme dialog's unlock
    virtual bool IsThemeUnLockById(const std::string& id) = 0;
    virtual void UnLockThemeById(const std::string& id) = 0;

    // --- the sibling games the air-drop dialog promotes, once downloaded
    virtual bool HasDownLoadVarnoly() const = 0;
    virtual bool HasDownLoadKeltrim() const = 0;
    virtual bool HasDownLoadOsquen() const = 0;
    virtual std::chrono::milliseconds GetTimeToNextSpin() = 0;
    virtual void SetLastFreeSpinDateAsNow() = 0;

    // --- the settings screen's stored switches
    virtual int Vibration() const = 0;
    virtual void SetVibration(int v) = 0;
    virtual int BatterySave() const = 0;
    virtual void SetBatterySave(int v) = 0;

    // --- the share picture of `story`, offered as a file or to the share sheet
    virtual void SharePicture(const ShareStory& story,
                              std::function<void(ShareOutcome, const gfx::Canvas&)> done = {}) = 0;

  protected:
    virtual ScreenSlots& Slots() = 0;
};

}  // namespace mr
