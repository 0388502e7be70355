// The game manager's stored switches and its character, ads and theme tables.
#include "game/GameManager.h"

#include "data/MergeDataManager.h"
#include "data/StoredRange.h"

namespace mr {

void GameManager::HandheldVibrate(int light) {
    haptics_.Vibrate(light);
}

// With no character stored this answers "001" without writing it, so reading the choice leaves the
// store unchanged.
std::string GameManager::CurrentCharacterIndex() const {
    return ctx_.prefs.GetString(CURRENT_CHARACTER_KEY, "001");
}

void GameManager::SetCurrentCharacterIndex(const std::string& id) {
    ctx_.prefs.SetString(CURRENT_CHARACTER_KEY, id);
    ctx_.prefs.Flush();
}

int GameManager::Vibration() const {
    return ctx_.prefs.GetInt(QIM_VIBRATION_KEY, 0);
}

void GameManager::SetVibration(int v) {
    ctx_.prefs.SetInt(QIM_VIBRATION_KEY, v);
    ctx_.prefs.Flush();
}

int GameManager::BatterySave() const {
    return ctx_.prefs.GetInt(BATTERY_SAVE_KEY, 0);
}

// The value must be stored before ApplyBatterySave runs, because that method takes no argument and
// reads the switch back from the store.
void GameManager::SetBatterySave(int v) {
    ctx_.prefs.SetInt(BATTERY_SAVE_KEY, v);
    ctx_.prefs.Flush();
    ApplyBatterySave();
}

// Any stored value above 0 counts as on: 1 gives 30 frames a second, while 0 or a missing key
// gives 60.
void GameManager::ApplyBatterySave() {
    // Half the frames and nothing moving for its own sake: the screen's work halves and more.
    const bool on = BatterySave() > 0;
    ctx_.batterySaving = on;
    ctx_.engine.targetFrameRate = on ? BATTERY_SAVE_FRAME_RATE : FRAME_RATE;
}

// The flag is kept as an integer, and a missing key reads as 0, so it is false until a positive
// value is stored.
bool GameManager::HasDownLoadVarnoly() const {
    return ctx_.prefs.GetInt(DOWNLOAD_VARNOLY, 0) > 0;
}
void GameManager::SetHasDownLoadVarnoly(int v) {
    ctx_.prefs.SetInt(DOWNLOAD_VARNOLY, v);
    ctx_.prefs.Flush();
}
bool GameManager::HasDownLoadKeltrim() const {
    return ctx_.prefs.GetInt(DOWNLOAD_KELTRIM, 0) > 0;
}
void GameManager::SetHasDownLoadKeltrim(int v) {
    ctx_.prefs.SetInt(DOWNLOAD_KELTRIM, v);
    ctx_.prefs.Flush();
}
bool GameManager::HasDownLoadOsquen() const {
    return ctx_.prefs.GetInt(DOWNLOAD_OSQUEN, 0) > 0;
}
void GameManager::SetHasDownLoadOsquen(int v) {
    ctx_.prefs.SetInt(DOWNLOAD_OSQUEN, v);
    ctx_.prefs.Flush();
}

// ---------------------------------------------------------------------------------------------
// Characters and themes

void GameManager::LoadData() {
    // The order matters: clear, fill in defaults from the character list, then lay the stored text
    // over them. Filling in the defaults last would undo the player's stored unlocks and ad
    // counts.
    characterData_.Clear();
    runnerTemplates_.clear();
    characterAdsData_.Clear();
    themeData_.Clear();
    for (const auto& c : playerCharacters_) {
        // If two characters share an id, the later one's template replaces the earlier one's.
        runnerTemplates_[c.id] = c.runnerTemplate;
        characterData_.Set(c.id, c.unlocked ? "True" : "False", &ctx_.log);
        characterAdsData_.Set(c.id, "0", &ctx_.log);
    }
    const std::string chars = ctx_.prefs.GetString(CHARACTER_DATA_KEY);
    if (!chars.empty()) characterData_.Override(chars, ctx_.log, CHARACTER_DATA_KEY, IsBoolText);
    const std::string ads = ctx_.prefs.GetString(CHARACTER_ADS_KEY);
    if (!ads.empty()) characterAdsData_.Override(ads, ctx_.log, CHARACTER_ADS_KEY, IsCountText);
    for (int i = 0; i < WORLD_THEME_COUNT; ++i) {
        const auto t = static_cast<E_WorldTheme>(i);
        // Japan is the one theme open by default; the others start locked until the stored text or
        // IsThemeUnLockById opens them.
        themeData_.Set(WorldThemeName(t), t == E_WorldTheme::Japan ? "True" : "False");
    }
    const std::string themes = ctx_.prefs.GetString(THEME_DATA_KEY);
    if (!themes.empty()) themeData_.Override(themes, ctx_.log, THEME_DATA_KEY, IsBoolText);
    // Writes the merged result back, so the store also receives the defaults of characters and
    // themes it did not hold before.
    SaveCharacterData();
}

void GameManager::SaveCharacterData() {
    ctx_.prefs.SetString(CHARACTER_DATA_KEY, characterData_.ToText());
    ctx_.prefs.SetString(CHARACTER_ADS_KEY, characterAdsData_.ToText());
    ctx_.prefs.SetString(THEME_DATA_KEY, themeData_.ToText());
    ctx_.prefs.Flush();
}

void GameManager::UnLockCharacterById(const std::string& id) {
    if (characterData_.Set(id, "True", &ctx_.log)) SaveCharacterData();
}

// An id missing from the table has no value, which compares unequal to "True", so an unknown
// character reads as locked.
bool GameManager::IsUnLockById(const std::string& id) const {
    return characterData_.Get(id) == "True";
}

// The default of 1 covers the first character: with one unlocked, HasUnseenHero compares 1 > 1 and
// reports nothing; a second unlock makes it 2 > 1 until SetHeroesSeen stores the new count.
int GameManager::HeroesSeen() const {
    return static_cast<int>(InStoredRange(ctx_.log, HEROES_SEEN_KEY, ctx_.prefs.GetInt(HEROES_SEEN_KEY, 1), 0,
                                          static_cast<int64_t>(MergeDataManager::UnlockPlaneMaxLevel), 1));
}

void GameManager::SetHeroesSeen(int n) {
    ctx_.prefs.SetInt(HEROES_SEEN_KEY, n);
    ctx_.prefs.Flush();
}

int GameManager::GetUnlockCharacterNum() const {
    int n = 0;
    for (const auto& [id, v] : characterData_.Entries()) n += v == "True";
    return n;
}

void GameManager::AddCharacterAdsNumById(const std::string& id) {
    const int n = GetCharacterAdsNumById(id);
    // Saturates rather than wrapping into a count the stored table would refuse.
    if (characterAdsData_.Set(id, std::to_string(n < 2147483647 ? n + 1 : n), &ctx_.log)) SaveCharacterData();
}

// Parsing in 64 bits lets a stored 2147483648 be recognised as too large before the cast to int.
// Missing, unparsable, negative and oversized counts all read as 0.
int GameManager::GetCharacterAdsNumById(const std::string& id) const {
    const auto v = characterAdsData_.Get(id);
    if (!v) return 0;
    const auto n = ParseInt64(*v);
    return n && *n >= 0 && *n <= 2147483647ll ? static_cast<int>(*n) : 0;
}

// An unknown id falls back to Japan, the theme LoadData opens by default, so callers always get a
// valid theme.
E_WorldTheme GameManager::GetWorldThemeByCharID(const std::string& charID) const {
    for (const auto& c : playerCharacters_)
        if (c.id == charID) return c.worldTheme;
    return E_WorldTheme::Japan;
}

// This query can write: a theme opens when someone asks about it, not at the moment its second
// character is unlocked. With one unlocked character of the theme it returns false; with two it
// stores "True" through UnLockThemeById, and later calls return at the first check without
// counting.
bool GameManager::IsThemeUnLockById(const std::string& id) {
    if (themeData_.Get(id) == "True") return true;
    int unlocked = 0;
    for (const auto& c : playerCharacters_)
        if (id == WorldThemeName(c.worldTheme) && IsUnLockById(c.id)) ++unlocked;
    if (unlocked < 2) return false;
    UnLockThemeById(id);
    return true;
}

void GameManager::UnLockThemeById(const std::string& id) {
    if (themeData_.Set(id, "True", &ctx_.log)) SaveCharacterData();
}

}  // namespace mr
