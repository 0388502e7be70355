/*
 * Builds the navigation, boost and settings buttons and keeps their badges, dots, pulses and
 * pictures in step with the game. Nothing is polled: the constructor subscribes to board, gem and
 * dialog events, and each listener calls update functions that read the current state afresh.
 * Boost times come from the two boost dialogs, which Start refreshes once so that a boost already
 * running is shown. A press gives the board's place to another screen, opens a dialog or lays the
 * settings over the board. A button whose screen is absent refuses with a sound and a toast.
 */
#include "merge/screen/NavButtons.h"

#include <charconv>

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "game/GameContext.h"
#include "game/ScreenHost.h"
#include "game/SoundManager.h"
#include "gfx/Art.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/MergePlane.h"
#include "merge/dialogs/BoardDialogs.h"
#include "merge/dialogs/BoostDialog.h"
#include "merge/dialogs/NewUnitDialog.h"
#include "merge/screen/HudStyle.h"
#include "services/SDKManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/UiTween.h"

namespace mr {

namespace {

// The small round lock on a button whose screen is not in the game yet.
class LockBadge : public ui::Widget {
  public:
    explicit LockBadge(SceneContext& ctx) : ui::Widget(ctx, "lockBadge") {}
    // The fixed coordinates assume a 40 x 40 widget, the size AddLock gives it. The inner circle
    // is 4 pixels smaller in radius, which leaves a dark rim.
    void Draw(gfx::Canvas& c) override {
        c.FillCircle(20, 20, 20, gfx::Color::Hex(0x2B1B3F));
        c.FillCircle(20, 20, 16, gfx::Color::Hex(0x7E7A99));
        gfx::Art::Draw(c, "icon_lock", 8, 7, 24, 24, 1, {}, &scene_.log);
    }
};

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
    // Indicators are updated often. Without this return every update would throw a running pulse
    // back to its start.
    if (run == t.Playing()) return;
    if (run) {
        t.Restart();
    } else {
        t.Stop();
        // A stop can come in mid-swell, for instance at scale 1.06, and the button would keep that
        // size without the reset.
        t.Target().localScale = Vec3::One();
    }
}

}  // namespace

NavButtons::NavButtons(GameContext& ctx, MergePanel& board, BoardDialogs& dialogs)
    : ui::Widget(ctx, "navButtons"), ctx_(ctx), board_(board), dialogs_(dialogs) {
    size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT};
    anchor = pivot = {0, 0};
    // Raised by 12 pixels to leave room for the caption at the bottom of the button.
    const ui::Layout picture{.at = {0, -12}, .size = {70, 70}};

    // Six buttons stand at centres 60, 180 and so on to 660. At 104 pixels wide they leave gaps of
    // 16, and 8 at the screen edges.
    characterButton_ =
        &AddNavButton("ButtonCharacter", "", "LABEL_Button_Character", 60, &NavButtons::ButtonCharacter);
    // The first character is a placeholder; UpdateCurrentPlane puts in the real one when the board
    // is shown.
    currentPlaneMesh_ = &ui::UiBuild(*characterButton_).AddSprite("CurrentPlaneMesh", "char_001", picture);
    characterLock_ = &AddLock(*characterButton_);
    skillButton_ =
        &AddNavButton("ButtonSkill", "icon_skill", "LABEL_Button_Skill", 180, &NavButtons::ButtonSkill);
    skillLock_ = &AddLock(*skillButton_);
    gachaButton_ =
        &AddNavButton("ButtonGacha", "icon_wheel", "LABEL_Button_Gacha", 300, &NavButtons::ButtonGacha);
    gachaLock_ = &AddLock(*gachaButton_);
    dotSprite_ = &AddDot(*gachaButton_, "dotSprite");
    skillDot_ = &AddDot(*skillButton_, "skillDot");
    heroDot_ = &AddDot(*characterButton_, "heroDot");
    speedUpButton_ = &AddNavButton("ButtonSpeed2X", "icon_speedup", "LABEL_Button_SpeedUp", 420,
                                   &NavButtons::ButtonSpeed2X);
    // Replaces the purple face that AddNavButton gives, so that the boosts stand apart from the
    // navigation.
    speedUpButton_->face = "btn_yellow";
    speedUpButtonTimeLabel_ = &AddBoostTime(*speedUpButton_, "speedUpButtonTimeLabel");
    aotoMergeButton_ =
        &AddNavButton("ButtonAutoMerge", "", "LABEL_Button_AutoMerge", 540, &NavButtons::ButtonAutoMerge);
    aotoMergeButton_->face = "btn_yellow";
    aotoMergeSprite_ = &ui::UiBuild(*aotoMergeButton_)
                            .AddSprite("aotoMergeSprite", "hecheng_en", {.at = {0, -12}, .size = {76, 60}});
    aotoMergeButtonTimeLabel_ = &AddBoostTime(*aotoMergeButton_, "aotoMergeButtonTimeLabel");
    rankButton_ = &AddNavButton("ButtonLeaderboard", "icon_leaderboard", "LABEL_Button_Rank", 660,
                                &NavButtons::ButtonLeaderboard);
    rankLock_ = &AddLock(*rankButton_);
    // Built directly, since AddNavButton would force the row's position, the row's size and a
    // caption on it.
    settingButton_ = &ui::UiBuild(*this).AddButton(
        "ButtonSetting", [this] { ButtonSetting(); },
        OnScreen({SETTINGS_X, SETTINGS_Y}, {SETTINGS_SIZE, SETTINGS_SIZE}), Face("btn_blue"));
    ui::UiBuild(*settingButton_).AddSprite("icon", "icon_settings", {.size = {54, 54}});
    // The tweens take references to the buttons, so they can only be made once the buttons exist.
    skillIconTweener_ = AttentionTween(*skillButton_);
    buttonLuckyTweener_ = AttentionTween(*gachaButton_);

    // Another screen may have changed the character, the gems or the skill points while the board
    // was hidden, so everything is read again.
    Listen(board.onBoardShown, [this] {
        UpdateCurrentPlane();
        UpdateIndicators();
        UpdateNavLocks();
    });
    // The event's number is ignored; UpdateIndicators reads the gem balance itself, because gems
    // decide both the lucky dot and the skill dot.
    Listen(ctx.Merge().Balances().onGemChanged, [this](int) { UpdateIndicators(); });
    Listen(dialogs.onCurrentPlaneChanged, [this] {
        UpdateCurrentPlane();
        UpdateIndicators();  // a new unit level has unlocked its character
    });
    Listen(dialogs.NewUnit().onSkillPointChanged, [this] { UpdateIndicators(); });
    Listen(dialogs.SpeedUp().onTimeChanged,
           [this] { ShowBoostTime(dialogs_.SpeedUp(), *speedUpButton_, *speedUpButtonTimeLabel_); });
    Listen(dialogs.AutoMerge().onTimeChanged,
           [this] { ShowBoostTime(dialogs_.AutoMerge(), *aotoMergeButton_, *aotoMergeButtonTimeLabel_); });
}

// Defaulted here and not in the header, where UiTween is only declared: unique_ptr needs the
// complete type to delete it.
NavButtons::~NavButtons() = default;

ui::Button& NavButtons::AddNavButton(const std::string& handler, const std::string& icon,
                                     const std::string& captionKey, float x, void (NavButtons::*onClick)()) {
    ui::Button& b = ui::UiBuild(*this).AddButton(
        handler, [this, onClick] { (this->*onClick)(); },
        OnScreen({x, NAV_ROW_Y}, {NAV_BUTTON_SIZE, NAV_BUTTON_SIZE}), Face("btn_purple"));
    const ui::UiBuild on(b);
    // The character and auto-merge buttons pass no icon and add their own sprite, as theirs
    // changes later and must be kept in a member.
    if (!icon.empty()) on.AddSprite("icon", icon, {.at = {0, -12}, .size = {64, 64}});
    // The boost functions look this label up by the name "caption", so a rename has to be made
    // there too.
    on.AddKeyLabel("caption", captionKey, {.at = {0, 34}, .size = {NAV_BUTTON_SIZE - 8, 28}, .depth = 2},
                   HudText(21));
    return b;
}

// Half a button is 52, so the dot's centre lies at (-38, -40). Being 28 wide, it lines up with the
// left edge and rises 2 pixels above the top.
ui::Widget& NavButtons::AddDot(ui::Button& button, const std::string& name) {
    const float corner = NAV_BUTTON_SIZE / 2;
    return ui::UiBuild(button).AddSprite(name, "dot",
                                         {.at = {-corner + 14, -corner + 12}, .size = {28, 28}, .depth = 3});
}

// Sits in the right corner, opposite the dot, so both can show at once. It sticks out 6 pixels to
// the right, which still fits the 16 pixel gap to the next button. It stays hidden until
// UpdateNavLocks runs.
ui::Widget& NavButtons::AddLock(ui::Button& button) {
    auto* lock = button.Add<LockBadge>(ctx_);
    const float corner = NAV_BUTTON_SIZE / 2;
    ui::UiBuild::Place(*lock, {.at = {corner - 14, -corner + 12}, .size = {40, 40}, .depth = 3});
    lock->SetActive(false);
    return *lock;
}

// Takes the same spot as the caption, so ShowBoostTime must show one and hide the other.
ui::Label& NavButtons::AddBoostTime(ui::Button& button, const std::string& name) {
    ui::Label& time =
        ui::UiBuild(button).AddLabel(name, {.at = {0, 34}, .size = {96, 28}, .depth = 3}, HudText(22));
    time.SetActive(false);
    return time;
}

// The times reach the labels through the onTimeChanged listeners, which the constructor has
// already set up.
void NavButtons::Start() {
    // The boosts may have run on through a reload; their buttons show it from the first frame.
    dialogs_.SpeedUp().Refresh();
    dialogs_.AutoMerge().Refresh();
}

void NavButtons::ShowBoostTime(const BoostDialog& boost, ui::Button& button, ui::Label& time) {
    const BoostDialog::ButtonTime& t = boost.BoardButtonTime();
    time.SetText(t.text);
    time.SetActive(t.visible);
    // The caption is the exact opposite of the time label, so the two never overlap.
    if (Node* caption = button.Find("caption")) caption->SetActive(!t.visible);
}

// A button without a caption node reports its caption as not shown.
NavButtons::BoostButton NavButtons::BoostButtonOf(const ui::Button& button, const ui::Label& time) {
    const Node* caption = button.Find("caption");
    return {time.Visible(), time.Text(), caption && caption->ActiveInHierarchy()};
}

NavButtons::BoostButton NavButtons::SpeedUpButton() const {
    return BoostButtonOf(*speedUpButton_, *speedUpButtonTimeLabel_);
}

NavButtons::BoostButton NavButtons::AutoMergeButton() const {
    return BoostButtonOf(*aotoMergeButton_, *aotoMergeButtonTimeLabel_);
}

// Reads the widgets themselves, so the answer is what the row displays and may be older than the
// data until the next update. The fields must be named in the order View declares them.
NavButtons::View NavButtons::Shown() const {
    return {.character = currentPlaneMesh_->spriteName,
            .characterLocked = characterLock_->ActiveInHierarchy(),
            .skillLocked = skillLock_->ActiveInHierarchy(),
            .gachaLocked = gachaLock_->ActiveInHierarchy(),
            .rankLocked = rankLock_->ActiveInHierarchy(),
            .luckyDot = dotSprite_->Visible(),
            .luckyPulsing = buttonLuckyTweener_->Playing(),
            .skillPulsing = skillIconTweener_->Playing(),
            .skillDot = skillDot_->Visible(),
            .heroDot = heroDot_->Visible(),
            .autoMergeSprite = aotoMergeSprite_->spriteName};
}

void NavButtons::UpdateIndicators() {
    // 30 gems light the dot, 29 do not.
    const bool spin = ctx_.mergeData.PlayerGem() >= GACHA_SPIN_GEMS;
    // Players who ask their system for less motion, or save their battery, still get the dot,
    // without the pulsing.
    const bool motion = ctx_.IdleMotion();
    dotSprite_->SetActive(spin);
    // The same kind of dot where a skill can be bought for gems now, and where a new character waits.
    skillDot_->SetActive(ctx_.levelData.CanUpgradeSkillWithGems(ctx_.mergeData.PlayerGem()));
    heroDot_->SetActive(ctx_.Host().HasUnseenHero());
    SetRunning(*buttonLuckyTweener_, spin && motion);
    // Chosen on each update and not once at construction, so a changed language is picked up.
    aotoMergeSprite_->spriteName = ctx_.loc.IsChinese() ? "hecheng_cn" : "hecheng_en";
    // The pulse needs only a skill point, while the dot also needs the gems, so the button can
    // pulse without a dot.
    SetRunning(*skillIconTweener_, motion && ctx_.levelData.SkillPoint() > 0);
}

void NavButtons::UpdateNavLocks() {
    // These screens are genuinely optional: the game manager's field stays null until they exist.
    const ScreenHost& gm = ctx_.Host();
    characterLock_->SetActive(!gm.Screens().characterPanel);
    skillLock_->SetActive(!gm.Screens().skillPanel);
    gachaLock_->SetActive(!gm.Screens().luckyRollerPanel);
    // The leaderboard belongs to the SDK and not to the host's screens. ButtonLeaderboard tests
    // this same field.
    rankLock_->SetActive(!ctx_.Sdk().leaderboard);
}

void NavButtons::UpdateCurrentPlane() {
    // The stored id is three digits; anything else shows the first character rather than nothing.
    const std::string id = ctx_.Host().CurrentCharacterIndex();
    int number = 0;
    const auto [end, err] = std::from_chars(id.data(), id.data() + id.size(), number);
    // "007" is read as 7. An empty text fails to parse, "12a" stops before its end, and 0 or a
    // number past the last template is out of range; all of these fall back to 1.
    if (err != std::errc{} || end != id.data() + id.size() || number < 1 ||
        number > MergePlane::PLANE_TEMPLATE_COUNT)
        number = 1;
    currentPlaneMesh_->spriteName = gfx::Art::CharacterSprite(number);
}

void NavButtons::RefuseMissingScreen() {
    PlaySound("buttonWrong");
    board_.ShowToast("LABEL_Coming_Soon");
}

void NavButtons::PlaySound(const std::string& name) const {
    ctx_.Sound().PlaySound(name);
}

void NavButtons::OpenScreen(IScreen* screen) {
    // Tested before the board is hidden; otherwise the player would be left with neither the board
    // nor a screen.
    if (!screen) return RefuseMissingScreen();
    PlaySound("button");
    board_.Hide();
    screen->Show();
}

// The screen is looked up at each press and not stored, so one that registers later works without
// rebuilding the row.
void NavButtons::ButtonCharacter() {
    OpenScreen(ctx_.Host().Screens().characterPanel.Get());
}

void NavButtons::ButtonSkill() {
    OpenScreen(ctx_.Host().Screens().skillPanel.Get());
}

void NavButtons::ButtonGacha() {
    OpenScreen(ctx_.Host().Screens().luckyRollerPanel.Get());
}

// Does not go through OpenScreen: the SDK shows the leaderboard, so there is no IScreen to show
// and the board is not hidden.
void NavButtons::ButtonLeaderboard() {
    SDKManager& sdk = ctx_.Sdk();
    if (!sdk.leaderboard) return RefuseMissingScreen();
    PlaySound("button");
    sdk.ShowLeaderboards();
}

void NavButtons::ButtonSpeed2X() {
    PlaySound("button");
    dialogs_.ShowSpeedUpPanel();
}

void NavButtons::ButtonAutoMerge() {
    PlaySound("button");
    dialogs_.ShowAotoMergePanel();
}

void NavButtons::ButtonSetting() {
    // Over the board, which stays up beneath it: closing comes straight back here.
    PlaySound("button");
    ctx_.Host().SettingScreen().ShowOver();
}

}  // namespace mr
