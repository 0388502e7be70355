/*
 * Builds the character screen's widgets and a row of models under one anchor, then slides that
 * anchor so the selected model stands in the middle. Opening runs through OnActiveChanged, which
 * centres the current character, refreshes the locks, fills the card and starts the swipe
 * sequence; hiding the screen stops that sequence. The pointer listeners only record what the
 * finger does, and the phase steps read that record once a frame. indexSelect ties the parts
 * together: the steps change it, the carousel heads for its point, and the texts and the select
 * button go by it.
 */
#include "screens/CharacterPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/LevelDataManager.h"
#include "game/GameContext.h"
#include "game/ScreenHost.h"
#include "game/SoundManager.h"
#include "merge/MergeManager.h"
#include "screens/ProgressionEffects.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/UiBuild.h"

namespace mr {

namespace {

constexpr gfx::Color INK = gfx::Color::Hex(0x3B1F6B);
constexpr gfx::Color OUTLINE = gfx::Color::Hex(0x2B1250);

// A full-screen catcher of the presses that land on no button: the carousel's swipes.
class SwipeArea : public ui::Widget {
  public:
    explicit SwipeArea(SceneContext& ctx) : ui::Widget(ctx, "characterSwipe") {
        size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT};
        raycastTarget = true;
        draggable = true;  // keeps its drags: there is no scroll view to hand them to
    }
};

}  // namespace

CharacterPanel::CharacterPanel(GameContext& ctx, std::vector<Template<Character>> templates)
    : ui::Panel(ctx, "CharacterPanel"), ctx_(ctx), playerTemplates(std::move(templates)) {
    depth = 90;  // in place of the board, under the dialogs and the settings
    Build();
    // The carousel, once: the models stand charGap apart, and the anchor centres model i at points[i].
    const std::string current = ctx_.Host().CurrentCharacterIndex();
    // The z of -0.8 is the same in the points below, so it adds nothing to the distance
    // MoveToPoint measures, and PlaceAnchor uses x alone.
    anchorPosition = {0, 0, -0.8f};
    for (size_t i = 0; i < playerTemplates.size(); ++i) {
        Character* c = Instantiate(playerTemplates[i], *characterAnchor);
        // A template that yields no model adds to neither points nor players, so one index keeps
        // fitting both lists. Its place in the row stays empty, as x comes from i.
        if (!c) continue;
        const float x = static_cast<float>(i) * charGap;
        // With a charGap of 0.5 the models stand 280 pixels apart. Model 3 has x = 1.5 and sits
        // 840 pixels right of the anchor; its point of -1.5 puts the anchor at 360 - 840 = -480,
        // which brings the model back to 360, the middle.
        c->localPosition = {x * PIXELS_PER_UNIT, 0, 0};
        points.push_back({-x, 0, -0.8f});
        players.push_back(c);
        // The index is taken from players and not from i, which would be too high after a skipped
        // template. With no match the selection stays at 0.
        if (c->id == current) indexSelect = static_cast<int>(players.size()) - 1;
    }
    PlaceAnchor();
    ctx_.Host().Register(&ScreenSlots::characterPanel, this);
    SetActive(false);
    // Its header keeps to a tall window's top edge, its buttons to the bottom.
    ui::UiBuild::KeepRowsToEdges(*this);
}

// Takes the panel out of the slot the constructor registered it in, so the host keeps no pointer
// to a destroyed screen.
CharacterPanel::~CharacterPanel() {
    // The game manager may be gone first when the scene is torn down.
    if (ctx_.screenHost) ctx_.screenHost->Leave(&ScreenSlots::characterPanel, this);
}

void CharacterPanel::Build() {
    ui::UiBuild b(*this);
    bgSpriteRender =
        &b.AddSprite("bgSpriteRender", "bg_Japan", {.size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT}});
    bgSpriteRender->coversColumn = true;
    auto* swipe = Add<SwipeArea>(ctx_);
    // The press frame is stored beside the position because WaitInput recognises a new press by
    // its frame number, not by pointerDown_.
    Listen(swipe->onPress, [this](const ui::PointerInfo& p) {
        pointerDown_ = true;
        pointerAt_ = {p.position.x, p.position.y, 0};
        pressFrame_ = ctx_.engine.Time().frameCount;
    });
    Listen(swipe->onDrag, [this](const ui::PointerInfo& p) { pointerAt_ = {p.position.x, p.position.y, 0}; });
    // The position is updated on release too, so the last bit of travel still counts when
    // SelectDirection compares it with the swipe limit.
    Listen(swipe->onRelease, [this](const ui::PointerInfo& p) {
        pointerAt_ = {p.position.x, p.position.y, 0};
        pointerDown_ = false;
    });

    const ui::TextStyle title{.fontSize = 56, .outlineWidth = 5, .outlineColor = OUTLINE, .shadow = true};
    b.AddKeyLabel("title", "LABEL_Character_Title", {.at = {0, 90}, .size = {440, 80}, .anchor = {0.5f, 0}},
                  title);
    // Centred 125 in from the right, so its box ends 40 in and a "35/35" stays whole.
    countLabel = &b.AddLabel("countLabel", {.at = {-125, 90}, .size = {170, 60}, .anchor = {1, 0}},
                             {.fontSize = 40, .outlineWidth = 4, .outlineColor = OUTLINE});
    auto& close = b.AddButton("ButtonClose", [this] { ButtonClose(); },
                              {.at = {70, 90}, .size = {96, 96}, .anchor = {0, 0}},
                              {.face = "", .clickSound = "button"});
    close.AddIcon("icon_close", 96, 96);

    // The stage: a light behind the selection and the carousel's anchor.
    characterLight =
        &b.AddSprite("characterLight", "char_spotlight",
                     {.at = {CAROUSEL_X, CAROUSEL_Y - 60}, .size = {440, 560}, .anchor = {0, 0}});
    characterAnchor =
        &b.AddGroup("characterAnchor", {.at = {CAROUSEL_X, CAROUSEL_Y}, .size = {0, 0}, .anchor = {0, 0}});
    unLockEffect = &b.AddSprite("unLockEffect", "light_rays",
                                {.at = {CAROUSEL_X, CAROUSEL_Y}, .size = {520, 520}, .anchor = {0, 0}});
    unLockEffect->SetActive(false);

    // The selection's card.
    auto& card = b.AddSprite("card", "prog_card",
                             {.at = {0, 830}, .size = {640, 320}, .anchor = {0.5f, 0}, .pivot = {0.5f, 0}});
    ui::UiBuild in = b.In(card);
    characterName = &in.AddLabel("characterName", {.at = {0, 46}, .size = {560, 64}, .anchor = {0.5f, 0}},
                                 {.fontSize = 46, .color = INK});
    levelLabel =
        &in.AddLabel("levelLabel", {.at = {40, 46}, .size = {130, 50}, .anchor = {0, 0}, .pivot = {0, 0.5f}},
                     {.fontSize = 34, .color = gfx::Color::Hex(0x7B4DD6), .align = gfx::TextAlign::Left});
    const ui::TextStyle value{.fontSize = 32, .color = INK, .bold = false};
    attributeLabel =
        &in.AddLabel("attributeLabel", {.at = {0, 118}, .size = {560, 44}, .anchor = {0.5f, 0}}, value);
    attributeSpeedLabel =
        &in.AddLabel("attributeSpeedLabel", {.at = {0, 166}, .size = {560, 44}, .anchor = {0.5f, 0}}, value);
    attributeCoinLabel =
        &in.AddLabel("attributeCoinLabel", {.at = {0, 214}, .size = {560, 44}, .anchor = {0.5f, 0}}, value);
    unlockAnchor =
        &in.AddKeyLabel("unlockAnchor", "LABEL_Character_Unlocked",
                        {.at = {-36, 46}, .size = {150, 44}, .anchor = {1, 0}, .pivot = {1, 0.5f}},
                        {.fontSize = 28, .color = gfx::Color::Hex(0x2E9E18), .align = gfx::TextAlign::Right});

    unlockTip = &in.AddLabel("unlockTip", {.at = {0, 272}, .size = {580, 44}, .anchor = {0.5f, 0}},
                             {.fontSize = 30, .color = gfx::Color::Hex(0xC2185B)});

    // The select button: its face only for an unlocked character, the lock view in its place otherwise.
    selectButton =
        &b.AddButton("CharacterSel", [this] { CharacterSel(); },
                     {.at = {0, 1214}, .size = {380, 120}, .anchor = {0.5f, 0}, .pivot = {0.5f, 0.5f}},
                     {.face = "", .clickSound = "button"});
    ui::UiBuild sel = b.In(*selectButton);
    // The green face and the grey lock view have the same size and fill the same button;
    // ChangeUIState shows one and hides the other.
    selButtonBg = &sel.AddSprite("selButtonBg", "play", {.size = {380, 120}});
    sel.In(*selButtonBg)
        .AddKeyLabel("caption", "LABEL_Character_Select", {.at = {30, -4}, .size = {250, 70}},
                     {.fontSize = 44, .outlineWidth = 4, .outlineColor = gfx::Color::Hex(0x1D7A10)});
    lockAnchor = &sel.AddSprite("lockAnchor", "btn_grey", {.size = {380, 120}});
    ui::UiBuild lock = sel.In(*lockAnchor);
    // Shown() looks this sprite up by its name, as no member points to it, so the two names must
    // stay equal.
    lock.AddSprite("lockIcon", "icon_lock", {.at = {-110, -4}, .size = {70, 70}});
    priceLabel = &lock.AddLabel(
        "priceLabel", {.at = {44, -4}, .size = {250, 96}},
        {.fontSize = 32, .outlineWidth = 4, .outlineColor = gfx::Color::Hex(0x4A5259), .wrap = true});
    // Price areas of a character for sale; the game sells none, so they stay hidden.
    coinAnchor = &lock.AddGroup("coinAnchor", {.at = {0, -90}, .size = {300, 60}});
    coinLabel = &b.In(*coinAnchor).AddLabel("coinLabel", {.size = {300, 60}});
    adsAnchor = &lock.AddGroup("adsAnchor", {.at = {0, -90}, .size = {300, 60}});
    adsLabel = &b.In(*adsAnchor).AddLabel("adsLabel", {.size = {300, 60}});
    priceAnchor = &lock.AddGroup("priceAnchor", {.at = {0, -90}, .size = {300, 60}});
}

// The clamp keeps a public indexSelect that was set out of range from reading past the list; null
// comes back only when there are no models. During a move the result is already the model being
// moved to, since SelectDirection changes the index before the carousel starts.
Character* CharacterPanel::Selected() const {
    if (players.empty()) return nullptr;
    return players[static_cast<size_t>(std::clamp(indexSelect, 0, static_cast<int>(players.size()) - 1))];
}

// Hides the board's level panel while this screen is open; Hide() brings it back, so the two must
// stay paired.
void CharacterPanel::Show() {
    ui::Panel::Show();
    ctx_.Merge().Balances().ShowLevelPanel(false);
    // Every unlocked character is on the carousel now: the board's dot for new ones goes.
    ScreenHost& gm = ctx_.Host();
    if (gm.HasUnseenHero()) gm.SetHeroesSeen(gm.GetUnlockCharacterNum());
}

CharacterPanel::View CharacterPanel::Shown() const {
    using ui::WidgetView;
    // Designated initialisers have to follow the order in which View declares its fields, so a new
    // field goes in the same place in both.
    View v{
        .characterAnchor = WidgetView::Of(characterAnchor),
        .characterLight = WidgetView::Of(characterLight),
        .bgSpriteRender = WidgetView::Of(bgSpriteRender),
        .characterName = WidgetView::Of(characterName),
        .selButtonBg = WidgetView::Of(selButtonBg),
        .priceLabel = WidgetView::Of(priceLabel),
        .countLabel = WidgetView::Of(countLabel),
        .unLockEffect = WidgetView::Of(unLockEffect),
        .coinAnchor = WidgetView::Of(coinAnchor),
        .priceAnchor = WidgetView::Of(priceAnchor),
        .adsAnchor = WidgetView::Of(adsAnchor),
        .lockAnchor = WidgetView::Of(lockAnchor),
        .unlockAnchor = WidgetView::Of(unlockAnchor),
        .lockIcon = WidgetView::Of(As<const ui::Widget>(lockAnchor->Find("lockIcon"))),
        .unlockTip = WidgetView::Of(unlockTip),
        .levelLabel = WidgetView::Of(levelLabel),
        .attributeLabel = WidgetView::Of(attributeLabel),
        .attributeSpeedLabel = WidgetView::Of(attributeSpeedLabel),
        .attributeCoinLabel = WidgetView::Of(attributeCoinLabel),
        .coinLabel = WidgetView::Of(coinLabel),
        .adsLabel = WidgetView::Of(adsLabel),
        .selectButton = WidgetView::Of(selectButton),
        .players = {},
    };
    for (const Character* c : players) {
        View::Model m;
        // Assigns only the WidgetView part of the model; the two flags of Model are not touched by
        // it and are filled in below.
        static_cast<WidgetView&>(m) = WidgetView::Of(c);
        m.isLock = c->isLock;
        m.silhouette = c->Silhouette();
        v.players.push_back(std::move(m));
    }
    return v;
}

void CharacterPanel::Hide() {
    ui::Panel::Hide();
    ctx_.Merge().Balances().ShowLevelPanel(true);
}

// Leaves without changing the current character, whatever model was browsed to.
void CharacterPanel::ButtonClose() {
    Hide();
    if (IMergePanel* board = ctx_.Host().Screens().mergePanel) board->Show();
}

void CharacterPanel::OnActiveChanged(bool active) {
    // Everything that depends on the screen being open is switched here and not in Show() or
    // Hide(), so a plain SetActive() call gets the same treatment.
    ui::Panel::OnActiveChanged(active);
    // The constructor hides the screen before its carousel exists.
    if (!characterAnchor || players.empty()) return;
    if (!active) {
        characterLight->SetActive(false);
        unLockEffect->SetActive(false);
        characterAnchor->SetActive(false);
        // Ends the sequence and forgets a finger still held down, so a half-made swipe does not go
        // on when the screen is opened again.
        StopSwipe();
        return;
    }
    unLockEffect->SetActive(false);
    characterLight->SetActive(true);
    characterAnchor->SetActive(true);
    // The current character in the middle, whatever was browsed last time.
    const std::string current = ctx_.Host().CurrentCharacterIndex();
    for (size_t i = 0; i < players.size(); ++i) {
        const bool isCurrent = players[i]->id == current;
        // If no model has the current id, indexSelect keeps its earlier value and the carousel
        // opens there.
        if (isCurrent) indexSelect = static_cast<int>(i);
        const float s = isCurrent ? SELECTED_SCALE : OTHER_SCALE;
        players[i]->localScale = {s, s, 1};
    }
    // Set at once, without the easing of a swipe: the screen opens with the carousel already in
    // place.
    anchorPosition = points[static_cast<size_t>(indexSelect)];
    PlaceAnchor();
    // With both indices equal, the first swipe shrinks the model that really stands in the middle.
    latestIndexSelect = indexSelect;
    // Has to come before ChangeUIState, which reads the isLock and priceFormat set here to choose
    // between the lock view and the select face.
    UpdateCharacters();
    ChangeUIState();
    StartSwipe();
}

void CharacterPanel::UpdateCharacters() {
    ScreenHost& gm = ctx_.Host();
    for (Character* c : players) {
        c->isLock = !gm.IsUnLockById(c->id);
        // Not for sale: the game unlocks characters only on the board and by the prize, so the
        // lock view says how instead of a price.
        c->priceFormat.clear();
        // Copies isLock into the silhouette flag, so it must follow the assignment above or the
        // model would be drawn with its former state.
        c->UpdateCharacter();
    }
}

// Fills the card from Selected(). It runs on opening and when the carousel arrives, so during a
// move the card still shows the model being left.
void CharacterPanel::ChangeUIState() {
    Character* c = Selected();
    if (!c) return;
    ScreenHost& gm = ctx_.Host();
    const int a = c->Level();
    characterName->SetKey(c->name);
    countLabel->SetText(std::to_string(gm.GetUnlockCharacterNum()) + "/" +
                        std::to_string(playerTemplates.size()));
    bgSpriteRender->spriteName = std::string("bg_") + WorldThemeName(gm.GetWorldThemeByCharID(c->id));
    // The areas that depend on the lock are hidden first, and the branches below turn back on what
    // applies; nothing of the previous selection's state remains.
    coinAnchor->SetActive(false);
    adsAnchor->SetActive(false);
    priceAnchor->SetActive(false);
    priceLabel->SetActive(false);
    selButtonBg->SetActive(false);
    levelLabel->SetText("LV." + std::to_string(a));
    // Five percent for each level: level 7 shows 35%.
    attributeLabel->SetText(ctx_.loc.Get("LABEL_Character_Attribute") + std::to_string(5 * a) + "%");
    // Level 1 has the initial value itself and each further level adds one rate, so level 3 gets
    // the initial value plus two rates. The coin figure below is built the same way.
    const float speed = LevelDataManager::SKILL_SPEED_TIME_LEVEL_INIT +
                        static_cast<float>(a - 1) * LevelDataManager::SKILL_SPEED_TIME_LEVEL_RATE;
    attributeSpeedLabel->SetText(ctx_.loc.Get("SkillUpgrade_Speed_Title") + " " + ShortFloat(speed) + "s");
    const int coin =
        LevelDataManager::SKILL_COIN_TIME_LEVEL_INIT + (a - 1) * LevelDataManager::SKILL_COIN_TIME_LEVEL_RATE;
    attributeCoinLabel->SetText(ctx_.loc.Get("SkillUpgrade_Coin_Title") + " " + std::to_string(coin) + "%");
    if (c->isLock) {
        // A price text would win over the hint, but UpdateCharacters clears it, so a refreshed
        // model shows the localised line with XXX replaced by its level.
        if (!c->priceFormat.empty())
            priceLabel->SetText(c->priceFormat);
        else
            priceLabel->SetKey("LABEL_Character_MakeUnit", {{"XXX", std::to_string(a)}});
        priceLabel->SetActive(true);
        coinLabel->SetText(std::to_string(c->CoinPrice));
        // What is left of the videos: with a price of 5 and 2 counted, it reads 3. The label is
        // filled although its parent area stays hidden.
        adsLabel->SetText(std::to_string(c->AdsPrice - gm.GetCharacterAdsNumById(c->id)));
        lockAnchor->SetActive(true);
        unlockTip->SetKey("LABEL_Character_UnlockTip", {{"XXX", std::to_string(a)}});
        unlockTip->SetActive(true);
        unlockAnchor->SetActive(false);
    } else {
        selButtonBg->SetActive(true);
        unlockAnchor->SetActive(true);
        lockAnchor->SetActive(false);
        unlockTip->SetActive(false);
    }
}

// A locked or absent selection only gets the error sound and the screen stays open. Otherwise the
// choice is stored, if it differs from the current one, and the board returns.
void CharacterPanel::CharacterSel() {
    Character* c = Selected();
    if (!c || c->isLock) {
        PlaySound("buttonWrong");
        return;
    }
    ScreenHost& gm = ctx_.Host();
    if (c->id != gm.CurrentCharacterIndex()) gm.SetCurrentCharacterIndex(c->id);
    if (IMergePanel* board = gm.Screens().mergePanel) board->Show();
    Hide();
}

// ---------------------------------------------------------------------------------------------
// The swipe

void CharacterPanel::StartSwipe() {
    // Stops a sequence that still runs, as two of them would step the same phase twice a frame. It
    // also sets the phase to Idle, so WaitInput must be assigned after it.
    StopSwipe();
    phase_ = SwipePhase::WaitInput;
    swipe_ = StartSequence(std::make_unique<FunctionSequence>([this]() -> std::optional<double> {
        switch (phase_) {
            case SwipePhase::WaitInput:
                phase_ = WaitInput();
                break;
            case SwipePhase::SelectDirection:
                phase_ = SelectDirection();
                break;
            case SwipePhase::MoveToPoint:
                phase_ = MoveToPoint();
                break;
            case SwipePhase::Idle:
                // An empty result ends the sequence, while a number is the delay until its next
                // step.
                return std::nullopt;
        }
        return 0.0;  // the next step in the next frame
    }));
}

void CharacterPanel::StopSwipe() {
    if (swipe_) StopTimer(swipe_);
    swipe_ = 0;
    phase_ = SwipePhase::Idle;
    pointerDown_ = false;
}

CharacterPanel::SwipePhase CharacterPanel::WaitInput() {
    // Only a press made in this very frame starts a swipe, so one made while the carousel moves is
    // dropped, not queued. The initial pressFrame_ of -1 stands for no press yet.
    if (pressFrame_ != ctx_.engine.Time().frameCount) return SwipePhase::WaitInput;
    getMousePos = pointerAt_;
    return SwipePhase::SelectDirection;
}

CharacterPanel::SwipePhase CharacterPanel::SelectDirection() {
    const float dx = pointerAt_.x - getMousePos.x;
    const int last = static_cast<int>(players.size()) - 1;
    // A finger going left brings in the next model: from 500 to 455 dx is -45, past the limit of
    // 40. The choice falls while the finger is still down, and a further step needs a new press,
    // so one swipe moves one model at most. At either end the index stays where it is.
    if (dx < -SWIPE_PIXELS) {
        indexSelect = std::min(indexSelect + 1, last);
        return SwipePhase::MoveToPoint;
    }
    if (dx > SWIPE_PIXELS) {
        indexSelect = std::max(indexSelect - 1, 0);
        return SwipePhase::MoveToPoint;
    }
    // Distance is tested before the release, so a quick swipe that has already ended still counts.
    // A tap or short drag goes on to MoveToPoint with the index unchanged.
    return pointerDown_ ? SwipePhase::SelectDirection : SwipePhase::MoveToPoint;
}

CharacterPanel::SwipePhase CharacterPanel::MoveToPoint() {
    const Vec3 target = points[static_cast<size_t>(indexSelect)];
    const Vec3 way = target - anchorPosition;
    if (way.Length() > ARRIVE_DISTANCE) {
        // At 60 frames a second f is about 0.17, so a gap of 0.5 shrinks to about 0.42 in the
        // first frame and ever more slowly after. The cap of 1 keeps a frame longer than 0.1 s
        // from carrying the anchor past its target.
        const float f = std::min(1.0f, MOVE_RATE * ctx_.engine.Time().deltaTime);
        anchorPosition = anchorPosition + way * f;
        PlaceAnchor();
        // Scales close in by the same share f as the anchor, so the old model shrinks and the new
        // one grows in step with the movement.
        auto ease = [f](Character* c, float to) {
            const float s = c->localScale.x + (to - c->localScale.x) * f;
            c->localScale = {s, s, 1};
        };
        ease(players[static_cast<size_t>(latestIndexSelect)], OTHER_SCALE);
        ease(players[static_cast<size_t>(indexSelect)], SELECTED_SCALE);
        return SwipePhase::MoveToPoint;
    }
    // Easing alone would never quite reach the point, so the small rest is skipped and no error
    // builds up over many swipes.
    anchorPosition = target;
    PlaceAnchor();
    latestIndexSelect = indexSelect;
    ChangeUIState();
    // Also heard after a tap that moved nothing, since that takes the same way through here.
    PlaySound("scrolltap");
    // Waiting again starts in this very frame.
    return WaitInput();
}

void CharacterPanel::PlaceAnchor() {
    // Turns carousel units into pixels around the screen's middle; changing anchorPosition has no
    // visible effect until this is called.
    characterAnchor->localPosition = {CAROUSEL_X + anchorPosition.x * PIXELS_PER_UNIT, CAROUSEL_Y, 0};
}

void CharacterPanel::PlaySound(const std::string& name) const {
    ctx_.Sound().PlaySound(name);
}

}  // namespace mr
