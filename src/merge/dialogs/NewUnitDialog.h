#pragma once
#include <string>

#include "engine/Event.h"
#include "merge/dialogs/DialogFrame.h"

namespace mr {

// A merge reached a unit level never reached before (panel "tipNewPlane"): the new character with
// what it adds to the skills. Its skill points are granted as the dialog opens; the merge's
// experience when it closes. A rewarded video (type code 7) adds two battle boxes and the skill
// points a second time.
class NewUnitDialog : public DialogFrame {
  public:
    // Battle boxes granted by the video.
    static constexpr int ADS_BATTLE_BOXES = 2;

    explicit NewUnitDialog(GameContext& ctx);

    // Opens the dialog for the new highest unit level (ShowMergeNewPlaneTip).
    void Open(int level);

    // --- Button handlers
    void ButtonNewPlaneAds();
    void ButtonCloseNewPlaneTip();
    // The video was watched.
    void NewPlaneAdsSuccess();

    // The skill points changed (the skill button's attention animation follows them).
    Event<> onSkillPointChanged;
    // The last new unit level of this scene, 0 before the first.
    int TipPlaneLevel() const { return tipPlaneLevelIndex_; }

    struct View {
        std::string character;                       // the new unit's picture
        std::string skillUp, skillSpeed, skillCoin;  // the three skill lines
        bool videoButton, plainButton, skipButton;
    };
    View Shown() const;

  private:
    // The skill figures of the level shown, in the current language.
    void ShowSkillTexts();

    // Grants the new unit's skill points (its table entry; the last entry for level 35).
    void GrantSkillPoints();
    static int SkillPointsFor(int level);
    // The tutorials are optional parts of the board (its own tests run without them).
    void ShowTutorialBattle() const;

    ui::Sprite* tipNewPlaneMesh_ = nullptr;
    ui::Label* tipNewPlaneSkillUpNum_ = nullptr;
    ui::Label* tipNewPlaneSkillSpeed_ = nullptr;
    ui::Label* tipNewPlaneSkillCoinAdd_ = nullptr;
    ui::Button* tipNewPlaneAdsButton_ = nullptr;
    ui::Button* tipNewPlaneButton_ = nullptr;
    // "No thanks" under the video button: the dialog can always be left without a video.
    ui::Button* tipNewPlaneSkipButton_ = nullptr;
    int tipPlaneLevelIndex_ = 0;
};

}  // namespace mr
