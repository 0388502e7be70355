/*
 * Restarts the game and checks that the loading picture bridges the scene reload: up before the
 * old scene goes, still up as the new one begins, then faded out and inactive. The fade is looked
 * up by name on each call, so asking again after the reload reaches the new scene's own fade.
 */
#include <gtest/gtest.h>

#include "ScreenLaunch.h"
#include "game/GameManager.h"
#include "services/BlackFade.h"
#include "ui/Sprite.h"

namespace mr {
namespace {

BlackFade* Fade(testing::Launch& game) {
    return As<BlackFade>(game.Ctx().engine.FindByName("BlackFade"));
}

TEST(LoadingFadeTest, ARestartShowsTheLoadingPictureAndTheNewSceneFadesItOut) {
    PrefMap save;
    testing::Launch game(&save);
    ASSERT_NE(Fade(game), nullptr) << "the game manager made the fade";
    EXPECT_FALSE(Fade(game)->Shown().spiteBg.active) << "nothing covers the board once the game is up";

    const int loads = game.app->SceneLoads();
    game.Ctx().gameManager->RestartGame();
    EXPECT_TRUE(Fade(game)->Shown().spiteBg.visible) << "the loading picture goes up before the reload";
    game.Do("wait 0.25");
    ASSERT_EQ(game.app->SceneLoads(), loads + 1);
    BlackFade* fresh = Fade(game);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->Shown().spiteBg.visible) << "the new scene starts under the picture";
    EXPECT_TRUE(fresh->Fading());
    game.Do("wait 1.5");
    EXPECT_FALSE(fresh->Shown().spiteBg.active);
    EXPECT_FLOAT_EQ(fresh->Shown().spiteBg.alpha, 1);
}

}  // namespace
}  // namespace mr
