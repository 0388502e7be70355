/*
 * Puts the buttons, balances and indicators around the merge board and routes their taps. Attach
 * adds a backdrop and the controls under the merge panel, and the constructor builds the rows of
 * widgets. Start connects to the board and the dialogs, so after that coin, gem, label, skill
 * point and character changes refresh the matching widgets by event. OnShow re-reads the rest,
 * such as the game level and daily plays. Button handlers look up the dialogs, game manager and
 * SDK at the moment of the tap, and refuse with a sound or a toast when what they need is absent.
 */
#include "merge/MergeScreenControls.h"

#include <algorithm>
#include <charconv>

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "data/SaturatingMath.h"
#include "game/GameContext.h"
#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "gfx/Art.h"
#include "merge/FlyBox.h"
#include "merge/MergeDialogsPanel.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/MergePlane.h"
#include "merge/MergeStatics.h"
#include "merge/ParkingPlace.h"
#include "services/SDKManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "ui/Sprite.h"
#include "ui/Toast.h"
#include "ui/UiTween.h"

namespace mr {

namespace {

using gfx::Color;

// The screen behind the board: a dusk gradient with soft light spots, and a tray under the places
// that grows with them, so the board reads as one object.
class Backdrop : public ui::Widget {
  public:
    // With the full canvas size and a zero anchor and pivot, local drawing coordinates match
    // screen pixels, so Draw can use the places' ScreenPosition() values directly. The panel is
    // kept by reference and its places are read on each draw, which lets the tray follow changes
    // in the layout.
    Backdrop(GameContext& ctx, MergePanel& panel) : ui::Widget(ctx, "mergeBackdrop"), panel_(panel) {
        size = {gfx::Canvas::kWidth, gfx::Canvas::kHeight};
        anchor = pivot = {0, 0};
    }
    void Draw(gfx::Canvas& c) override {
        c.LinearGradient(0, 0, 0, size.y, Color::Hex(0x3B2F7A), Color::Hex(0x1B2350));
        c.FillRect(0, 0, size.x, size.y);
        c.RadialGradient(120, 300, 10, 360, Color::Hex(0x6D5BD0, 90), Color::Hex(0x6D5BD0, 0));
        c.FillRect(0, 0, size.x, size.y);
        c.RadialGradient(640, 900, 10, 380, Color::Hex(0x2EC4B6, 60), Color::Hex(0x2EC4B6, 0));
        c.FillRect(0, 0, size.x, size.y);
        // Top bar and bottom dock.
        c.LinearGradient(0, 0, 0, 112, Color::Hex(0x000000, 90), Color::Hex(0x000000, 0));
        c.FillRect(0, 0, size.x, 112);
        c.LinearGradient(0, 900, 0, size.y, Color::Hex(0x000000, 0), Color::Hex(0x000000, 110));
        c.FillRect(0, 900, size.x, size.y - 900);
        // The tray: the places' bounding box with a margin.
        if (panel_.places.empty()) return;
        // The box starts inside out, so the first place replaces all four extremes. The early
        // return above matters here: with no places these values would reach the drawing calls.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (ParkingPlace* p : panel_.places) {
            const ui::Vec2 at = p->ScreenPosition();
            x0 = std::min(x0, at.x);
            x1 = std::max(x1, at.x);
            y0 = std::min(y0, at.y);
            y1 = std::max(y1, at.y);
        }
        // Half a place is part of the margin because the collected positions are treated as
        // centres; the other 14 pixels are the visible rim.
        const float m = ParkingPlace::SIZE / 2 + 14;
        // The tray is kept 4 pixels inside the canvas sideways, so on a 720 wide canvas its right
        // edge stops at 716 however wide the board gets. The vertical edges are not clamped.
        x0 = std::max(4.0f, x0 - m);
        x1 = std::min(size.x - 4, x1 + m);
        y0 -= m;
        y1 += m;
        c.Shadow(24, 0, 10, Color{0, 0, 0, 110});
        c.FillRoundRect(x0, y0, x1 - x0, y1 - y0, 36, Color::Hex(0x2A2F66, 235));
        // The shadow stays set on the canvas until it is cleared, so without this the outline
        // below would cast one as well.
        c.NoShadow();
        // A 4 pixel line is centred on its path, so an inset of 2 puts its outer edge on the
        // tray's edge. The radius shrinks by the same 2, from 36 to 34, to keep the corners
        // parallel.
        c.StrokeRoundRect(x0 + 2, y0 + 2, x1 - x0 - 4, y1 - y0 - 4, 34, Color::Hex(0x8C7CF0, 140), 4);
    }

  private:
    MergePanel& panel_;
};

// A dark rounded capsule that counters and bars sit on.
class Pill : public ui::Widget {
  public:
    Pill(GameContext& ctx, std::string name, float w, float h) : ui::Widget(ctx, std::move(name)) {
        size = {w, h};
    }
    void Draw(gfx::Canvas& c) override {
        // Half the height as radius makes the ends full semicircles: a pill 64 high gets a radius
        // of 32.
        const float r = size.y / 2;
        c.FillRoundRect(0, 2, size.x, size.y, r, Color{0, 0, 0, 70});
        c.FillRoundRect(0, 0, size.x, size.y, r, Color::Hex(0x151233, 215));
        // The inset of 1.5 is half the line width, which keeps the border inside the pill.
        c.StrokeRoundRect(1.5f, 1.5f, size.x - 3, size.y - 3, r - 1.5f, Color::Hex(0xFFFFFF, 50), 3);
    }
};

// The small round lock on a button whose screen is not in the game yet.
class LockBadge : public ui::Widget {
  public:
    explicit LockBadge(GameContext& ctx) : ui::Widget(ctx, "lockBadge") { size = {40, 40}; }
    void Draw(gfx::Canvas& c) override {
        c.FillCircle(20, 20, 20, Color::Hex(0x2B1B3F));
        c.FillCircle(20, 20, 16, Color::Hex(0x7E7A99));
        gfx::Art::Draw(c, "icon_lock", 8, 7, 24, 24, 1, {}, &scene_.log);
    }
};

// The "x2" badge that glows next to the income while a boost runs.
class BoostBadge : public ui::Widget {
  public:
    explicit BoostBadge(GameContext& ctx) : ui::Widget(ctx, "speedUpCoinEffect") { size = {64, 34}; }
    void Draw(gfx::Canvas& c) override {
        // The glow comes from a shadow with no offset. It is cleared before the text so that the
        // letters stay sharp.
        c.Shadow(10, 0, 0, Color::Hex(0xFFD54F, 200));
        c.FillRoundRect(0, 0, size.x, size.y, size.y / 2, Color::Hex(0xFF8F00));
        c.NoShadow();
        c.FillColor(Color::Hex(0xFFFFFF));
        c.Text("BOOST", size.x / 2, size.y / 2, 17, gfx::TextAlign::Center, true, size.x - 6);
    }
};

// Creates the label in the parent's scene with the dark outline shared by the labels on this
// screen. The position is relative to the parent, and callers change alignment, colour, anchor or
// depth afterwards through the returned pointer.
ui::Label* AddLabel(ui::Widget& parent, const std::string& name, float x, float y, float w, float h,
                    float fontSize) {
    auto* l = parent.Add<ui::Label>(parent.Scene(), name);
    l->size = {w, h};
    l->localPosition = {x, y, 0};
    l->fontSize = fontSize;
    l->outlineWidth = 3;
    l->outlineColor = {20, 12, 40, 200};
    return l;
}

ui::Sprite* AddSprite(ui::Widget& parent, const std::string& name, const std::string& sprite, float x,
                      float y, float w, float h) {
    auto* s = parent.Add<ui::Sprite>(parent.Scene(), name, sprite);
    s->size = {w, h};
    s->localPosition = {x, y, 0};
    return s;
}

// Fills in the pulse settings and leaves starting and stopping to SetRunning. At the peak a
// navigation button 104 wide grows to about 116. The tween refers to its target, so the target has
// to be alive whenever the tween is used.
std::unique_ptr<ui::UiTween> AttentionTween(ui::Widget& target) {
    auto t = std::make_unique<ui::UiTween>(target, ui::UiTween::Property::Scale);
    t->from = {1, 1, 1};
    t->to = {1.12f, 1.12f, 1};
    t->duration = 0.45f;
    t->ease = Ease::InOutSine;
    t->loop = TweenLoop::PingPong;
    t->clock = ClockKind::Game;
    return t;
}

void SetRunning(ui::UiTween& t, bool run) {
    // The refresh methods call this repeatedly with the same answer. Without this check each
    // refresh would restart a pulse already under way and make it jump.
    if (run == t.Playing()) return;
    if (run) {
        t.Restart();
    } else {
        t.Stop();
        // A pulse can be stopped halfway, so the scale is put back by hand; otherwise the button
        // could stay enlarged.
        t.Target().localScale = Vec3::One();
    }
}

std::string Count(int n, int max) {
    return std::to_string(n) + "/" + std::to_string(max);
}

}  // namespace

MergeScreenControls::MergeScreenControls(GameContext& ctx, MergePanel& panel)
    : ui::Widget(ctx, "MergeScreenControls"), ctx_(ctx), panel_(panel) {
    size = {gfx::Canvas::kWidth, gfx::Canvas::kHeight};
    anchor = pivot = {0, 0};
    depth = kDepth;
    // The rows are built here with default contents. Nothing is connected to the board or the
    // dialogs yet; that waits for Start.
    BuildTopBar();
    BuildNavRow();
    BuildBuyRow();
    BuildModeRow();
    toastTip = Add<ui::Toast>(ctx, "toastTip");
    toastTip->anchor = {0, 0};
    toastTip->localPosition = {360, 900, 0};
    // A depth far above that of the buttons and their badges keeps the message readable over them.
    toastTip->depth = 200;
}

// Defined here and not in the header because the tweens are held by unique_ptr and the header only
// forward declares UiTween. Destroying them needs the complete type.
MergeScreenControls::~MergeScreenControls() = default;

MergeScreenControls* MergeScreenControls::Attach(GameContext& ctx, MergePanel& panel) {
    // The backdrop is a sibling of the controls at depth -10, while the controls sit at kDepth.
    // The board's places are therefore drawn between the two. The fly box is raised once, here, so
    // it has to exist on the panel before Attach runs for that to take effect.
    auto* backdrop = panel.Add<Backdrop>(ctx, panel);
    backdrop->depth = -10;
    auto* controls = panel.Add<MergeScreenControls>(ctx, panel);
    panel.controls = controls;
    // The air drop flies over the navigation row; it stays pressable above the buttons.
    if (panel.flyBox) panel.flyBox->depth = kDepth + 4;
    return controls;
}

// ---------------------------------------------------------------------------------------------
// Building

void MergeScreenControls::BuildTopBar() {
    levelpanel = Add<Pill>(ctx_, "levelpanel", 292, 64);
    levelpanel->anchor = {0, 0};
    levelpanel->localPosition = {160, kTopBarY, 0};
    auto* star = AddSprite(*levelpanel, "levelStar", "star_on", -118, -2, 68, 68);
    star->depth = 1;
    playerLevel = AddLabel(*levelpanel, "playerLevel", 24, -13, 220, 30, 26);
    playerLevel->align = gfx::TextAlign::Left;
    expBar = levelpanel->Add<ui::ProgressBar>(ctx_, "expBar");
    expBar->size = {216, 18};
    expBar->localPosition = {22, 15, 0};
    expBar->fillColor = Color::Hex(0x7CE05A);

    coinPanel = Add<ui::Widget>(ctx_, "coinPanel");
    // A zero-size group at the top left corner: children anchored at {0, 0} can then be placed in
    // plain screen pixels, like direct children of the controls.
    coinPanel->size = {0, 0};
    coinPanel->anchor = {0, 0};
    auto* coinPill = coinPanel->Add<Pill>(ctx_, "coinPill", 196, 60);
    coinPill->anchor = {0, 0};
    // The top bar leaves narrow gaps, so widths and centres depend on each other. The level pill
    // spans 14 to 306, the coin pill 376 to 572 and the gem pill 580 to 708, which is 8 pixels
    // between the last two.
    coinPill->localPosition = {474, kTopBarY, 0};
    AddSprite(*coinPill, "coinIcon", "coin", -92, 0, 64, 64);
    coinLabel = AddLabel(*coinPill, "coinLabel", 14, 0, 140, 44, 32);
    incomeLabel = AddLabel(*coinPanel, "incomeLabel", 0, 0, 170, 26, 22);
    incomeLabel->anchor = {0, 0};
    incomeLabel->localPosition = {484, kTopBarY + 44, 0};
    incomeLabel->color = Color::Hex(0xFFE082);
    speedUpCoinEffect = coinPanel->Add<BoostBadge>(ctx_);
    speedUpCoinEffect->anchor = {0, 0};
    speedUpCoinEffect->localPosition = {398, kTopBarY + 44, 0};
    // Hidden until SyncLabels copies the board's own flag for it.
    speedUpCoinEffect->SetActive(false);

    auto* gemPill = coinPanel->Add<Pill>(ctx_, "gemPill", 128, 60);
    gemPill->anchor = {0, 0};
    gemPill->localPosition = {644, kTopBarY, 0};
    AddSprite(*gemPill, "gemIcon", "gem", -58, 0, 58, 58);
    gemLabel = AddLabel(*gemPill, "gemLabel", 14, 0, 84, 44, 32);
}

ui::Button* MergeScreenControls::AddNavButton(const std::string& handler, const std::string& icon,
                                              const std::string& captionKey, float x,
                                              void (MergeScreenControls::*onClick)()) {
    auto* b = Add<ui::Button>(ctx_, handler, "btn_purple");
    b->size = {kNavButtonSize, kNavButtonSize};
    b->anchor = {0, 0};
    b->localPosition = {x, kNavRowY, 0};
    // An empty icon name lets the caller put its own sprite on the button. The character and auto
    // merge buttons do this because their pictures change at run time and need a pointer kept.
    if (!icon.empty()) AddSprite(*b, "icon", icon, 0, -12, 64, 64);
    // The name "caption" is used for lookup: Update finds this child by name on the two boost
    // buttons to swap it with the remaining time. Renaming it would leave both texts on top of
    // each other.
    auto* caption = AddLabel(*b, "caption", 0, 34, kNavButtonSize - 8, 28, 21);
    caption->SetKey(captionKey);
    caption->depth = 2;
    // The member function pointer is captured by value together with this, so one helper can serve
    // handlers of the same signature.
    b->onClicked = [this, onClick] { (this->*onClick)(); };
    return b;
}

void MergeScreenControls::BuildNavRow() {
    // Adds a badge near the top right corner, at offset (38, -40) from the button's centre. It
    // starts hidden, and UpdateNavLocks decides when it shows.
    auto lockOn = [this](ui::Button* b) {
        auto* lock = b->Add<LockBadge>(ctx_);
        lock->localPosition = {kNavButtonSize / 2 - 14, -kNavButtonSize / 2 + 12, 0};
        lock->depth = 3;
        lock->SetActive(false);
        return lock;
    };
    // The six centres run from 60 to 660 in steps of 120. With buttons 104 wide that leaves 16
    // pixels between neighbours and 8 at the screen edges, so a wider button or a seventh one does
    // not fit without a new layout.
    characterButton = AddNavButton("ButtonCharacter", "", "LABEL_Button_Character", 60,
                                   &MergeScreenControls::ButtonCharacter);
    CurrentPlaneMesh = AddSprite(*characterButton, "CurrentPlaneMesh", "char_001", 0, -12, 70, 70);
    characterLock_ = lockOn(characterButton);
    skillButton = AddNavButton("ButtonSkill", "icon_skill", "LABEL_Button_Skill", 180,
                               &MergeScreenControls::ButtonSkill);
    skillLock_ = lockOn(skillButton);
    gachaButton = AddNavButton("ButtonGacha", "icon_wheel", "LABEL_Button_Gacha", 300,
                               &MergeScreenControls::ButtonGacha);
    gachaLock_ = lockOn(gachaButton);
    // The dot mirrors the lock to the top left corner, so the two do not overlap when both are
    // showing.
    dotSprite = AddSprite(*gachaButton, "dotSprite", "dot", -kNavButtonSize / 2 + 14,
                          -kNavButtonSize / 2 + 12, 28, 28);
    dotSprite->depth = 3;
    speedUpButton = AddNavButton("ButtonSpeed2X", "icon_speedup", "LABEL_Button_SpeedUp", 420,
                                 &MergeScreenControls::ButtonSpeed2X);
    speedUpButton->face = "btn_yellow";
    // Sits exactly where the caption is. It starts hidden, and Update hides the caption while this
    // label is active.
    speedUpButtonTimeLabel = AddLabel(*speedUpButton, "speedUpButtonTimeLabel", 0, 34, 96, 28, 22);
    speedUpButtonTimeLabel->depth = 3;
    speedUpButtonTimeLabel->SetActive(false);
    aotoMergeButton = AddNavButton("ButtonAutoMerge", "", "LABEL_Button_AutoMerge", 540,
                                   &MergeScreenControls::ButtonAutoMerge);
    aotoMergeButton->face = "btn_yellow";
    aotoMergeSprite = AddSprite(*aotoMergeButton, "aotoMergeSprite", "hecheng_en", 0, -12, 76, 60);
    aotoMergeButtonTimeLabel = AddLabel(*aotoMergeButton, "aotoMergeButtonTimeLabel", 0, 34, 96, 28, 22);
    aotoMergeButtonTimeLabel->depth = 3;
    aotoMergeButtonTimeLabel->SetActive(false);
    rankButton = AddNavButton("ButtonLeaderboard", "icon_leaderboard", "LABEL_Button_Rank", 660,
                              &MergeScreenControls::ButtonLeaderboard);
    rankLock_ = lockOn(rankButton);
    // Created last because each tween needs its button to exist. Scaling the button carries its
    // icon, caption and badges along.
    skillIconTweener = AttentionTween(*skillButton);
    buttonLuckyTweener = AttentionTween(*gachaButton);
}

void MergeScreenControls::BuildBuyRow() {
    // The button has no face of its own. Two full-size sprites, green and grey, serve as its
    // background, and UpdatePrice keeps one of them active. The icon, caption and price get higher
    // depths so that they stay above either look.
    buyButton = Add<ui::Button>(ctx_, "BuyPlaneClick", "");
    buyButton->size = {304, 132};
    buyButton->anchor = {0, 0};
    buyButton->localPosition = {360, kBuyRowY, 0};
    buyButton->onClicked = [this] { BuyPlaneClick(); };
    buyPlaneUnlock = AddSprite(*buyButton, "buyPlaneUnlock", "btn_green", 0, 0, 304, 132);
    buyPlaneLock = AddSprite(*buyButton, "buyPlaneLock", "btn_grey", 0, 0, 304, 132);
    buyPlaneLock->SetActive(false);
    auto* iconBack = AddSprite(*buyButton, "buyPlaneIconBack", "plate", -86, -4, 104, 104);
    iconBack->depth = 1;
    buyPlaneIcon = AddSprite(*buyButton, "buyPlaneIcon", "char_001", -86, -6, 92, 92);
    buyPlaneIcon->depth = 2;
    auto* caption = AddLabel(*buyButton, "buyCaption", 52, -24, 150, 34, 28);
    caption->SetKey("LABEL_Buy");
    caption->depth = 2;
    auto* coin = AddSprite(*buyButton, "buyCoin", "coin", -8, 20, 40, 40);
    coin->depth = 2;
    // Left-aligned after the coin, so long figures ("143.00k") grow away from it.
    buyPlanePrice = AddLabel(*buyButton, "buyPlanePrice", 78, 20, 116, 40, 32);
    buyPlanePrice->align = gfx::TextAlign::Left;
    buyPlanePrice->depth = 2;

    shopButton = Add<ui::Button>(ctx_, "ButtonShowShopPanel", "btn_blue");
    shopButton->size = {124, 124};
    shopButton->anchor = {0, 0};
    shopButton->localPosition = {626, kBuyRowY, 0};
    AddSprite(*shopButton, "icon", "icon_catalogue", 0, -12, 76, 76);
    auto* shopCaption = AddLabel(*shopButton, "caption", 0, 40, 116, 28, 22);
    shopCaption->SetKey("LABEL_Button_Shop");
    shopCaption->depth = 2;
    shopButton->onClicked = [this] { ButtonShowShopPanel(); };
}

ui::Button* MergeScreenControls::AddModeButton(const std::string& handler, const std::string& face, float x,
                                               void (MergeScreenControls::*onClick)()) {
    auto* b = Add<ui::Button>(ctx_, handler, face);
    b->size = {216, 136};
    b->anchor = {0, 0};
    b->localPosition = {x, kModeRowY, 0};
    b->onClicked = [this, onClick] { (this->*onClick)(); };
    return b;
}

void MergeScreenControls::BuildModeRow() {
    // Centres at 124, 360 and 596 with buttons 216 wide leave 20 pixels between them and 16 at
    // each side of the screen.
    levelButton =
        AddModeButton("ButtonPlayGameLevel", "btn_green", 124, &MergeScreenControls::ButtonPlayGameLevel);
    auto* play = AddLabel(*levelButton, "levelCaption", 0, -24, 196, 40, 34);
    play->SetKey("LABEL_Play");
    buttonLevel = AddLabel(*levelButton, "buttonLevel", 0, 22, 196, 36, 28);
    buttonLevel->color = Color::Hex(0xFFF59D);

    // The two limited modes: an unlocked look (caption, ticket, plays left) and a locked look.
    auto limited = [](ui::Button* b, const std::string& face, const std::string& captionKey,
                      const std::string& ticket, ui::Widget*& unlockLook, ui::Label*& playNum,
                      ui::Widget*& lockLook, ui::Label*& lockLabel) {
        // Each look is a sprite as large as the button with its texts as children, so switching
        // one parent on or off switches the whole look. The size is read from the button, which
        // AddModeButton has already set. The reference parameters store the created widgets in the
        // members that the refresh methods use.
        unlockLook = AddSprite(*b, "UnLock", face, 0, 0, b->size.x, b->size.y);
        auto* caption = AddLabel(*unlockLook, "caption", 0, -24, 196, 40, 34);
        caption->SetKey(captionKey);
        AddSprite(*unlockLook, "ticket", ticket, -34, 24, 52, 40);
        playNum = AddLabel(*unlockLook, "PlayNum", 28, 24, 90, 36, 30);
        lockLook = AddSprite(*b, "Lock", "btn_grey", 0, 0, b->size.x, b->size.y);
        auto* lockCaption = AddLabel(*lockLook, "caption", 12, -24, 150, 40, 32);
        lockCaption->SetKey(captionKey);
        lockCaption->color = Color::Hex(0xE0E0E0);
        AddSprite(*lockLook, "lockIcon", "icon_lock", -76, -24, 40, 40);
        lockLabel = AddLabel(*lockLook, "LockLabel", 0, 24, 196, 32, 24);
        // The unlocked look is the starting state; UpdateModeButtons sets the real one from the
        // game level.
        lockLook->SetActive(false);
    };
    endlessButton = AddModeButton("ButtonPlayEndless", "", 360, &MergeScreenControls::ButtonPlayEndless);
    limited(endlessButton, "btn_blue", "LABEL_Endless", "juan", buttonEndlessUnLock, buttonEndlessPlayNum,
            buttonEndlessLock, endlessLockLabel);
    battleButton = AddModeButton("ButtonPlayBattle", "", 596, &MergeScreenControls::ButtonPlayBattle);
    limited(battleButton, "btn_red", "LABEL_Battle", "juan_battle", buttonBattleUnLock, buttonBattlePlayNum,
            buttonBattleLock, battleLockLabel);
}

// ---------------------------------------------------------------------------------------------
// Life

void MergeScreenControls::Start() {
    // There may be no board yet at this point. In that case boardEvents_ stays null and Update
    // tries again.
    SubscribeBoard();
    if (MergeDialogsPanel* d = Dialogs()) {
        dialogEvents_ = d;
        // The dialogs write the remaining boost times into labels that belong to this screen. The
        // labels are lent before the two update calls so that those calls already have them to
        // work with. OnDestroy takes them back.
        d->speedUpButtonTimeLabel = speedUpButtonTimeLabel;
        d->aotoMergeButtonTimeLabel = aotoMergeButtonTimeLabel;
        d->UpdateSpeedUpTime();
        d->UpdateAotoMergeTime();
        dialogConnections_[0] = d->onCurrentPlaneChanged.Connect([this] { UpdateCurrentPlane(); });
        dialogConnections_[1] = d->onSkillPointChanged.Connect([this] { UpdateIndicators(); });
    }
    SyncLabels();
    // Called separately because SyncLabels returns early without a board, while the price comes
    // from the merge data and can be shown without one.
    UpdatePrice();
}

void MergeScreenControls::OnDestroy() {
    UnsubscribeBoard();
    // The dialogs may have been destroyed first, which would leave dialogEvents_ dangling.
    // Comparing it with the panel's current pointer does not dereference it, and the labels are
    // touched only when both agree.
    if (dialogEvents_ && panel_.dialogs == dialogEvents_) {
        // A label is cleared only if it is still ours, so one lent by somebody else in the
        // meantime survives.
        if (dialogEvents_->speedUpButtonTimeLabel == speedUpButtonTimeLabel)
            dialogEvents_->speedUpButtonTimeLabel = nullptr;
        if (dialogEvents_->aotoMergeButtonTimeLabel == aotoMergeButtonTimeLabel)
            dialogEvents_->aotoMergeButtonTimeLabel = nullptr;
    }
    // The handlers capture this, so a connection left open would call into a destroyed object.
    for (auto& c : dialogConnections_) c.Disconnect();
    dialogEvents_ = nullptr;
    // The same ownership test: controls attached later to this panel keep their place.
    if (panel_.controls == this) panel_.controls = nullptr;
}

void MergeScreenControls::SubscribeBoard() {
    MergeManager* mm = Board();
    // Makes repeated calls harmless: the same board is not connected twice, and a different board
    // first drops the old connections.
    if (!mm || mm == boardEvents_) return;
    UnsubscribeBoard();
    boardEvents_ = mm;
    boardConnections_[0] = mm->Labels().onLabelsChanged.Connect([this] { SyncLabels(); });
    // The new amount passed by the event is ignored, because UpdatePrice reads the balance from
    // the merge data itself.
    boardConnections_[1] = mm->Balances().onCoinChanged.Connect([this](int64_t) { UpdatePlanePrice(); });
    // Gems also decide the lucky roller's dot and pulse, so this handler refreshes the indicators
    // as well as the buy button.
    boardConnections_[2] = mm->Balances().onGemChanged.Connect([this](int) {
        UpdatePlanePrice();
        UpdateIndicators();
    });
}

void MergeScreenControls::UnsubscribeBoard() {
    // Also runs before the first subscription, when the connections are still default-constructed.
    for (auto& c : boardConnections_) c.Disconnect();
    boardEvents_ = nullptr;
}

// The boost labels are switched on and off outside this class, so their state is polled each frame
// instead of arriving as an event.
void MergeScreenControls::Update(float /*dt*/) {
    // A running boost's remaining time takes the place of the button's caption.
    for (auto [button, time] : {std::pair{speedUpButton, speedUpButtonTimeLabel},
                                std::pair{aotoMergeButton, aotoMergeButtonTimeLabel}})
        if (Node* caption = button->Find("caption")) caption->SetActive(!time->ActiveSelf());
    // A scene whose merge manager arrived after the controls still gets its labels.
    if (!boardEvents_) {
        SubscribeBoard();
        // Label changes made before the connection produced no call here, so the current texts are
        // fetched once by hand.
        if (boardEvents_) SyncLabels();
    }
}

// ---------------------------------------------------------------------------------------------
// Refreshing

void MergeScreenControls::OnShow() {
    // The game level, the daily plays and the registered screens have no event connected here.
    // Returning to the merge screen is the moment when their changes become visible, so they are
    // re-read here.
    UpdatePrice();
    UpdateCurrentPlane();
    const LevelDataManager& ld = ctx_.levelData;
    const int gameLevel = ld.GameLevel();
    buttonLevel->SetKey("LABEL_PLAY_Grade", {{"XXX", std::to_string(gameLevel)}});
    buttonEndlessPlayNum->SetText(Count(ld.TodayEndlessPlayNum(), LevelDataManager::ENDLESS_MAX_PLAY_NUM));
    buttonBattlePlayNum->SetText(Count(ld.TodayBattlePlayNum(), LevelDataManager::BATTLE_MAX_PLAY_NUM));
    endlessLockLabel->SetKey("LABEL_Endless_Mode_Lock",
                             {{"XXX", std::to_string(LevelDataManager::ENDLESS_UNLOCK_LEVEL_NUM)}});
    battleLockLabel->SetKey("LABEL_Endless_Mode_Lock",
                            {{"XXX", std::to_string(LevelDataManager::BATTLE_UNLOCK_LEVEL_NUM)}});
    UpdateIndicators();
    UpdateModeButtons();
    UpdateNavLocks();
    SyncLabels();
}

void MergeScreenControls::UpdateIndicators() {
    const int gems = ctx_.mergeData.PlayerGem();
    // The threshold is inclusive: 29 gems show nothing, 30 show the dot and, if motion is allowed,
    // start the pulse.
    const bool spin = gems >= kGachaSpinGems;
    // Players who ask their system for less motion still get the dot, without the pulsing.
    const bool motion = !ctx_.platform.reducedMotion;
    dotSprite->SetActive(spin);
    SetRunning(*buttonLuckyTweener, spin && motion);
    // The picture contains text and depends on the language, so it is chosen again on each refresh
    // and not fixed when the button is built.
    aotoMergeSprite->spriteName = ctx_.loc.IsChinese() ? "hecheng_cn" : "hecheng_en";
    SetRunning(*skillIconTweener, motion && ctx_.levelData.SkillPoint() > 0);
}

bool MergeScreenControls::EndlessUnlocked() const {
    // The comparison is strict: if the constant were 10, level 10 would still be locked and level
    // 11 would be the first to open the mode. StartMode uses the same test, so the look and the
    // tap agree.
    return ctx_.levelData.GameLevel() > LevelDataManager::ENDLESS_UNLOCK_LEVEL_NUM;
}

bool MergeScreenControls::BattleUnlocked() const {
    return ctx_.levelData.GameLevel() > LevelDataManager::BATTLE_UNLOCK_LEVEL_NUM;
}

void MergeScreenControls::UpdateModeButtons() {
    const bool endless = EndlessUnlocked(), battle = BattleUnlocked();
    // Both looks get opposite values from one flag, so exactly one of them shows.
    buttonEndlessUnLock->SetActive(endless);
    buttonEndlessLock->SetActive(!endless);
    buttonBattleUnLock->SetActive(battle);
    buttonBattleLock->SetActive(!battle);
}

void MergeScreenControls::UpdateNavLocks() {
    GameManager* gm = ctx_.gameManager;
    // These conditions match the checks in the button handlers. Change them together, or a button
    // could look open and still refuse the tap.
    characterLock_->SetActive(!gm || !gm->characterPanel);
    skillLock_->SetActive(!gm || !gm->skillPanel);
    gachaLock_->SetActive(!gm || !gm->luckyRollerPanel);
    SDKManager* sdk = Sdk();
    rankLock_->SetActive(!sdk || !sdk->leaderboard);
}

void MergeScreenControls::SetPlayNumLabels(const std::string& endless, const std::string& battle) {
    // Takes finished texts and shows them as they are. The next OnShow replaces them with counts
    // read from the level data.
    buttonEndlessPlayNum->SetText(endless);
    buttonBattlePlayNum->SetText(battle);
}

void MergeScreenControls::SyncLabels() {
    MergeManager* mm = Board();
    if (!mm) return;
    coinLabel->SetText(mm->Labels().coinLabel);
    gemLabel->SetText(mm->Labels().gemLabel);
    // An empty income stays empty; adding the sign regardless would leave a lone "+" on the
    // screen.
    incomeLabel->SetText(mm->Labels().incomeLabel.empty() ? "" : "+" + mm->Labels().incomeLabel);
    playerLevel->SetText(mm->Labels().playerLevelLabel);
    levelpanel->SetActive(mm->Labels().levelpanelVisible);
    speedUpCoinEffect->SetActive(mm->Labels().speedUpCoinEffectVisible);
    const MergeDataManager& d = ctx_.mergeData;
    // The bar is computed from the stored experience and level, not from the label texts, but it
    // is refreshed together with them.
    expBar->SetValue(LevelProgress(d.PlayerEXP(), d.PlayerLevel()));
}

float MergeScreenControls::LevelProgress(int64_t exp, int playerLevel) {
    const auto& table = MergeDataManager::BASE_LEVEL_EXP;
    // These two checks keep the table index below in range: level 0 would read entry -1, and a
    // level beyond the table has no entry, so it counts as full.
    if (playerLevel < 1) return 0;
    if (playerLevel > static_cast<int>(table.size())) return 1;
    int64_t before = 0;
    // Experience is a running total, so the cost of the levels already passed is summed first and
    // subtracted below. With table entries 10 and 20, level 2 and 15 experience, before is 10,
    // span is 20 and the result is (15 - 10) / 20 = 0.25. Level 1 sums nothing. SatAdd stops at
    // the limit of the type instead of overflowing.
    for (int i = 0; i + 1 < playerLevel; ++i) before = SatAdd(before, table[static_cast<size_t>(i)]);
    const int64_t span = table[static_cast<size_t>(playerLevel - 1)];
    const double part = static_cast<double>(exp - before) / static_cast<double>(span);
    // A total below the level's start gives a negative part and one past its end gives more than
    // 1; both are cut to the bar's range.
    return static_cast<float>(std::clamp(part, 0.0, 1.0));
}

void MergeScreenControls::UpdatePrice() {
    const MergeDataManager& d = ctx_.mergeData;
    // Levels count from 1 while the price functions are called with level - 1, so level 1 uses
    // price index 0.
    const int level = d.GetTheCurrentBuyPlaneLevel();
    buyPlaneIcon->spriteName = gfx::Art::CharacterSprite(level);
    buyPlanePrice->SetText(d.GetPriceCoinFormat(level - 1));
    // Owning exactly the price is enough. BuyPlaneClick makes the same comparison, so the green
    // look and a successful tap go together.
    const bool poor = d.PlayerCoin() < d.GetPriceCoin(level - 1);
    buyPlaneLock->SetActive(poor);
    buyPlaneUnlock->SetActive(!poor);
}

void MergeScreenControls::UpdatePlanePrice() {
    UpdatePrice();
}

void MergeScreenControls::UpdateCurrentPlane() {
    GameManager* gm = ctx_.gameManager;
    if (!gm) return;
    // The stored id is three digits; anything else shows the first character rather than nothing.
    const std::string id = gm->CurrentCharacterIndex();
    int number = 0;
    // Leading zeros are fine: "007" gives 7. Empty text fails with an error, "12a" stops before
    // the end, and "000" is below 1, so all three fall back to 1. The range check also keeps the
    // number within the existing characters.
    const auto [end, err] = std::from_chars(id.data(), id.data() + id.size(), number);
    if (err != std::errc{} || end != id.data() + id.size() || number < 1 ||
        number > MergePlane::PLANE_TEMPLATE_COUNT)
        number = 1;
    CurrentPlaneMesh->spriteName = gfx::Art::CharacterSprite(number);
}

// ---------------------------------------------------------------------------------------------
// Buying

void MergeScreenControls::BuyPlaneClick() {
    MergeDataManager& d = ctx_.mergeData;
    MergeDialogsPanel* dialogs = Dialogs();
    if (!dialogs) {
        // Without the purchase path there is nothing to buy through.
        PlaySound("buttonWrong");
        return;
    }
    const int level = d.GetTheCurrentBuyPlaneLevel();
    // Checked again at the tap, since the grey look does not disable the button.
    if (d.PlayerCoin() < d.GetPriceCoin(level - 1)) {
        ShowToast("LABEL_Toast_Gold_Not");
        return;
    }
    // A reference, so the increment further down writes straight to the counter in the shared
    // statics, and the count does not depend on this widget's lifetime.
    int& purchases = ctx_.process.Get<MergeStatics>().showAdsUpgradeCharInt;
    const int u = d.UnlockPlaneLevel();
    SDKManager* sdk = Sdk();
    // The offer needs all conditions at once: a playable ad, a game level above the limit, a count
    // that is a multiple of 5, enough units unlocked, and a level for sale at most 6 below the
    // highest unlocked one. With 12 unlocked, that means level 6 or higher.
    const bool offer = sdk && sdk->CanPlayVideoAd() &&
                       ctx_.levelData.GameLevel() > LevelDataManager::VIDEO_ADS_UNLOCK_LEVEL_NUM &&
                       purchases % 5 == 0 && u >= MergeDataManager::GEM_PLANE_NEED + 2 && level >= u - 6;
    if (offer) {
        // This branch opens the panel and spawns nothing itself.
        dialogs->ShowAdsUpgradePanel(level);
    } else {
        dialogs->CheckAndSpawnNewPlane(level, false, false);
        UpdatePrice();
    }
    // Runs after either branch. Once an offer at count 5 has moved the counter to 6, the next tap
    // buys normally. With no empty place the counter stays where it is.
    if (MergeManager* mm = Board(); mm && mm->Units().GetEmptyPlaceNum() >= 1) ++purchases;
    if (MergeManager* mm = Board();
        mm && mm->Context().tutorial && !mm->Context().tutorial->IsMergeTutorialEnd()) {
        // Hiding the hand before showing it makes the hint start afresh on the board as it is
        // after the tap.
        mm->Context().tutorial->HideMergeTutorialHand();
        mm->Context().tutorial->ShowMergeTutorialHand(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Modes

void MergeScreenControls::ButtonPlayGameLevel() {
    GameManager* gm = ctx_.gameManager;
    if (!gm) {
        PlaySound("buttonWrong");
        return;
    }
    // Unlike the two limited modes, this takes no play and has no unlock check; a game manager is
    // all it needs.
    panel_.Hide();
    GameEvent("Button_Level_" + std::to_string(ctx_.levelData.GameLevel()));
    // Set before StartGame, so that the run begins with the right mode in place.
    gm->currentGameMode = GameMode::Level;
    gm->StartGame();
    if (MergeManager* mm = Board(); mm && mm->Context().tutorial)
        mm->Context().tutorial->HideMergeTutorialHand();
}

void MergeScreenControls::ButtonPlayEndless() {
    StartMode(GameMode::Endless);
}

void MergeScreenControls::ButtonPlayBattle() {
    StartMode(GameMode::Battle);
}

void MergeScreenControls::StartMode(GameMode mode) {
    const bool endless = mode == GameMode::Endless;
    LevelDataManager& ld = ctx_.levelData;
    GameManager* gm = ctx_.gameManager;
    // A play is only taken when a run can really begin.
    if (!gm || !(endless ? EndlessUnlocked() : BattleUnlocked())) {
        PlaySound("buttonWrong");
        return;
    }
    const int left = endless ? ld.TodayEndlessPlayNum() : ld.TodayBattlePlayNum();
    if (left > 0) {
        SDKManager* sdk = Sdk();
        // Only Battle asks for a connection. The check comes before the count is lowered, so being
        // offline costs no play. Without an SDK there is nothing to ask and the run goes ahead.
        if (!endless && sdk && !sdk->IsNetworkReachable()) {
            ShowToast("LABEL_Network_NotReachable");
            return;
        }
        if (endless) {
            // The count stores plays left, not plays used: with 3 left, 2 is saved and shown at
            // once, before the panel hides.
            ld.SetTodayEndlessPlayNum(left - 1);
            buttonEndlessPlayNum->SetText(Count(left - 1, LevelDataManager::ENDLESS_MAX_PLAY_NUM));
        } else {
            ld.SetTodayBattlePlayNum(left - 1);
            buttonBattlePlayNum->SetText(Count(left - 1, LevelDataManager::BATTLE_MAX_PLAY_NUM));
        }
        panel_.Hide();
        GameEvent(endless ? "Button_Endless" : "Button_Battle");
        gm->currentGameMode = mode;
        gm->StartGame();
        return;
    }
    SDKManager* sdk = Sdk();
    MergeDialogsPanel* dialogs = Dialogs();
    // Reached when no plays are left. The dialog is offered only if an ad can actually play; the
    // flag tells it which mode the ticket is for. Otherwise the tap ends with the refusal sound.
    if (sdk && sdk->CanPlayVideoAd() && dialogs) {
        dialogs->ShowAdsGetTicketPanel(endless);
        return;
    }
    PlaySound("buttonWrong");
}

// ---------------------------------------------------------------------------------------------
// Navigation and boosts

void MergeScreenControls::RefuseMissingScreen() {
    PlaySound("buttonWrong");
    ShowToast("LABEL_Coming_Soon");
}

void MergeScreenControls::ButtonCharacter() {
    GameManager* gm = ctx_.gameManager;
    // The check precedes Hide; the other way round, a missing screen would leave the player with
    // the merge screen gone and nothing in its place. The skill and gacha handlers follow the same
    // order.
    if (!gm || !gm->characterPanel) return RefuseMissingScreen();
    PlaySound("button");
    panel_.Hide();
    gm->characterPanel->Show();
}

void MergeScreenControls::ButtonSkill() {
    GameManager* gm = ctx_.gameManager;
    if (!gm || !gm->skillPanel) return RefuseMissingScreen();
    PlaySound("button");
    panel_.Hide();
    gm->skillPanel->Show();
}

void MergeScreenControls::ButtonGacha() {
    GameManager* gm = ctx_.gameManager;
    if (!gm || !gm->luckyRollerPanel) return RefuseMissingScreen();
    PlaySound("button");
    panel_.Hide();
    gm->luckyRollerPanel->Show();
}

void MergeScreenControls::ButtonLeaderboard() {
    SDKManager* sdk = Sdk();
    if (!sdk || !sdk->leaderboard) return RefuseMissingScreen();
    PlaySound("button");
    // The merge screen stays visible here, unlike with the character, skill and gacha screens.
    sdk->ShowLeaderboards();
}

void MergeScreenControls::ButtonSpeed2X() {
    MergeDialogsPanel* d = Dialogs();
    // The boost and catalogue panels belong to the dialogs, so without them the tap is refused.
    // The merge screen is not hidden when they open.
    if (!d) return PlaySound("buttonWrong");
    PlaySound("button");
    d->ShowSpeedUpPanel();
}

void MergeScreenControls::ButtonAutoMerge() {
    MergeDialogsPanel* d = Dialogs();
    if (!d) return PlaySound("buttonWrong");
    PlaySound("button");
    d->ShowAotoMergePanel();
}

void MergeScreenControls::ButtonShowShopPanel() {
    MergeDialogsPanel* d = Dialogs();
    if (!d) return PlaySound("buttonWrong");
    PlaySound("button");
    d->ButtonShowShopPanel();
}

// ---------------------------------------------------------------------------------------------
// Services

void MergeScreenControls::ShowToast(const std::string& key) {
    // The dialogs' toast is preferred; the local one is a fallback, so messages such as "coming
    // soon" still appear without dialogs.
    if (MergeDialogsPanel* d = Dialogs()) {
        d->ShowToast(key);
        return;
    }
    toastTip->ShowKey(key);
}

void MergeScreenControls::PlaySound(const std::string& name) const {
    // Falls back from the sound manager to the platform's audio, and stays silent when neither
    // exists.
    if (ctx_.soundManager)
        ctx_.soundManager->PlaySound(name);
    else if (ctx_.platform.audio)
        ctx_.platform.audio->PlayEffect(name, 1);
}

void MergeScreenControls::GameEvent(const std::string& key) const {
    // Without an SDK the event goes to the log, so it can still be followed there.
    if (SDKManager* sdk = Sdk())
        sdk->GameEvent(key);
    else
        ctx_.log.Info("event " + key);
}

MergeDialogsPanel* MergeScreenControls::Dialogs() const {
    // Looked up on each call and not cached, so handlers see the dialogs as they are now. The
    // result can be null, as can Board() and Sdk(), and callers have to check it.
    return MergeDialogsPanel::Of(&panel_);
}
MergeManager* MergeScreenControls::Board() const {
    return ctx_.mergeManager;
}
SDKManager* MergeScreenControls::Sdk() const {
    return ctx_.sdk;
}

}  // namespace mr
