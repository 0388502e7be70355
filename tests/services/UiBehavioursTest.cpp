/*
 * Attaches small interface and sound behaviours to nodes of a headless engine, advances its clock
 * with t.Run and checks what they leave behind. Results are read from widget state, from tween and
 * alpha values, or from the list of effects that the device's audio records. Button clicks and
 * ambient clips both go through the fixture's sound manager into that list. The aliases of the
 * fixture give each behaviour a test suite name of its own while the set-up stays shared.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/TestContext.h"
#include "game/SoundManager.h"
#include "services/AnimationSelf.h"
#include "services/BlackFade.h"
#include "services/ButtonOnClick.h"
#include "services/MsgTip.h"
#include "services/RepeatPlayRandomSound.h"
#include "services/RotateSelf.h"
#include "services/RotateSelfBySpeed.h"
#include "ui/Button.h"
#include "ui/Sprite.h"
#include "ui/Toast.h"
#include "ui/UiFixture.h"

namespace mr::testing {
namespace {

// The sound manager is created by a member initialiser, which runs after the base class has built
// the context and engine it needs.
struct BehavioursTest : BasicUiFixture<TestContext> {
    SoundManager* sound = t.engine.Root().Add<SoundManager>(ctx);
    // Names in the order they were started. Finished sounds stay in the list, so a test can count
    // everything played since the last clear.
    std::vector<std::string> Effects() const {
        std::vector<std::string> out;
        for (const auto& e : t.device.audio.effects) out.push_back(e.name);
        return out;
    }
};

// --------------------------------------------------------------------------------------------

using BlackFadeTest = BehavioursTest;

TEST_F(BlackFadeTest, AFadeBelowATenthHidesThePictureAndLeavesItOpaque) {
    auto* fade = t.engine.Root().Add<BlackFade>(ctx);
    t.Run(1.0 / 60);
    // Alpha starts at 0, so the first frame already counts as faded out.
    EXPECT_FALSE(fade->Shown().spiteBg.active);
    EXPECT_FLOAT_EQ(fade->Alpha(), 1);

    // Showing the picture does not start a fade; only Fade() moves the target from 1 to 0.
    fade->ShowLoading();
    EXPECT_TRUE(fade->Shown().spiteBg.visible);
    fade->Fade();
    EXPECT_TRUE(fade->Fading());
    EXPECT_FLOAT_EQ(fade->AlphaTarget(), 0);
    t.Run(0.1);
    EXPECT_TRUE(fade->Shown().spiteBg.visible) << "still fading";
    // The picture is hidden once its alpha drops below 0.1, so a picture still on screen has to be
    // above that.
    EXPECT_GT(fade->Shown().spiteBg.alpha, 0.1f);
    EXPECT_LT(fade->Shown().spiteBg.alpha, 1);
    // By now the alpha has crossed 0.1. The picture is switched off, and alpha and target both
    // return to 1, which ends the fade. Left near 0, they would make the next loading picture
    // almost invisible.
    t.Run(1);
    EXPECT_FALSE(fade->Shown().spiteBg.active);
    EXPECT_FLOAT_EQ(fade->Shown().spiteBg.alpha, 1) << "opaque again for the next loading picture";
    EXPECT_FLOAT_EQ(fade->Alpha(), 1);
    EXPECT_FLOAT_EQ(fade->AlphaTarget(), 1);
    EXPECT_FALSE(fade->Fading());

    fade->ShowLoading();
    t.Run(0.5);
    EXPECT_TRUE(fade->Shown().spiteBg.visible) << "without Fade() the picture stays up";
    EXPECT_FLOAT_EQ(fade->Shown().spiteBg.alpha, 1);
}

TEST_F(BlackFadeTest, PicksTheChinesePictureAndCarriesOverToTheNextScene) {
    t.loc.SetLanguage("zh");
    auto* fade = t.engine.Root().Add<BlackFade>(ctx);
    t.Run(1.0 / 60);
    fade->ShowLoading();
    EXPECT_EQ(fade->Shown().spiteBg.spriteName, "loading_cn");
    t.loc.SetLanguage("en");
    // The language is read at each call, so the same object changes from the Chinese picture to
    // the English one.
    fade->ShowLoading();
    EXPECT_EQ(fade->Shown().spiteBg.spriteName, "loading_en");

    // The scene reloads with the picture up; the new fade object starts from there.
    fade->Destroy();
    // Runs one frame so that the old object is gone before its successor is made.
    t.Run(1.0 / 60);
    auto* next = t.engine.Root().Add<BlackFade>(ctx);
    // Checked before any frame has run, so the new object takes over the shown picture when it is
    // added.
    EXPECT_TRUE(next->Shown().spiteBg.active);
    // A fade made without a picture up hides itself on its first frame, as the test above shows.
    // Staying visible for 0.2 s proves that the opaque alpha was carried over as well.
    t.Run(0.2);
    EXPECT_TRUE(next->Shown().spiteBg.visible) << "no fade asked yet";
    next->Fade();
    t.Run(1.5);
    EXPECT_FALSE(next->Shown().spiteBg.active);
}

// --------------------------------------------------------------------------------------------

using MsgTipTest = BehavioursTest;

TEST_F(MsgTipTest, ShowsTheLocalisedMessageThenHides) {
    auto* tip = root->Add<MsgTip>(ctx);
    EXPECT_FALSE(tip->msgTip->ActiveSelf()) << "hidden when made";
    EXPECT_FALSE(tip->msgTip->PositionTween().Enabled());
    EXPECT_FALSE(tip->msgTip->AlphaTween().Enabled());
    EXPECT_FALSE(root->LastToast());

    // The argument is a key: the label shows its translation, "Bye", while the root remembers the
    // key "BYE" itself.
    tip->ShowToast("BYE");
    EXPECT_TRUE(tip->msgTip->Visible());
    EXPECT_EQ(tip->msgTip->Text(), "Bye");
    EXPECT_TRUE(tip->msgTip->PositionTween().Enabled());
    EXPECT_EQ(root->LastToast(), "BYE");
    // Long enough for the message to have begun fading but not to have gone, so the next toast
    // interrupts a running tween.
    t.Run(1.3);
    const float fading = tip->msgTip->alpha;
    EXPECT_LT(fading, 1);
    // The restart puts the alpha back to 1 at once, before another frame runs; otherwise the new
    // text would start half faded.
    tip->ShowToast("HELLO");  // a new toast starts over
    EXPECT_FLOAT_EQ(tip->msgTip->alpha, 1);
    EXPECT_EQ(root->LastToast(), "HELLO");
    t.Run(3);
    EXPECT_FALSE(tip->msgTip->ActiveSelf());
    EXPECT_EQ(root->LastToast(), "HELLO") << "the last key stays for the dump";
}

// --------------------------------------------------------------------------------------------

using ButtonOnClickTest = BehavioursTest;

TEST_F(ButtonOnClickTest, SoundAndTheNamedHandlerOnlyWhenThereIsAMessage) {
    std::vector<std::pair<std::string, ui::Button*>> calls;
    ClickHandlers screen;
    // Handlers can be bound in two forms, with or without the button that was clicked. The null in
    // the second one marks that no sender was received.
    screen.Bind("ButtonPlay", [&](ui::Button& sender) { calls.push_back({"ButtonPlay", &sender}); });
    screen.Bind("ButtonQuit", [&] { calls.push_back({"ButtonQuit", nullptr}); });
    struct Case {
        const char* what;
        std::string message;
        size_t sounds;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"empty message: nothing, not even a sound", "", 0, {}},
        {"a handler that takes the button", "ButtonPlay", 1, {"ButtonPlay"}},
        {"a handler that does not need it", "ButtonQuit", 1, {"ButtonQuit"}},
    };
    for (const Case& c : cases) {
        // Sounds and calls are counted per case, so both lists start empty each time.
        t.device.audio.effects.clear();
        calls.clear();
        // The button is made without a handler name, so the check below shows that the component
        // fills it in from the message.
        auto* b = root->Add<ui::Button>(ctx, "");
        b->Add<ButtonOnClick>(ctx, *b, screen, c.message);
        EXPECT_EQ(b->handler, c.message) << "a button without a name takes its message's";
        b->Click();
        EXPECT_EQ(t.device.audio.effects.size(), c.sounds) << c.what;
        std::vector<std::string> called;
        for (const auto& call : calls) called.push_back(call.first);
        EXPECT_EQ(called, c.calls) << c.what;
        if (c.message == "ButtonPlay") {
            // Stops the test here if the call is missing, because the next line indexes the first
            // element.
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].second, b) << "the button is passed along";
        }
        b->Destroy();
        // The destroyed button leaves the tree during this frame, before the next case adds its
        // own.
        t.Run(1.0 / 60);
    }
}

using ButtonOnClickDeathTest = ButtonOnClickTest;

// GoogleTest runs suites whose names end in DeathTest before the others, hence the separate alias.
// EXPECT_DEATH executes its statement in a child process, so the failed attachment leaves this
// process's button as it was and the second check can use it again.
TEST_F(ButtonOnClickDeathTest, AMessageThatNamesNoHandlerIsAWiringFaultWhenTheButtonIsBuilt) {
    ClickHandlers screen;
    screen.Bind("ButtonPlay", [] {});
    auto* b = root->Add<ui::Button>(ctx, "ButtonPlay");
    // A misspelt name fails where the button is wired, not silently on the player's click.
    EXPECT_DEATH(b->Add<ButtonOnClick>(ctx, *b, screen, "ButtonPaly"),
                 "wiring fault: button \"ButtonPlay\" names no handler \"ButtonPaly\"");
    // Even a correctly spelt name is refused when the handler table has no entries.
    EXPECT_DEATH(b->Add<ButtonOnClick>(ctx, *b, ClickHandlers{}, "ButtonPlay"), "names no handler");
}

TEST_F(ButtonOnClickTest, PicksAmongTheThreeButtonSounds) {
    auto* b = root->Add<ui::Button>(ctx, "ButtonGo");
    int clicks = 0;
    ClickHandlers screen;
    screen.Bind("ButtonGo", [&clicks] { ++clicks; });
    b->Add<ButtonOnClick>(ctx, *b, screen, "ButtonGo");
    // Sixty clicks make a missing sound very unlikely: with even odds the chance is about 3 ×
    // (2/3)^60, far below one in a billion.
    for (int i = 0; i < 60; ++i) {
        b->Click();
        t.Run(1);  // let each copy finish
    }
    const auto effects = Effects();
    const std::set<std::string> kinds(effects.begin(), effects.end());
    EXPECT_EQ(kinds, (std::set<std::string>{"button1", "button2", "button3"}));
    // One effect per click: no click is silent and none plays two sounds.
    EXPECT_EQ(effects.size(), 60u);
    EXPECT_EQ(clicks, 60);
}

// --------------------------------------------------------------------------------------------

using AnimationSelfTest = BehavioursTest;

TEST_F(AnimationSelfTest, CyclesItsFramesOnRealTime) {
    auto* holder = root->Add<ui::Widget>(ctx, "anim");
    auto* anim = holder->Add<AnimationSelf>();
    std::vector<Node*> frames;
    for (int i = 0; i < 3; ++i) frames.push_back(holder->Add<ui::Widget>(ctx, "frame" + std::to_string(i)));
    anim->animObjects = frames;
    t.engine.SetTimeScale(0);  // paused: the flip-book does not care
    // Collects every active frame rather than the first, so two frames shown together would fail
    // the comparison.
    auto shown = [&] {
        std::vector<int> on;
        for (int i = 0; i < 3; ++i)
            if (frames[static_cast<size_t>(i)]->ActiveSelf()) on.push_back(i);
        return on;
    };
    t.Run(1.0 / 60);
    EXPECT_EQ(shown(), std::vector<int>{0});
    // Each quarter second moves on by one frame, giving 0, 1, 2 and then 0 again. Time scale 0
    // would freeze this if the behaviour counted game time.
    t.Run(0.25);
    EXPECT_EQ(shown(), std::vector<int>{1});
    t.Run(0.25);
    EXPECT_EQ(shown(), std::vector<int>{2});
    t.Run(0.25);
    EXPECT_EQ(shown(), std::vector<int>{0}) << "wraps after the last";
}

TEST_F(AnimationSelfTest, OneChildStaysShown) {
    auto* holder = root->Add<ui::Widget>(ctx, "anim");
    auto* anim = holder->Add<AnimationSelf>();
    auto* only = holder->Add<ui::Widget>(ctx, "only");
    anim->animObjects = {only};
    // Eight steps wrap eight times from frame 0 to frame 0. Hiding the old frame after showing the
    // new one would make the only child vanish.
    for (int i = 0; i < 8; ++i) {
        t.Run(0.25);
        EXPECT_TRUE(only->ActiveSelf());
        EXPECT_EQ(anim->FrameIndex(), 0);
    }
    auto* none = root->Add<ui::Widget>(ctx, "empty")->Add<AnimationSelf>();
    t.Run(1);  // no frames: nothing to show, nothing breaks
    EXPECT_EQ(none->FrameIndex(), 0);
}

// --------------------------------------------------------------------------------------------

using SpinnerTest = BehavioursTest;

TEST_F(SpinnerTest, TurnAboutTheVerticalAxisEveryFrame) {
    auto* a = root->Add<ui::Sprite>(ctx, "rays", "light_rays");
    a->Add<RotateSelf>();
    auto* b = root->Add<ui::Sprite>(ctx, "coin", "coin");
    b->Add<RotateSelfBySpeed>();
    auto* c = root->Add<ui::Sprite>(ctx, "gem", "gem");
    c->Add<RotateSelfBySpeed>(-2.5f);
    // Ten frames at 60 per second: -60 is -6 degrees a frame, 60 is 6, and -25 is the given -2.5 a
    // frame.
    t.Run(10.0 / 60);
    EXPECT_FLOAT_EQ(a->localRotation.y, -60);
    EXPECT_FLOAT_EQ(b->localRotation.y, 60);
    EXPECT_FLOAT_EQ(c->localRotation.y, -25);
    EXPECT_FLOAT_EQ(a->localRotation.z, 0);
}

// --------------------------------------------------------------------------------------------

using RepeatPlayRandomSoundTest = BehavioursTest;

TEST_F(RepeatPlayRandomSoundTest, WaitsBetweenClipsAndNeverOverlapsItself) {
    auto* ambient = root->Add<RepeatPlayRandomSound>(ctx, std::vector<std::string>{"coin", "jump"});
    t.Run(1.0 / 60);
    // The first wait is drawn from 0.25 to 1 s, and the frame just run may already have taken 1/60
    // s off it, so the lower bound allows for that.
    EXPECT_GE(ambient->playNext, 0.25f - 1.0f / 60);
    EXPECT_LE(ambient->playNext, 1.0f);
    // Together with the first frame this is about 1.07 s, past the longest possible first wait.
    t.Run(1.05);
    EXPECT_EQ(ambient->PlayCount(), 1) << "the first clip after 0.25 to 1 s";
    const float longest = std::max(sound->Find("coin")->length, sound->Find("jump")->length);
    t.Run(20);
    const int plays = ambient->PlayCount();
    // The slowest cycle is the longest clip followed by a full 1 s wait. The upper bound ignores
    // clip length and counts only 0.25 s waits: 20 / 0.25 + 1 = 81.
    EXPECT_GE(plays, static_cast<int>(20 / (longest + 1.0f)));
    EXPECT_LE(plays, static_cast<int>(20 / 0.25f) + 1);
    for (const auto& e : Effects()) EXPECT_TRUE(e == "coin" || e == "jump") << e;

    auto* silent = root->Add<RepeatPlayRandomSound>(ctx);
    t.Run(5);
    EXPECT_EQ(silent->PlayCount(), 0) << "no clips: nothing plays";
}

}  // namespace
}  // namespace mr::testing
