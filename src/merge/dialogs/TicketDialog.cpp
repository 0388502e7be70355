/*
 * Offers a video that refills the day's plays of one mode. Open records which mode is meant and
 * dresses the dialog for it; the video's callback takes no argument and reads that record to
 * choose the counter. After the refill it rewrites the board's play counts, so the mode buttons
 * show the new figures at once.
 */
#include "merge/dialogs/TicketDialog.h"

#include "data/LevelDataManager.h"
#include "game/GameContext.h"
#include "merge/MergePanel.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace mr {

TicketDialog::TicketDialog(GameContext& ctx, MergePanel& board)
    : DialogFrame(ctx, "adsGetTicketPanel", {.size = {580, 560}, .titleKey = "Ticket_Title"}), board_(board) {
    AddCloseCross("HideAdsGetTicketPanel", [this] { HideAdsGetTicketPanel(); });
    const ui::UiBuild b = OnCard();
    b.AddKeyLabel("desc", "Ticket_Desc", {.at = {0, -140}, .size = {500, 60}}, Body(30));
    ticketIcon_ = &b.AddSprite("ticketIcon", "juan", {.at = {-60, -30}, .size = {140, 140}});
    ticketNumLabel_ = &b.AddLabel("ticketNumLabel", {.at = {90, -30}, .size = {160, 80}}, Body(56));
    AddVideoButton(b, "ButtonAdsToGetTicket", "Ticket_Get", {0, 150}, 420,
                   [this] { ButtonAdsToGetTicket(); });
    PayOnVideo(AdType::GetTicket, [this] { AdsToGetTicketSuccess(); });
}

void TicketDialog::Open(bool isEndless) {
    isEndlessTicket_ = isEndless;
    Show();
    ticketIcon_->spriteName = isEndless ? "juan" : "juan_battle";
    // These counts are fixed texts, so they have to be changed together with the two maximums used
    // in AdsToGetTicketSuccess.
    ticketNumLabel_->SetText(isEndless ? "x 3" : "x 5");
}

TicketDialog::View TicketDialog::Shown() const {
    return {isEndlessTicket_, ticketIcon_->spriteName, ticketNumLabel_->Text()};
}

void TicketDialog::ButtonAdsToGetTicket() {
    PlayVideoAd(AdType::GetTicket, "AdsGetTicket");
}

void TicketDialog::AdsToGetTicketSuccess() {
    GameEvent("AdsGetTicketSuccess");
    Hide();
    LevelDataManager& ld = ctx_.levelData;
    // The counter is set to its maximum, not added to: a refill gives 3 Endless plays whether 0 or
    // 1 were left.
    if (isEndlessTicket_)
        ld.SetTodayEndlessPlayNum(LevelDataManager::ENDLESS_MAX_PLAY_NUM);
    else
        ld.SetTodayBattlePlayNum(LevelDataManager::BATTLE_MAX_PLAY_NUM);
    // The panel takes both texts in one call, so the mode that was not refilled is passed with its
    // present count, for example "3/3" beside "2/5".
    board_.SetPlayNumLabels(std::to_string(ld.TodayEndlessPlayNum()) + "/" +
                                std::to_string(LevelDataManager::ENDLESS_MAX_PLAY_NUM),
                            std::to_string(ld.TodayBattlePlayNum()) + "/" +
                                std::to_string(LevelDataManager::BATTLE_MAX_PLAY_NUM));
}

}  // namespace mr
