// What the three skills do to a run, through the real runners: the speed skill's power time, the
// fill skill's energy per chip. A first level of each skill leaves the run as the base game has it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/LevelDataManager.h"
#include "runner/FieldObjects.h"
#include "runner/GroundManager.h"
#include "runner/Pickups.h"
#include "runner/PlayerController.h"
#include "runner/RunFixture.h"

namespace mr {
namespace {

using testing::RunFixture;

struct SkilledRun : RunFixture {
    SkilledRun(int speed, int fill, const std::string& character = "001", GameMode mode = GameMode::Level)
        : RunFixture(9, character) {
        levelData.SetSkillSpeedLevel(speed);
        levelData.SetSkillFillLevel(fill);
        Start(mode);
        Frames(1);
        ClearField();
    }
    // Puts an energy chip where the player's step after the one in progress lands and waits until
    // the runner has taken it.
    bool TakeChip() {
        PlayerController& p = Player();
        const Vec3 cell = p.StepTarget() + p.NextMove();
        auto* chip =
            As<GoldController>(ground->PutOnTile(TileThing::EnergyChip, static_cast<int>(std::lround(cell.x)),
                                                 static_cast<int>(std::lround(cell.z))));
        return chip && Until([&] { return chip->collected; }, 2);
    }
};

TEST(SkillEffectTest, ThePowerTimeIsTheCharactersWithTheSpeedSkillsStepsOnTop) {
    struct Case {
        const char* character;
        int speed;
        float seconds;
    } cases[] = {
        {"001", 1, 2.0f}, {"001", 25, 4.4f}, {"001", 50, 6.9f},
        {"005", 1, 2.4f}, {"005", 11, 3.4f}, {"035", 50, 10.3f},
    };
    for (const Case& c : cases) {
        SkilledRun f(c.speed, 1, c.character);
        SCOPED_TRACE(std::string(c.character) + " at speed level " + std::to_string(c.speed));
        EXPECT_NEAR(f.ground->invincibleTime, c.seconds, 1e-4);
        EXPECT_NEAR(f.Player().theTimeToCount, c.seconds, 1e-4);
        // An item invincibility lasts that long.
        PlayerController& p = f.Player();
        p.StartCountDownTime();
        int frames = 0;
        while (p.isInInvincibleMode && frames < 20 * 60) {
            f.Frames(1);
            ++frames;
        }
        EXPECT_NEAR(frames / 60.0, c.seconds, 0.1);
    }
}

TEST(SkillEffectTest, AFirstSpeedLevelGivesEveryCharacterItsBaseTime) {
    for (int number = 1; number <= 35; ++number)
        EXPECT_EQ(LevelDataManager::PowerTime(number, 1),
                  LevelDataManager::SKILL_SPEED_TIME_LEVEL_INIT +
                      static_cast<float>(number - 1) * LevelDataManager::SKILL_SPEED_TIME_LEVEL_RATE)
            << number;
}

TEST(SkillEffectTest, EachChipGivesTheFillSkillsEnergyAndAFullBarStartsThePower) {
    struct Case {
        int fill;
        float energy;  // after one chip (a bar holds 3)
        bool power;
    } cases[] = {{1, 1, false}, {2, 2, false}, {3, 3, true}, {10, 3, true}, {20, 3, true}};
    for (const Case& c : cases) {
        SkilledRun f(1, c.fill);
        SCOPED_TRACE("fill level " + std::to_string(c.fill));
        PlayerController& p = f.Player();
        ASSERT_TRUE(f.TakeChip());
        EXPECT_EQ(p.isInInvincibleMode, c.power);
        if (!c.power) {
            EXPECT_FLOAT_EQ(p.theNumGetEnergyInBattle, c.energy);
        }
    }
}

TEST(SkillEffectTest, AtFillLevelOneTheThirdChipStillStartsThePower) {
    SkilledRun f(1, 1);
    PlayerController& p = f.Player();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(f.TakeChip()) << "chip " << i;
        EXPECT_EQ(p.isInInvincibleMode, i == 2) << "chip " << i;
    }
}

TEST(SkillEffectTest, InBattleThePlayersChipsFollowTheSkillAndTheRivalsGiveOne) {
    SkilledRun f(1, 2, "001", GameMode::Battle);
    PlayerController& rival = f.Rival();
    rival.AddEnergyShip();
    EXPECT_FLOAT_EQ(rival.theNumGetEnergyInBattle, 1);
    ASSERT_TRUE(f.TakeChip());
    EXPECT_FLOAT_EQ(f.Player().theNumGetEnergyInBattle, 2);
}

}  // namespace
}  // namespace mr
