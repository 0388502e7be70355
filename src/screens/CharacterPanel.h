#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "game/GameScreens.h"
#include "screens/Character.h"
#include "ui/Panel.h"
#include "ui/WidgetView.h"

namespace mr {

struct GameContext;

namespace ui {
class Button;
class Label;
class Sprite;
}  // namespace ui

// The character screen: every character on a carousel of slowly turning models, locked ones as
// silhouettes, with the selected one's name, level and values. A swipe moves the selection by
// one model; the select button makes an unlocked character the current one (the player's runner
// and the model on the board). It unlocks and sells nothing. The game manager holds it as
// `characterPanel`; it is opened from the board's character button and returns to the board.
class CharacterPanel : public ui::Panel, public IScreen {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    void* CastTo(CastKey key) override { return CastStep<ui::Panel, IScreen>(this, key); }

    // A swipe decides once the finger has moved more than this far across (screen pixels).
    static constexpr float SWIPE_PIXELS = 40;
    // The carousel is laid out in its own units (the models stand charGap apart), this many
    // pixels each on screen.
    static constexpr float PIXELS_PER_UNIT = 560;
    // The carousel stops moving this close to the selected model's point (carousel units).
    static constexpr float ARRIVE_DISTANCE = 0.01f;
    // Share of the remaining way the carousel moves per second of frame time.
    static constexpr float MOVE_RATE = 10;
    // Scale of the selected model and of the others.
    static constexpr float SELECTED_SCALE = 1.2f, OTHER_SCALE = 0.6f;
    // Screen point of the selected model's middle.
    static constexpr float CAROUSEL_X = 360, CAROUSEL_Y = 560;

    CharacterPanel(GameContext& ctx, std::vector<Template<Character>> playerTemplates);
    ~CharacterPanel() override;

    std::vector<Template<Character>> playerTemplates;  // every character, in carousel order
    Vec3 getMousePos;                                  // the pointer where the current swipe began
    std::vector<Vec3> points;  // anchor position that centres each model (carousel units)
    Vec3 anchorPosition;       // where the anchor stands now (carousel units)
    int indexSelect = 0;
    int latestIndexSelect = 0;  // selected before the current move
    float charGap = 0.5f;       // between neighbouring models (carousel units)

    // What the screen shows, widget by widget.
    struct View {
        // A model of the carousel, with its lock.
        struct Model : ui::WidgetView {
            bool isLock = false;
            bool silhouette = false;  // drawn as a dark shape (locked)
        };
        ui::WidgetView characterAnchor, characterLight, bgSpriteRender, characterName, selButtonBg;
        ui::WidgetView priceLabel, countLabel, unLockEffect;
        ui::WidgetView coinAnchor, priceAnchor, adsAnchor, lockAnchor, unlockAnchor;
        ui::WidgetView lockIcon;  // the lock view's padlock
        ui::WidgetView unlockTip, levelLabel, attributeLabel, attributeSpeedLabel, attributeCoinLabel;
        ui::WidgetView coinLabel, adsLabel, selectButton;
        std::vector<Model> players;  // in template order
    };
    View Shown() const;

    void Show() override;
    void Hide() override;
    // The select button.
    void CharacterSel();
    void ButtonClose();
    // Lock state of every model from the stored flags.
    void UpdateCharacters();
    // The selection's texts and views.
    void ChangeUIState();

    // What the swipe is doing: waiting for a press, deciding its direction, moving the carousel.
    enum class SwipePhase { Idle, WaitInput, SelectDirection, MoveToPoint };
    SwipePhase Phase() const { return phase_; }
    Character* Selected() const;

    void OnActiveChanged(bool active) override;

  private:
    void Build();
    // The three steps of the swipe, each run once a frame; each returns the phase of the next frame.
    SwipePhase WaitInput();
    SwipePhase SelectDirection();
    SwipePhase MoveToPoint();
    void StartSwipe();
    void StopSwipe();
    void PlaceAnchor();
    void PlaySound(const std::string& name) const;

    ui::Widget* characterAnchor = nullptr;  // parent of the carousel's models
    ui::Widget* characterLight = nullptr;   // the stage light, on while the screen is open
    ui::Sprite* bgSpriteRender = nullptr;   // the backdrop: the selection's world theme
    ui::Label* characterName = nullptr;
    ui::Widget* selButtonBg = nullptr;  // the select button's face, shown for an unlocked character
    ui::Label* priceLabel = nullptr;    // the lock view's price text
    ui::Label* countLabel = nullptr;    // unlocked characters / all characters
    ui::Widget* unLockEffect = nullptr;
    ui::Widget* coinAnchor = nullptr;  // price areas of the lock view (the game sells no character)
    ui::Widget* priceAnchor = nullptr;
    ui::Widget* adsAnchor = nullptr;
    ui::Widget* lockAnchor = nullptr;    // view of a locked selection
    ui::Widget* unlockAnchor = nullptr;  // view of an unlocked selection
    ui::Label* unlockTip = nullptr;      // how a locked selection is unlocked
    ui::Label* levelLabel = nullptr;
    ui::Label* attributeLabel = nullptr;
    ui::Label* attributeSpeedLabel = nullptr;
    ui::Label* attributeCoinLabel = nullptr;
    ui::Label* coinLabel = nullptr;
    ui::Label* adsLabel = nullptr;
    ui::Button* selectButton = nullptr;
    std::vector<Character*> players;  // the models, in template order

    SwipePhase phase_ = SwipePhase::Idle;
    TimerId swipe_ = 0;
    // The primary pointer as the swipe sees it: down or not, where, and the frame of the last press.
    bool pointerDown_ = false;
    Vec3 pointerAt_;
    int64_t pressFrame_ = -1;
};

}  // namespace mr
