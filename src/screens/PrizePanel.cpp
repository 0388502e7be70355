/*
 * Sells openings of the present for coins and gives a random character in return. The constructor
 * turns the templates into a map by id and a list of ids to draw from. PrizeButton and
 * PrizeAgainButton both pay through BuyOpening, the base class waits out the opening, and its
 * timer calls RandPrize, which makes the model, unlocks the id and swaps the buttons.
 * randCharacterId carries the result on to PlayButton, which restarts the run with it.
 */
#include "screens/PrizePanel.h"

#include "engine/Random.h"
#include "game/CoinManager.h"
#include "game/GameContext.h"
#include "game/GameManagerStatics.h"
#include "game/RunControl.h"
#include "game/ScreenHost.h"
#include "screens/PrizeBox.h"
#include "screens/ProgressionEffects.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/Toast.h"
#include "ui/UiBuild.h"

namespace mr {

namespace {
constexpr gfx::Color BROWN = gfx::Color::Hex(0x8A4B00);

// A button's caption over a coin and the price.
void PriceCaption(ui::UiBuild in, const std::string& key, int price) {
    in.AddKeyLabel("caption", key, {.at = {0, -22}, .size = {260, 50}},
                   {.fontSize = 38, .outlineWidth = 4, .outlineColor = BROWN});
    in.AddSprite("coin", "coin", {.at = {-34, 24}, .size = {44, 44}});
    in.AddLabel("price", {.at = {24, 24}, .size = {100, 44}},
                {.fontSize = 36, .outlineWidth = 3, .outlineColor = BROWN})
        .SetText(std::to_string(price));
}
}  // namespace

PrizePanel::PrizePanel(GameContext& ctx, std::vector<Template<Character>> templates)
    : PresentPanel(ctx, "PrizePanel"), ctx_(ctx), characters(std::move(templates)) {
    // The characters by id, and every id but the starter's as what can be won.
    for (const auto& t : characters) {
        if (!t) continue;
        // The id is read from an instance, made for this and dropped at the end of the pass. An id
        // that comes twice keeps its last template but fills two places in randSeeds: 002, 002,
        // 003 gives 002 two places of three.
        const std::unique_ptr<Character> probe = t();
        characterTemplates[probe->id] = t;
        if (probe->id != STARTER_ID) randSeeds.push_back(probe->id);
    }
    ui::UiBuild b(*this);
    prizeEffect =
        Add<BurstEffect>(ctx_, "prizeEffect", std::vector<std::string>{"star_on", "coin", "gem"}, 30);
    ui::UiBuild::Place(*prizeEffect, {.at = {BOX_X, BOX_Y}, .size = {640, 640}, .anchor = {0, 0}});
    auto& open = b.In(*BtnPre).AddButton("PrizeButton", [this] { PrizeButton(); }, {.size = {340, 124}},
                                         {.face = "anniu_orange", .clickSound = "button"});
    PriceCaption(b.In(open), "LABEL_Prize_Open", Price());
    auto& again = b.In(*BtnBehind)
                      .AddButton("PrizeAgainButton", [this] { PrizeAgainButton(); },
                                 {.at = {-170, 0}, .size = {300, 124}},
                                 {.face = "anniu_orange", .clickSound = "button"});
    PriceCaption(b.In(again), "LABEL_Prize_Again", Price());
    b.In(*BtnBehind)
        .AddButton("PlayButton", [this] { PlayButton(); }, {.at = {170, 0}, .size = {300, 124}},
                   {.face = "play", .captionKey = "LABEL_Prize_Play", .fontSize = 44, .clickSound = "button"})
        .Caption()
        ->localPosition = {30, -4, 0};
    b.AddKeyLabel(
        "title", "LABEL_Prize_Title", {.at = {0, 200}, .size = {560, 80}, .anchor = {0.5f, 0}},
        {.fontSize = 54, .outlineWidth = 5, .outlineColor = gfx::Color::Hex(0x2A1250), .shadow = true});
    ctx_.Host().Register(&ScreenSlots::prizePanel, this);
    // Comes after prizeEffect is made, because closing runs OnClosed, which uses it without a
    // check.
    SetActive(false);
}

PrizePanel::~PrizePanel() {
    // The game manager may be gone first when the scene is torn down.
    if (ctx_.screenHost) ctx_.screenHost->Leave(&ScreenSlots::prizePanel, this);
}

int PrizePanel::Price() const {
    return GameManagerStatics::GACHA_GOLD_COUNT;
}

bool PrizePanel::CanPay() const {
    // Were the price 100, a purse of 100 would pay and be left at 0, and one of 99 would be
    // refused.
    return ctx_.Coins().Coins() >= Price();
}

void PrizePanel::ResetView(bool hideBurst) {
    PresentPanel::ResetView(hideBurst);
    // Another opening passes false, so the burst of the last prize may play out over the new box;
    // a fresh showing passes true and starts without it.
    if (hideBurst) prizeEffect->SetActive(false);
    DropCharacter();
}

void PrizePanel::OnClosed() {
    prizeEffect->SetActive(false);
    DropCharacter();
}

void PrizePanel::DropCharacter() {
    if (character) character->Destroy();
    character = nullptr;
}

void PrizePanel::BuyOpening() {
    // The purse has no floor of its own, so every opening, not only the first, is checked here.
    if (!CanPay()) {
        PlaySound("buttonWrong");
        toastTip->ShowKey("LABEL_Toast_Gold_Not");
        return;
    }
    OpenAndSchedule();
    ctx_.Coins().AddCoins(-Price());
}

void PrizePanel::PrizeButton() {
    // The box and the button below it both lead here, and a second tap must not pay again for an
    // open box.
    if (prizeBox->open) return;
    BuyOpening();
}

void PrizePanel::PrizeAgainButton() {
    // Checked before the reset although BuyOpening checks again: a refusal here leaves the
    // character just won on the screen, where ResetView would have removed it.
    if (!CanPay()) {
        PlaySound("buttonWrong");
        toastTip->ShowKey("LABEL_Toast_Gold_Not");
        return;
    }
    ResetView(false);
    if (!prizeBox->open) BuyOpening();
}

void PrizePanel::RandPrize() {
    effect->SetActive(true);
    DropCharacter();
    if (randSeeds.empty()) return;
    // Owned characters stay in the draw. The result is used as an index, so with 5 ids it has to
    // lie between 0 and 4.
    randCharacterId = randSeeds[static_cast<size_t>(ctx_.random.Below(static_cast<int>(randSeeds.size())))];
    character = Instantiate(characterTemplates[randCharacterId], *prizeBoxAncthor);
    ScreenHost& gm = ctx_.Host();
    // Asked before UnLockCharacterById below, after which every win would count as owned.
    const bool owned = gm.IsUnLockById(randCharacterId);
    if (character) {
        character->localPosition = {0, -30, 0};
        character->SpeedUp();
    }
    const std::string tip =
        std::string(owned ? "Oh! " : "new! ") + ctx_.loc.Get(character ? character->name : "");
    // Goes by id, so the win counts even when there is no model to show.
    gm.UnLockCharacterById(randCharacterId);
    if (character) {
        character->isLock = false;
        character->UpdateCharacter();
    }
    randCharacter = true;
    buttomTip->SetText(tip);
    buttomTip->SetActive(true);
    PlaySound("prize");
    prizeEffect->Play();
    BtnPre->SetActive(false);
    BtnBehind->SetActive(true);
}

void PrizePanel::PlayButton() {
    if (!randCharacter) {
        BackToRunEnd();
        return;
    }
    ScreenHost& gm = ctx_.Host();
    gm.SetCurrentCharacterIndex(randCharacterId);
    ctx_.Control().RestartGame();
}

PrizePanel::View PrizePanel::Shown() const {
    View v;
    // Fills the shared part through the base's version, which this one hides rather than
    // overrides.
    static_cast<PresentPanel::View&>(v) = PresentPanel::Shown();
    if (character) {
        View::Model m;
        static_cast<ui::WidgetView&>(m) = ui::WidgetView::Of(character);
        m.id = character->id;
        m.silhouette = character->Silhouette();
        m.rotateSpeed = character->rotateSpeed;
        v.character = std::move(m);
    }
    return v;
}

}  // namespace mr
