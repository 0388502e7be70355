#include "runner/EndPanel.h"

#include <string>

#include "data/MergeDataManager.h"
#include "data/SaturatingMath.h"
#include "game/CoinManager.h"
#include "game/GameManagerStatics.h"
#include "game/RunControl.h"
#include "game/RunState.h"
#include "game/ScreenHost.h"
#include "game/SharePicture.h"
#include "game/SoundManager.h"
#include "merge/MergeManager.h"
#include "merge/board/PlayerBalances.h"
#include "runner/PayoutCoinBurst.h"
#include "runner/RunTutorial.h"
#include "services/SDKManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Toast.h"
#include "ui/UiTween.h"

// The ways out of the run-end card: the payout (plain or doubled by a video) with its coins flying
// into the wallet, the banner row, sharing, and the reload back to the board.
namespace mr {

void EndPanel::ShowShareUI() {
    showTimers_.push_back(DelayActoin(SHARE_DELAY, [this] { shareUI->SetActive(true); }));
}

void EndPanel::ButtonShareRun() {
    // One picture at a time, and none once the card is on its way out.
    if (sharing_ || leaving_) return;
    sharing_ = true;
    host_.SharePicture(ShareStory::OfRun(ctx_, success_), [this](ShareOutcome outcome, const gfx::Canvas&) {
        sharing_ = false;
        lastShare = outcome;
        if (const std::string key = share::OutcomeToastKey(outcome); !key.empty()) shareToast->ShowKey(key);
    });
}

void EndPanel::UpdateRateBanner() {
    // Asked at most of a new player, and only where there is a store page to send them to.
    const bool rated = ctx_.prefs.GetInt(APPRAISE_KEY) != 0;
    const bool drawn = ctx_.random.Range(0, 10) <= 2;
    showRate =
        !rated && drawn && host_.GetUnlockCharacterNum() <= 2 && !ctx_.Sdk().Settings().storeUrl.empty();
    if (showRate) rateusButton->SetActive(true);
}

void EndPanel::UpdateAdsBanner() {
    showAds = ctx_.Sdk().CanPlayVideoAd() && !showRate;
}

void EndPanel::UpdateGiftBanner() {
    showGift = host_.GetTimeToNextSpin().count() <= 0;
    // The gift screen is a later addition to some builds: no screen, no button.
    if (showGift && !showRate && host_.Screens().giftPanel) giftButton->SetActive(true);
}

void EndPanel::UpdatePrizeBanner() {
    showPrize = ctx_.Coins().Coins() >= GameManagerStatics::GACHA_GOLD_COUNT;
    if (showPrize && !showRate && !showGift && host_.Screens().prizePanel) gachaButton->SetActive(true);
}

void EndPanel::BannerAnimFinish() {
    sound_.PlaySound("banner", false);
}

bool EndPanel::HoldForVideo() {
    // The double reward's video is still playing: the card waits for it, or its payout would
    // find the card gone.
    if (!ctx_.Sdk().Awaits(AdType::EndDoubleReward)) return false;
    sound_.PlaySound("buttonWrong");
    return true;
}

void EndPanel::ButtonReplay() {
    // One reload per card.
    if (leaving_ || HoldForVideo()) return;
    leaving_ = true;
    Hide();
    ctx_.Control().RestartGame();
}

void EndPanel::Pay(int times) {
    PlayerBalances& balances = ctx_.Merge().Balances();
    balances.UpdateGem(rewardGem * times);
    if (ctx_.Run().currentGameMode != GameMode::Battle) {
        const int64_t before = ctx_.mergeData.PlayerCoin();
        balances.UpdateCoin(SatMul(rewardCoin, times));  // a large bonus may sit near the top
        PlayCoinBurst(ctx_.mergeData.PlayerCoin() - before, times > 1 ? DOUBLE_BURST_COINS : BURST_COINS);
    } else if (rewardGift >= 1) {
        ctx_.mergeData.DROP_BATTLE_GIFTBOX += rewardGift * times;
    }
    sound_.PlaySound("watchAdsToCoin", false);
}

void EndPanel::PlayCoinBurst(int64_t coins, int count) {
    // Players who ask for less motion get the new figure at once, without coins flying.
    if (coins <= 0 || ctx_.ReducedMotion()) return;
    pendingCoins_ = coins;
    ShowWallet();
    bigCoinParticle->Play(
        coinIcon_->ScreenPosition(), walletIcon_->ScreenPosition(), count,
        [this, coins](int landed, int total) {
            // The figure counts up coin by coin and ends on the balance.
            pendingCoins_ = landed >= total
                                ? 0
                                : coins - static_cast<int64_t>(static_cast<double>(coins) * landed / total);
            ShowWallet();
            walletTween_->Restart();
        });
}

void EndPanel::ShowWallet() {
    // The board's balance less what is still flying in; the board's income goes on ticking.
    const int64_t shown = std::max<int64_t>(0, ctx_.mergeData.PlayerCoin() - pendingCoins_);
    walletLabel->SetText(MergeDataManager::GetPriceFormat(shown));
}

void EndPanel::ButtonGetRewardToReplay() {
    if (getReward) return;
    getReward = true;
    Pay(1);
    // A first run's collect, before the board's tutorial is done, tells how many players come back
    // from their first run to the board.
    if (!ctx_.RunTutorials().IsMergeTutorialEnd()) ctx_.Sdk().GameEvent("TutorialGameEndReplay");
    DelayActoin(PAYOUT_DELAY, [this] {
        ButtonReplay();
        ctx_.Sdk().ShowInterstitial();
    });
}

void EndPanel::ButtonAdsToReplay() {
    if (getReward || !ctx_.Sdk().CanPlayVideoAd()) return;
    getReward = true;
    ctx_.Sdk().PlayVideoAd(AdType::EndDoubleReward);
    ctx_.Sdk().GameEvent("AdsDoubleCoin");
}

void EndPanel::PlayAdsSuccess() {
    ctx_.Sdk().GameEvent("AdsDoubleCoinSuccess");
    Pay(2);
    DelayActoin(PAYOUT_DELAY, [this] { ButtonReplay(); });
}

void EndPanel::PlayAdsFailure() {
    getReward = false;
}

void EndPanel::ButtonGacha() {
    if (!host_.Screens().prizePanel || HoldForVideo()) return;
    Hide();
    host_.Screens().prizePanel->Show();
}

void EndPanel::ButtonGift() {
    if (!host_.Screens().giftPanel || HoldForVideo()) return;
    Hide();
    host_.Screens().giftPanel->Show();
}

void EndPanel::BtnRate() {
    ctx_.Sdk().GameEvent("BtnRate");
    ctx_.Sdk().RateGame();
    ctx_.prefs.SetInt(APPRAISE_KEY, 1);
    ctx_.prefs.Flush();
    rateusButton->SetActive(false);
}

}  // namespace mr
