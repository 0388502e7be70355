/*
 * Builds a hidden card once and refills its one label and one icon for each prize it shows. Open
 * turns a wheel sector into a text key and a figure, swaps the icon for that sector's and shows
 * the panel; the close button only hides it, so the same widgets serve the next spin. Nothing is
 * paid here: the coins passed in are only printed.
 */
#include "screens/WheelPrizeCard.h"

#include <string>

#include "data/MergeDataManager.h"
#include "game/GameContext.h"
#include "gfx/ArtProgression.h"
#include "merge/board/BoardDrops.h"
#include "screens/LuckyRollerPanel.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/UiBuild.h"

namespace mr {

namespace {
constexpr gfx::Color OUTLINE = gfx::Color::Hex(0x4A0E5C);

// The key of a sector's prize text and the figure that goes into it.
std::pair<std::string, std::string> PrizeWords(int sector, int64_t coins) {
    using P = LuckyRollerPanel;
    // Sectors without a case of their own, 3 among them, get the coin text, the only one that
    // reads `coins`; for the others the amount comes from the constant named in the case.
    switch (sector) {
        case 0:
            return {"LABEL_Gacha_Prize_0", std::to_string(P::PRIZE_BOOST_SECONDS)};
        case 1:
            return {"LABEL_Gacha_Prize_1", std::to_string(BoardDrops::FREE_GIFTS_GRANT)};
        case 2:
            return {"LABEL_Gacha_Prize_2", std::to_string(P::PRIZE_BOOST_SECONDS)};
        case 4:
            return {"LABEL_Gacha_Prize_4", std::to_string(P::PRIZE_GEMS)};
        default:
            return {"LABEL_Gacha_Prize_Coins", MergeDataManager::GetPriceFormat(coins)};
    }
}
}  // namespace

WheelPrizeCard::WheelPrizeCard(GameContext& ctx) : ui::Panel(ctx, "WheelPrizeCard"), ctx_(ctx) {
    depth = 95;  // over the wheel it tells about, under the board's dialogs and the settings
    dim = true;
    openTween = true;
    // The same string as the claim button's name below, so a rename has to touch both.
    escapeHandler = "ButtonCloseWheelPrize";
    ui::UiBuild b(*this);
    auto& card =
        b.AddSprite("card", "panel_frame_orange", {.at = {360, 640}, .size = {560, 600}, .anchor = {0, 0}});
    card.raycastTarget = true;
    ui::UiBuild on = b.In(card);
    on.AddKeyLabel("title", "LABEL_Gacha_Won", {.at = {0, -230}, .size = {440, 70}},
                   {.fontSize = 50, .outlineWidth = 5, .outlineColor = OUTLINE, .shadow = true});
    on.AddSprite("rays", "light_rays", {.at = {0, -40}, .size = {340, 340}}).tint = {255, 255, 255, 170};
    // This icon and the label after it are kept as members because Open rewrites them; the coin is
    // only what the sprite starts with.
    icon_ = &on.AddSprite("icon", "coin", {.at = {0, -40}, .size = {190, 190}});
    text_ = &on.AddLabel("prizeText", {.at = {0, 110}, .size = {480, 76}},
                         {.fontSize = 50,
                          .color = gfx::Color::Hex(0xFFE066),
                          .outlineWidth = 5,
                          .outlineColor = gfx::Color::Hex(0x6B3A00)});
    on.AddButton(
        "ButtonCloseWheelPrize", [this] { ButtonCloseWheelPrize(); }, {.at = {0, 215}, .size = {320, 108}},
        {.face = "anniu_play", .captionKey = "LABEL_Gift_Claim", .fontSize = 44, .clickSound = "button"});
    // Stays hidden until Open has filled in a prize.
    SetActive(false);
}

void WheelPrizeCard::Open(int sector, int64_t coins) {
    auto [key, figure] = PrizeWords(sector, coins);
    // The figure replaces "{0}" in the translated text, so each language can put the number where
    // it needs it.
    text_->SetKey(key, {{"{0}", figure}});
    icon_->spriteName = gfx::WheelSectorIcon(sector);
    Show();
}

void WheelPrizeCard::ButtonCloseWheelPrize() {
    Hide();
}

const std::string& WheelPrizeCard::Text() const {
    return text_->Text();
}

const std::string& WheelPrizeCard::Icon() const {
    return icon_->spriteName;
}

}  // namespace mr
