/*
 * Builds the three buttons that start a run and keeps the two limited ones in step with the game
 * level and today's plays. The constructor creates both looks of each limited button once;
 * Refresh, run whenever the board is shown, fills in the texts and picks the look to display. A
 * press on a limited mode goes through StartMode, which checks the lock, the plays left and, for
 * Battle, the network before it takes a play and hands over to the launcher. Refresh and StartMode
 * ask the same two unlock functions, so the look and the behaviour follow one rule.
 */
#include "merge/screen/ModeButtons.h"

#include "data/LevelDataManager.h"
#include "game/GameContext.h"
#include "game/SoundManager.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/dialogs/BoardDialogs.h"
#include "merge/screen/HudStyle.h"
#include "services/SDKManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace mr {

namespace {
// Count(2, 3) gives "2/3". Nothing is clamped here, so a count above the maximum is shown as it
// is.
std::string Count(int n, int max) {
    return std::to_string(n) + "/" + std::to_string(max);
}
}  // namespace

ModeButtons::ModeButtons(GameContext& ctx, MergePanel& board, BoardDialogs& dialogs)
    : ui::Widget(ctx, "modeButtons"), ctx_(ctx), board_(board), dialogs_(dialogs), runs_(ctx, board) {
    // The widget covers the whole canvas from its top left corner, which lets the buttons be
    // placed in screen pixels.
    size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT};
    anchor = pivot = {0, 0};

    ui::Widget& level =
        AddModeButton("ButtonPlayGameLevel", "btn_green", 124, &ModeButtons::ButtonPlayGameLevel);
    const ui::UiBuild on(level);
    on.AddKeyLabel("levelCaption", "LABEL_Play", {.at = {0, -24}, .size = {196, 40}}, HudText(34));
    // Stays without text until the first Refresh, which needs the current game level.
    buttonLevel_ = &on.AddLabel("buttonLevel", {.at = {0, 22}, .size = {196, 36}},
                                HudText(28, gfx::Color::Hex(0xFFF59D)));

    // The face is empty because the two looks under the button each bring a background of the
    // button's full size.
    ui::Widget& endless = AddModeButton("ButtonPlayEndless", "", 360, &ModeButtons::ButtonPlayEndless);
    endless_ = AddLimitedLooks(endless, "btn_blue", "LABEL_Endless", "juan");
    ui::Widget& battle = AddModeButton("ButtonPlayBattle", "", 596, &ModeButtons::ButtonPlayBattle);
    battle_ = AddLimitedLooks(battle, "btn_red", "LABEL_Battle", "juan_battle");

    Listen(board.onBoardShown, [this] { Refresh(); });
    // Plays can change while the board is already up. The board has the finished texts, so only
    // the two counters are replaced and the looks stay as they are.
    Listen(board.onPlayNumLabelsChanged, [this] {
        endless_.playNum->SetText(board_.endlessPlayNumText);
        battle_.playNum->SetText(board_.battlePlayNumText);
    });
}

// x is the button's centre. With a width of 216, the centres 124, 360 and 596 leave 20 pixels
// between buttons and 16 at either edge of the 720 pixel screen.
ui::Widget& ModeButtons::AddModeButton(const std::string& handler, const std::string& face, float x,
                                       void (ModeButtons::*onClick)()) {
    return ui::UiBuild(*this).AddButton(
        handler, [this, onClick] { (this->*onClick)(); }, OnScreen({x, MODE_ROW_Y}, {216, 136}), Face(face));
}

ModeButtons::LimitedLooks ModeButtons::AddLimitedLooks(ui::Widget& button, const std::string& face,
                                                       const std::string& captionKey,
                                                       const std::string& ticket) {
    // An unlocked look (caption, ticket, plays left) and a locked look.
    const ui::UiBuild b(button);
    // The pointers refer to widgets owned by the button's tree; the struct only remembers them for
    // later updates.
    LimitedLooks looks;
    looks.unlock = &b.AddSprite("UnLock", face, {.size = button.size});
    const ui::UiBuild unlock = b.In(*looks.unlock);
    unlock.AddKeyLabel("caption", captionKey, {.at = {0, -24}, .size = {196, 40}}, HudText(34));
    unlock.AddSprite("ticket", ticket, {.at = {-34, 24}, .size = {52, 40}});
    looks.playNum = &unlock.AddLabel("PlayNum", {.at = {28, 24}, .size = {90, 36}}, HudText(30));
    looks.lock = &b.AddSprite("Lock", "btn_grey", {.size = button.size});
    const ui::UiBuild lock = b.In(*looks.lock);
    lock.AddKeyLabel("caption", captionKey, {.at = {12, -24}, .size = {150, 40}},
                     HudText(32, gfx::Color::Hex(0xE0E0E0)));
    lock.AddSprite("lockIcon", "icon_lock", {.at = {-76, -24}, .size = {40, 40}});
    looks.lockLabel = &lock.AddLabel("LockLabel", {.at = {0, 24}, .size = {196, 32}}, HudText(24));
    // Only one look may show at a time, as they cover the same area. The unlocked one stands in
    // until Refresh decides.
    looks.lock->SetActive(false);
    return looks;
}

void ModeButtons::Refresh() {
    const LevelDataManager& ld = ctx_.levelData;
    buttonLevel_->SetKey("LABEL_PLAY_Grade", {{"XXX", std::to_string(ld.GameLevel())}});
    endless_.playNum->SetText(Count(ld.TodayEndlessPlayNum(), LevelDataManager::ENDLESS_MAX_PLAY_NUM));
    battle_.playNum->SetText(Count(ld.TodayBattlePlayNum(), LevelDataManager::BATTLE_MAX_PLAY_NUM));
    // Both modes share this text key; only the level number put in for XXX differs.
    endless_.lockLabel->SetKey("LABEL_Endless_Mode_Lock",
                               {{"XXX", std::to_string(LevelDataManager::ENDLESS_UNLOCK_LEVEL_NUM)}});
    battle_.lockLabel->SetKey("LABEL_Endless_Mode_Lock",
                              {{"XXX", std::to_string(LevelDataManager::BATTLE_UNLOCK_LEVEL_NUM)}});
    const bool endless = EndlessUnlocked(), battle = BattleUnlocked();
    // Each pair gets opposite values from one flag, so exactly one look of a button is switched
    // on.
    endless_.unlock->SetActive(endless);
    endless_.lock->SetActive(!endless);
    battle_.unlock->SetActive(battle);
    battle_.lock->SetActive(!battle);
}

// The comparison is strict: if the unlock level were 10, level 10 would still be locked and level
// 11 would open the mode.
bool ModeButtons::EndlessUnlocked() const {
    return ctx_.levelData.GameLevel() > LevelDataManager::ENDLESS_UNLOCK_LEVEL_NUM;
}

bool ModeButtons::BattleUnlocked() const {
    return ctx_.levelData.GameLevel() > LevelDataManager::BATTLE_UNLOCK_LEVEL_NUM;
}

ModeButtons::Limited ModeButtons::LimitedOf(const LimitedLooks& looks) {
    return {looks.unlock->Visible(), looks.lock->Visible(), looks.playNum->Text(), looks.lockLabel->Text()};
}

ModeButtons::View ModeButtons::Shown() const {
    return {buttonLevel_->Text(), LimitedOf(endless_), LimitedOf(battle_)};
}

// Level has no lock and no daily count, so the press goes straight to the launcher.
void ModeButtons::ButtonPlayGameLevel() {
    runs_.StartLevel();
}

void ModeButtons::ButtonPlayEndless() {
    StartMode(GameMode::Endless);
}

void ModeButtons::ButtonPlayBattle() {
    StartMode(GameMode::Battle);
}

void ModeButtons::StartMode(GameMode mode) {
    const bool endless = mode == GameMode::Endless;
    LevelDataManager& ld = ctx_.levelData;
    SoundManager& sound = ctx_.Sound();
    // A play is only taken when a run can really begin. A locked mode says what opens it.
    if (!(endless ? EndlessUnlocked() : BattleUnlocked())) {
        sound.PlaySound("buttonWrong");
        const int level =
            endless ? LevelDataManager::ENDLESS_UNLOCK_LEVEL_NUM : LevelDataManager::BATTLE_UNLOCK_LEVEL_NUM;
        board_.ShowToast(endless ? "LABEL_Toast_Endless_Locked" : "LABEL_Toast_Battle_Locked",
                         {{"XXX", std::to_string(level)}});
        return;
    }
    SDKManager& sdk = ctx_.Sdk();
    // Counts the plays still left, not those used: it goes down by one with each run.
    const int left = endless ? ld.TodayEndlessPlayNum() : ld.TodayBattlePlayNum();
    if (left > 0) {
        // Only Battle asks for a network. The test stands before the play is taken, so a failed
        // try costs nothing.
        if (!endless && !sdk.IsNetworkReachable()) {
            board_.ShowToast("LABEL_Network_NotReachable");
            return;
        }
        // The tutorial may be absent. If there is one, its hint for this mode goes away now that
        // the player has followed it.
        if (MergeTutorial* tutorial = ctx_.Merge().Context().tutorial) {
            if (endless)
                tutorial->HideTutorialEndless();
            else
                tutorial->HideTutorialBattle();
        }
        if (endless) {
            // The label is set by hand because Refresh waits for the next time the board is shown.
            // With 3 plays left, 2 is stored and the text starts with "2/".
            ld.SetTodayEndlessPlayNum(left - 1);
            endless_.playNum->SetText(Count(left - 1, LevelDataManager::ENDLESS_MAX_PLAY_NUM));
        } else {
            ld.SetTodayBattlePlayNum(left - 1);
            battle_.playNum->SetText(Count(left - 1, LevelDataManager::BATTLE_MAX_PLAY_NUM));
        }
        runs_.StartLimited(mode);
        return;
    }
    // Reached only with no plays left. The flag tells the dialog which mode's ticket to offer.
    if (sdk.CanPlayVideoAd()) {
        dialogs_.ShowAdsGetTicketPanel(endless);
        return;
    }
    // No plays and no video ready: the press is answered with the sound alone and nothing changes.
    sound.PlaySound("buttonWrong");
}

}  // namespace mr
