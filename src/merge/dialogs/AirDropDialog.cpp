/*
 * Builds three groups on one card, two video rewards and a game promotion, and shows one of them
 * at each opening. Open remembers the box and picks the group; for a video reward speedUp5x_
 * records the choice, and AdsAirDropSuccess reads it when the video is done. Both the reward and
 * the close button end in UseUpBox, which removes the box and stops a flying carrier. The box
 * belongs to the board and can vanish while the dialog is open, so it is looked up there again
 * before use.
 */
#include "merge/dialogs/AirDropDialog.h"

#include "data/MergeDataManager.h"
#include "game/GameContext.h"
#include "game/GameManagerStatics.h"
#include "game/ScreenHost.h"
#include "gfx/Art.h"
#include "merge/FlyBox.h"
#include "merge/GiftBox.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/ParkingPlace.h"
#include "merge/board/BoardBoosts.h"
#include "merge/board/BoardDrops.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace mr {

AirDropDialog::AirDropDialog(GameContext& ctx, MergePanel& board)
    : DialogFrame(ctx, "adsAirDropTipPanel",
                  {.size = {600, 620}, .titleKey = "AirDrop_Title", .frame = "panel_frame_orange"}),
      board_(board) {
    AddCloseCross("HideAdsAirDropTipPanel", [this] { HideAdsAirDropTipPanel(); });
    const ui::UiBuild b = OnCard();
    const ui::Layout offerLayout{.at = {0, 40}, .size = {560, 440}};
    // Both video groups share the layout, the button handler and the ad type; they differ only in
    // picture and text, so the reward cannot be told from the button pressed.
    auto offer = [&](const std::string& name, const std::string& icon, const std::string& key) {
        ui::Widget& g = b.AddGroup(name, offerLayout);
        const ui::UiBuild in = b.In(g);
        in.AddSprite("icon", icon, {.at = {0, -110}, .size = {170, 170}});
        in.AddKeyLabel("desc", key, {.at = {0, 20}, .size = {520, 60}}, Body(34));
        AddVideoButton(in, "ButtonAdsAirDrop", "AirDrop_Get", {0, 140}, 400, [this] { ButtonAdsAirDrop(); });
        g.SetActive(false);
        return &g;
    };
    dropSpeedUp5x_ = offer("dropSpeedUp5x", "icon_speedup", "AirDrop_Speed5x");
    drop4xFreeGift_ = offer("drop4xFreeGift", "box_free", "AirDrop_4Gifts");
    dropNewGame_ = &b.AddGroup("dropNewGame", offerLayout);
    const ui::UiBuild game = b.In(*dropNewGame_);
    dropNewGameIcon_ =
        &game.AddSprite("dropNewGameIcon", "icon_video", {.at = {0, -110}, .size = {170, 170}});
    dropNewGameName_ = &game.AddLabel("dropNewGameName", {.at = {0, 20}, .size = {520, 60}}, Body(36));
    game.AddKeyLabel("reward", "AirDrop_NewGameReward", {.at = {0, 70}, .size = {520, 44}}, Body(28));
    AddPlainButton(game, "ButtonNewGameAirDrop", "btn_green", "AirDrop_NewGameTry",
                   {.at = {0, 150}, .size = {380, BUTTON_HEIGHT}}, [this] { ButtonNewGameAirDrop(); });
    dropNewGame_->SetActive(false);
    PayOnVideo(AdType::AirDrop, [this] { AdsAirDropSuccess(); });
}

// giftBox_ may point to a box that is already deleted, so it is only compared with the boxes the
// board holds now and is dereferenced after a match. Keep that order when adding checks.
GiftBox* AirDropDialog::LiveGiftBox() const {
    if (!giftBox_) return nullptr;
    if (board_.flyBox && board_.flyBox->box == giftBox_ && !giftBox_->IsDestroying()) return giftBox_;
    for (ParkingPlace* p : board_.places)
        if (p->GetBox() == giftBox_) return giftBox_;
    return nullptr;
}

std::string AirDropDialog::StoredUrl(int game) const {
    std::string url = ctx_.prefs.GetString(KEY_NEW_GAME_URL[game], "");
    // Only web addresses are opened: a stored text is not trusted to name anything else.
    if (!url.empty() && url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        ctx_.log.Warn(std::string(KEY_NEW_GAME_URL[game]) +
                      " is not a web address; that game is not promoted");
        url.clear();
    }
    return url;
}

void AirDropDialog::Open(GiftBox* box) {
    giftBox_ = box;
    Show();
    FlyBox* fly = board_.flyBox;
    if (fly && fly->IsFlying()) fly->HideFly();

    MergeDataManager& md = ctx_.mergeData;
    auto& gms = ctx_.process.Get<GameManagerStatics>();
    const ScreenHost& gm = ctx_.Host();
    // The promoted games in their order: downloaded flag, icon, name key. A game is offered only
    // when its store link is set (none is by default).
    struct Promo {
        bool downloaded;
        const char* icon;
        const char* nameKey;
    };
    const Promo promos[3] = {{gm.HasDownLoadVarnoly(), "varnoly", "NewGame_Name_1"},
                             {gm.HasDownLoadOsquen(), "osquen", "NewGame_Name_2"},
                             {gm.HasDownLoadKeltrim(), "dribbet", "NewGame_Name_3"}};
    int chosen = -1;
    // Takes the first game in order that is not downloaded and has a usable link; chosen stays -1
    // when there is none.
    for (int i = 0; i < 3 && chosen < 0; ++i)
        if (!promos[i].downloaded && !StoredUrl(i).empty()) chosen = i;
    // The counter grows only with ordinary offers, so counting from 0 two of them come first and
    // the third opening is the earliest that can promote. The random draw comes last and is made
    // only when the other conditions hold; draws of 0 to 7 promote.
    const bool promote = chosen >= 0 && md.SHOW_AIR_DROP_TIMES >= OFFERS_BEFORE_PROMOTION &&
                         !gms.HasShowDownLoadNewGame && ctx_.random.Below(10) <= 7;
    if (!promote) {
        dropNewGame_->SetActive(false);
        ++md.SHOW_AIR_DROP_TIMES;
        // With fewer than two empty places the boost is offered without a draw, as four more boxes
        // would find little room. Otherwise the draw decides: 8 or more gives the boost, 7 or less
        // the boxes.
        const bool fewEmpty = ctx_.Merge().Units().GetEmptyPlaceNum() < 2;
        speedUp5x_ = fewEmpty || ctx_.random.Below(10) > 7;
        dropSpeedUp5x_->SetActive(speedUp5x_);
        drop4xFreeGift_->SetActive(!speedUp5x_);
        return;
    }
    // Set as soon as the promotion is shown, whether or not the player follows it; the flag lives
    // in process state, so later openings in this launch make ordinary offers.
    gms.HasShowDownLoadNewGame = true;
    const Promo& p = promos[chosen];
    newGameIconName_ = p.icon;
    newGameName_ = ctx_.loc.Get(p.nameKey);
    newGameUrl_ = StoredUrl(chosen);
    gms.HasDownLoadNewGameType = chosen;
    // The art has no pictures of other games; their icon falls back to a neutral one.
    dropNewGameIcon_->spriteName = gfx::Art::Has(newGameIconName_) ? newGameIconName_ : "icon_video";
    dropNewGameName_->SetKey(p.nameKey);  // follows a language switch
    dropSpeedUp5x_->SetActive(false);
    drop4xFreeGift_->SetActive(false);
    dropNewGame_->SetActive(true);
}

AirDropDialog::View AirDropDialog::Shown() const {
    return {dropSpeedUp5x_->ActiveSelf(), drop4xFreeGift_->ActiveSelf(), dropNewGame_->ActiveSelf(),
            dropNewGameName_->Text()};
}

// `rewarded` only tells the carrier how the offer ended. The pointer is cleared after the box is
// destroyed, so a later call finds no box to destroy.
void AirDropDialog::UseUpBox(bool rewarded) {
    if (GiftBox* box = LiveGiftBox()) box->Destroy();
    giftBox_ = nullptr;
    if (board_.flyBox && board_.flyBox->IsFlying()) board_.flyBox->DirectStopFly(rewarded);
}

void AirDropDialog::ButtonAdsAirDrop() {
    PlayVideoAd(AdType::AirDrop, "AdsAirDrop");
}

void AirDropDialog::AdsAirDropSuccess() {
    // A video that ends after the dialog was closed pays nothing, since closing has already used
    // up the box.
    if (!IsShown()) return;
    GameEvent("AdsAirDropSuccess");
    UseUpBox(true);
    MergeManager& mm = ctx_.Merge();
    // Still the value Open set for this offer, so the reward matches the group the player saw.
    if (speedUp5x_)
        mm.Boosts().StartSpeedUp5X();
    else
        mm.Drops().StartDrop4XFreeGift();
    Hide();
}

void AirDropDialog::ButtonNewGameAirDrop() {
    auto& gms = ctx_.process.Get<GameManagerStatics>();
    // A second press, also during the closing delay, does not open the link again.
    if (gms.HasDownLoadNewGame) return;
    gms.HasDownLoadNewGame = true;
    gms.IsDownLoadingNewGame = true;
    ctx_.Sdk().OpenNewGame(newGameUrl_);
    // The player may close the dialog within the 0.35 seconds; without the IsShown check the
    // closing steps would then run twice.
    DelayActoin(NEW_GAME_CLOSE_DELAY, [this] {
        if (IsShown()) HideAdsAirDropTipPanel();
    });
}

void AirDropDialog::HideAdsAirDropTipPanel() {
    Hide();
    UseUpBox(false);
    ctx_.mergeData.IS_AIR_DROP_EFFECT = false;
}

}  // namespace mr
