/*
 * Plays the merge board through simulated time to check when gift boxes drop and open, how an air
 * drop crosses the board, and how the timed boosts change income and merge units. Boards are built
 * from save text, then the drop and boost parts are called directly or left to their timers while
 * t.Run moves time on. Results are read from the places, the labels and the state behind D(),
 * which holds the boost seconds left, the boxes still owed and the air-drop flag. Many waits end
 * just before or just after a timer is due, so changing one shifts the checks after it.
 */
#include "merge/BoardFixture.h"

#include <functional>

#include "merge/FlyBox.h"

namespace mr::testing {
namespace {

using BoxesAndBoostsTest = BoardFixture;

// Looks at what lies on each place now: empty places, units and boxes of another type add nothing,
// so a box stops counting once it has opened into its unit.
int CountBoxes(MergePanel* panel, GiftBoxType type) {
    int n = 0;
    for (ParkingPlace* p : panel->places)
        if (GiftBox* b = p->GetBox(); b && b->giftBoxType == type) ++n;
    return n;
}

// ---------------------------------------------------------------- drops

TEST_F(BoxesAndBoostsTest, FreeDropEveryThirtySecondsHoldsTheDropLevel) {
    Build(R"({"listPlanes":[]})");
    // 29.8 s stops just short of the first drop, and 0.4 s more passes it at 30.2 s.
    t.Run(29.8);
    EXPECT_EQ(mm->Units().GetEmptyPlaceNum(), 4);
    t.Run(0.4);
    ASSERT_TRUE(Place(0)->GetBox());
    EXPECT_EQ(Place(0)->GetBox()->giftBoxType, GiftBoxType::FreeBox);
    EXPECT_EQ(Place(0)->GetBox()->planeIndex, 1);
    t.Run(3.6);
    EXPECT_EQ(LevelAt(0), 1) << "a dropped free box opens by itself after 3 s";
    t.Run(30);
    // The second drop is due at 60 s and opens about 3 s later. The clock now stands near 63.8 s,
    // so either the box or its unit is accepted.
    EXPECT_TRUE(Place(1)->GetBox() || Unit(1));
}

TEST_F(BoxesAndBoostsTest, BelowLevelSixThereAreNoAirDrops) {
    D().SetUnlockPlaneLevel(5);
    Build(R"({"listPlanes":[]})", 12);
    // Twelve drops for twelve places with no time run between them, so no box can open and all of
    // them are still there to be counted.
    for (int i = 0; i < 12; ++i) mm->Drops().RepeatDropAFreeBox();
    EXPECT_EQ(CountBoxes(panel, GiftBoxType::FreeBox), 12);
    EXPECT_EQ(Place(11)->GetBox()->planeIndex, MergeDataManager::DROP_PLANE_LEVEL[4]);
    // A crossing starts by chance, so one call without a flight would prove little; fifty make a
    // lucky pass unlikely.
    for (int i = 0; i < 50; ++i) mm->Drops().RepeatFlyBox();
    EXPECT_FALSE(panel->flyBox->IsFlying());
    EXPECT_FALSE(D().IS_AIR_DROP_EFFECT);
}

TEST_F(BoxesAndBoostsTest, FromLevelSixTheFreeDropSometimesBringsAnAirDropBox) {
    D().SetUnlockPlaneLevel(8);
    Build(R"({"listPlanes":[]})", 12);
    int tries = 0;
    // At one air-drop box in ten, 200 misses in a row have a chance of about 0.9^200, under one in
    // a billion. Removing the free box each time keeps place 0 free for the next try, and the
    // frame that follows lets the removal take effect.
    while (CountBoxes(panel, GiftBoxType::FlyBox) == 0 && tries < 200) {
        ++tries;
        mm->Drops().RepeatDropAFreeBox();
        if (GiftBox* free = Place(0)->GetBox(); free && free->giftBoxType == GiftBoxType::FreeBox)
            free->Destroy();
        t.Run(1.0 / 60);
    }
    ASSERT_EQ(CountBoxes(panel, GiftBoxType::FlyBox), 1) << "one in ten drops is an air-drop box";
    EXPECT_GT(tries, 0);
    EXPECT_TRUE(D().IS_AIR_DROP_EFFECT);
    // This is 1 after the assertion above. The loop then fills the remaining places, which gives
    // the one-in-ten chance several more turns that must all bring free boxes.
    const int before = CountBoxes(panel, GiftBoxType::FlyBox);
    while (mm->Units().GetEmptyPlaceNum() > 0) mm->Drops().RepeatDropAFreeBox();
    EXPECT_EQ(CountBoxes(panel, GiftBoxType::FlyBox), before) << "no second one while the first lies there";
}

TEST_F(BoxesAndBoostsTest, DropLevelsAtLevelTwenty) {
    D().SetUnlockPlaneLevel(20);
    Build(R"({"listPlanes":[]})");
    mm->Drops().DropAFreeBox(1);
    // The drop level is DROP_PLANE_LEVEL[UnlockPlaneLevel - 1], which at 20 is level 9.
    EXPECT_EQ(Place(0)->GetBox()->planeIndex, MergeDataManager::DROP_PLANE_LEVEL[19]);
    EXPECT_EQ(Place(0)->GetBox()->planeIndex, 9);
    D().DROP_BATTLE_GIFTBOX = 1;
    // DROP_BATTLE_GIFTBOX counts boxes still owed. Place 0 already holds the free box, so the owed
    // one lands on place 1 and the count goes from 1 to 0.
    mm->Drops().StartAutoDropGift();
    ASSERT_TRUE(Place(1)->GetBox());
    EXPECT_EQ(Place(1)->GetBox()->giftBoxType, GiftBoxType::BattleBox);
    EXPECT_EQ(Place(1)->GetBox()->planeIndex, 16);
    EXPECT_EQ(D().DROP_BATTLE_GIFTBOX, 0);
    EXPECT_TRUE(t.log.Contains("------DROP_BATTLE_GIFTBOX-----"));
}

TEST_F(BoxesAndBoostsTest, FullBoardLosesTheFreeDrop) {
    Build(
        R"({"listPlanes":[{"level":1,"parkingIndex":0},{"level":2,"parkingIndex":1},{"level":3,"parkingIndex":2},{"level":4,"parkingIndex":3}]})");
    mm->Drops().RepeatDropAFreeBox();
    mm->Drops().DropAFreeBox(3);
    EXPECT_EQ(mm->Units().GetEmptyPlaceNum(), 0);
    // One child for each place shows that no box was put on top of a unit, which the count of
    // empty places alone would not reveal.
    for (ParkingPlace* p : panel->places) EXPECT_EQ(p->childAnchor->ChildCount(), 1);
}

TEST_F(BoxesAndBoostsTest, FourFreeGiftsWaitForRoomTwoSecondsApart) {
    D().IS_AIR_DROP_EFFECT = true;  // the air-drop reward that grants them keeps the flag until they are out
    Build(R"({"listPlanes":[{"level":5,"parkingIndex":0},{"level":6,"parkingIndex":1}]})");
    D().IS_AIR_DROP_EFFECT = true;
    mm->Drops().StartDrop4XFreeGift();
    // Two of the four places hold units, so two of the four gifts land at once and two stay owed.
    EXPECT_EQ(CountBoxes(panel, GiftBoxType::FreeBox), 2);
    EXPECT_EQ(D().DROP_4X_GIFTBOX, 2);
    Unit(0)->DismantlePlane();
    // One frame for the sold unit to leave its place. With the 1.9 s that follow, the clock is at
    // about 1.92 s, still before the next pass, and 0.2 s more takes it past 2 s.
    t.Run(1.0 / 60);
    t.Run(1.9);
    EXPECT_EQ(D().DROP_4X_GIFTBOX, 2) << "the next pass comes 2 s after the first";
    t.Run(0.2);
    EXPECT_EQ(D().DROP_4X_GIFTBOX, 1);
    Unit(1)->DismantlePlane();
    t.Run(2);
    EXPECT_EQ(D().DROP_4X_GIFTBOX, 0);
    EXPECT_TRUE(D().IS_AIR_DROP_EFFECT);
    // The pass at 4 s placed the last box but left the flag up. It takes the pass at 6 s, which
    // finds nothing owed, to clear it.
    t.Run(2);
    EXPECT_FALSE(D().IS_AIR_DROP_EFFECT) << "the reward ends with the last box";
}

TEST_F(BoxesAndBoostsTest, OwedDropsAndBoostsResumeAfterAReload) {
    Build(
        R"({"listPlanes":[{"level":3,"parkingIndex":0},{"level":1,"parkingIndex":1},{"level":2,"parkingIndex":2},{"level":4,"parkingIndex":3}]})");
    mm->Boosts().StartSpeedUp(100);
    D().DROP_BATTLE_GIFTBOX = 2;
    mm->Drops().StartAutoDropGift();  // nowhere to put them yet
    t.Run(10);
    const int left = D().COIN_SPEED_UP;
    EXPECT_NEAR(left, 90, 1);
    // Selling the level 1 unit leaves levels 3, 2 and 4, which earn 19 + 9 + 41 = 69 a second, or
    // 138 with the boost. A reload that brought back the earlier board would show a higher figure.
    Unit(1)->DismantlePlane();  // a sale is saved as it happens
    t.Run(1.0 / 60);
    Reload();
    EXPECT_EQ(D().COIN_SPEED_UP, left);
    EXPECT_EQ(mm->Labels().incomeLabel, MergeDataManager::GetPriceFormat(2 * (19 + 9 + 41)) + "/s")
        << "the reload restores the saved board and the boost still doubles it";
    t.Run(10);
    EXPECT_NEAR(D().COIN_SPEED_UP, left - 10, 1) << "the boost keeps counting after the reload";
}

// ---------------------------------------------------------------- boxes

TEST_F(BoxesAndBoostsTest, PressingABoxOpensItOnce) {
    Build(R"({"listPlanes":[],"listBoxes":[{"planeLevel":4,"boxType":1,"parkingIndex":1}]})");
    panel->Hide();  // a hidden board opens nothing by itself
    panel->Show();
    panel->Hide();
    // Four seconds is longer than the three a shown board waits before opening its boxes, so a box
    // still here means that hiding the panel called the opening off.
    t.Run(4);
    ASSERT_TRUE(Place(1)->GetBox());
    // The qualified call runs only the base class's Show and bypasses the panel's own, which would
    // start the three-second opening. The press below is then the only thing that can open the
    // box.
    panel->ui::Panel::Show();
    GiftBox* box = Place(1)->GetBox();
    Tap(box->ScreenPosition());
    EXPECT_TRUE(box->opened);
    EXPECT_GE(box->OpenTime(), 0) << "the open animation runs";
    // The box is still on its place while its animation runs, so this press reaches it. The single
    // child and the single sound checked below show that it was ignored.
    Tap(box->ScreenPosition());
    t.Run(0.5);
    EXPECT_EQ(LevelAt(1), 4);
    EXPECT_EQ(Place(1)->childAnchor->ChildCount(), 1) << "a second press on an opening box does nothing";
    EXPECT_EQ(t.device.audio.CountOf("mergeNew"), 1);
    EXPECT_EQ(D().UnlockPlaneLevel(), 1) << "units from boxes unlock nothing";
    EXPECT_EQ(D().PlayerEXP(), 0);
}

// Every way a box opens puts its unit into the income figure at once.
TEST_F(BoxesAndBoostsTest, AnOpenedBoxsUnitCountsInTheIncomeAtOnce) {
    const char* board =
        R"({"listPlanes":[{"level":1,"parkingIndex":0},{"level":1,"parkingIndex":1},{"level":1,"parkingIndex":2}],)"
        R"("listBoxes":[{"planeLevel":2,"boxType":1,"parkingIndex":3}]})";
    struct Case {
        const char* name;
        std::function<void(BoardFixture&)> open;
    } cases[] = {
        {"opened directly (auto-merge)", [](BoardFixture& f) { f.Place(3)->GetBox()->DirectOpenBox(); }},
        {"pressed", [](BoardFixture& f) { f.Tap(f.Place(3)->GetBox()->ScreenPosition()); }},
        {"by itself on a shown board", [](BoardFixture& f) { f.panel->Show(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case builds its own board in the same test, so the scene and the pause and quit
        // handlers are emptied first; otherwise the previous board's handlers could still answer.
        t.engine.ClearScene();
        t.ctx->scene.onApplicationPause.Clear();
        t.ctx->scene.onApplicationQuit.Clear();
        Build(board);
        EXPECT_EQ(mm->Labels().incomeLabel, "12/s");
        c.open(*this);
        // Long enough for the slowest case, where a shown board waits 3 s before the opening even
        // begins. The figure then goes from 3 * 4 = 12 to 12 + 9 = 21.
        t.Run(4);
        ASSERT_EQ(LevelAt(3), 2);
        EXPECT_EQ(mm->Labels().incomeLabel, "21/s") << "three level-1 units and the new level 2";
    }
}

TEST_F(BoxesAndBoostsTest, ShowingTheBoardOpensRestoredBoxesThreeSecondsLater) {
    Build(
        R"({"listPlanes":[],"listBoxes":[{"planeLevel":2,"boxType":0,"parkingIndex":0},{"planeLevel":3,"boxType":2,"parkingIndex":1}]})");
    t.Run(5);
    EXPECT_TRUE(Place(0)->GetBox()) << "restored boxes wait for the board to be shown";
    panel->Show();
    // At 3.05 s the opening has only just begun and the box still stands on its place. By 3.65 s
    // the unit has replaced it.
    t.Run(3.05);
    EXPECT_TRUE(Place(0)->GetBox());
    t.Run(0.6);
    EXPECT_EQ(LevelAt(0), 2);
    EXPECT_TRUE(Place(1)->GetBox()) << "an air-drop box never opens by itself";
}

TEST_F(BoxesAndBoostsTest, AirDropBoxOpensTheOffer) {
    Build(R"({"listPlanes":[],"listBoxes":[{"planeLevel":3,"boxType":2,"parkingIndex":1}]})");
    GiftBox* box = Place(1)->GetBox();
    Tap(box->ScreenPosition());
    ASSERT_EQ(dialogs.airDrops.size(), 1u);
    EXPECT_EQ(dialogs.airDrops[0], box);
    EXPECT_EQ(t.device.audio.CountOf("mergeNew"), 1);
    t.Run(1);
    EXPECT_EQ(Place(1)->GetBox(), box) << "the box waits for the offer to close";
}

TEST_F(BoxesAndBoostsTest, CrossingAirDropTimesOutAfterSeventyFourSeconds) {
    D().SetUnlockPlaneLevel(8);
    Build(
        R"({"listPlanes":[{"level":1,"parkingIndex":0},{"level":2,"parkingIndex":1},{"level":3,"parkingIndex":2}]})");
    FlyBox* fly = panel->flyBox;
    // Starts the crossing directly, without the timer and the chance that normally lead to it, so
    // the time-out is measured from this point.
    fly->StartFly();
    ASSERT_TRUE(fly->IsFlying());
    EXPECT_TRUE(D().IS_AIR_DROP_EFFECT);
    EXPECT_TRUE(fly->giftBoxTrans->ActiveSelf());
    ASSERT_TRUE(fly->box);
    const float x0 = fly->giftBoxTrans->localPosition.x;
    t.Run(5);
    EXPECT_GT(fly->giftBoxTrans->localPosition.x, x0) << "the carrier crosses the board";
    // 5 + 68.8 = 73.8 s is just inside the 74 s limit, and the next 0.3 s goes past it.
    t.Run(68.8);
    EXPECT_TRUE(fly->IsFlying());
    t.Run(0.3);
    EXPECT_FALSE(fly->IsFlying());
    EXPECT_FALSE(D().IS_AIR_DROP_EFFECT) << "air drops become possible again";
    EXPECT_FALSE(fly->giftBoxTrans->ActiveSelf());
    EXPECT_EQ(fly->box, nullptr);
}

TEST_F(BoxesAndBoostsTest, CaughtCrossingBoxOpensTheOfferAndASuccessKeepsTheFlag) {
    D().SetUnlockPlaneLevel(8);
    Build();
    FlyBox* fly = panel->flyBox;
    fly->StartFly();
    t.Run(4);
    GiftBox* box = fly->box;
    Tap(box->ScreenPosition());
    ASSERT_EQ(dialogs.airDrops.size(), 1u);
    EXPECT_FALSE(fly->giftBoxTrans->ActiveSelf()) << "the carrier hides while the offer is open";
    EXPECT_TRUE(fly->IsFlying());
    // The argument says whether the offer was accepted. Both values end the flight, but true
    // leaves IS_AIR_DROP_EFFECT set for the reward to clear later, while false clears it at once.
    fly->DirectStopFly(true);
    EXPECT_FALSE(fly->IsFlying());
    EXPECT_TRUE(D().IS_AIR_DROP_EFFECT);
    // 84 s after the start is well past the 74 s time-out, which would have cleared the flag had
    // it still been pending.
    t.Run(80);
    EXPECT_TRUE(D().IS_AIR_DROP_EFFECT) << "the cancelled time-out does not clear it";
}

TEST_F(BoxesAndBoostsTest, DismissedOfferMayDestroyTheCarriedBoxBeforeStoppingTheCrossing) {
    D().SetUnlockPlaneLevel(8);
    Build();
    FlyBox* fly = panel->flyBox;
    fly->StartFly();
    t.Run(2);
    fly->box->Destroy();
    t.Run(1.0 / 60);
    EXPECT_EQ(fly->box, nullptr) << "the air drop lets go of a box destroyed elsewhere";
    // The stop comes after the carried box is gone, so it has to work with a null box and still
    // clear the flag and end the flight.
    fly->DirectStopFly(false);
    EXPECT_FALSE(D().IS_AIR_DROP_EFFECT);
    EXPECT_FALSE(fly->IsFlying());
}

TEST_F(BoxesAndBoostsTest, TheCrossingStartsOnTheOneSecondTimerMostOfTheTime) {
    D().SetUnlockPlaneLevel(6);
    int flights = 0;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        t.engine.ClearScene();
        t.ctx->scene.onApplicationPause.Clear();
        // Seeding before Build fixes the random draws of the whole run, so the number of flights
        // is the same each time. Level 6 is the lowest at which air drops happen.
        t.random.Seed(seed);
        Build(R"({"listPlanes":[]})");
        t.Run(0.95);
        EXPECT_FALSE(panel->flyBox->IsFlying());
        // Moves from 0.95 s to 1.05 s, past the first tick of the one-second timer. The result is
        // then added as 0 or 1.
        t.Run(0.1);
        flights += panel->flyBox->IsFlying();
    }
    EXPECT_GE(flights, 10);
    EXPECT_LE(flights, 20);
}

// ---------------------------------------------------------------- boosts

TEST_F(BoxesAndBoostsTest, SpeedUpIsCappedAtHundredFiftySeconds) {
    Build(R"({"listPlanes":[{"level":3,"parkingIndex":0}]})");
    mm->Drops().CancelInvoke("RepeatDropAFreeBox");  // free boxes would add units and change the figure
    mm->Boosts().StartSpeedUp(150);
    t.Run(30.05);
    EXPECT_EQ(D().COIN_SPEED_UP, 120);
    // With 120 s left, another 150 s would make 270. The counter goes back to 150 instead, as the
    // cap is on the time left and not on a single grant.
    mm->Boosts().StartSpeedUp(150);
    EXPECT_EQ(D().COIN_SPEED_UP, 150);
    EXPECT_EQ(mm->Labels().incomeLabel, "38/s");
    EXPECT_TRUE(mm->Labels().speedUpCoinEffectVisible);
    // The countdown moves in whole seconds and a restart may shift its ticks, so a little over one
    // second may take either one or two from the 150.
    t.Run(1.05);
    EXPECT_GE(D().COIN_SPEED_UP, 148) << "a restart costs at most one second";
    t.Run(150);
    EXPECT_EQ(D().COIN_SPEED_UP, 0);
    EXPECT_EQ(mm->Labels().incomeLabel, "19/s");
    EXPECT_FALSE(mm->Labels().speedUpCoinEffectVisible);
}

TEST_F(BoxesAndBoostsTest, BothIncomeBoostsShowTenTimesAndTheFiveTimesEndClearsTheAirDrop) {
    Build(R"({"listPlanes":[{"level":3,"parkingIndex":0}]})");
    mm->Drops().CancelInvoke("RepeatDropAFreeBox");
    D().IS_AIR_DROP_EFFECT = true;
    mm->Boosts().StartSpeedUp(100);
    mm->Boosts().StartSpeedUp5X();
    // A level 3 unit earns 19 a second, and the boosts multiply: 19 * 2 * 5 = 190. When the
    // five-fold boost ends at 60 s, 19 * 2 = 38 is left, with about 40 s of the double boost to
    // go.
    EXPECT_EQ(mm->Labels().incomeLabel, "190/s");
    EXPECT_EQ(D().COIN_SPEED_UP_5X, 60);
    t.Run(59.5);
    EXPECT_TRUE(D().IS_AIR_DROP_EFFECT);
    t.Run(1);
    EXPECT_EQ(D().COIN_SPEED_UP_5X, 0);
    EXPECT_FALSE(D().IS_AIR_DROP_EFFECT);
    EXPECT_EQ(mm->Labels().incomeLabel, "38/s");
    EXPECT_TRUE(mm->Labels().speedUpCoinEffectVisible) << "the 2x boost still runs";
}

TEST_F(BoxesAndBoostsTest, AutoMergeTakesTheLowestPairOntoTheFirstOfThem) {
    Build(
        R"({"listPlanes":[{"level":3,"parkingIndex":0},{"level":1,"parkingIndex":1},{"level":3,"parkingIndex":2},{"level":1,"parkingIndex":3}]})");
    mm->Boosts().StartAutoMerge(5);
    // Half a second in, the slide is under way: a unit at rest sits at the zero position of its
    // place, so any other value means it is moving. The merge itself is complete by 1.15 s.
    t.Run(0.55);
    EXPECT_NE(Unit(3)->localPosition, Vec3()) << "the second unit slides over to the first";
    t.Run(0.6);
    // Both levels have a pair and place 0 comes first, but the level 1 pair wins as the lower one.
    // The result stands on place 1, where the first of the two was, and place 3 is freed.
    EXPECT_EQ(LevelAt(1), 2);
    EXPECT_TRUE(Place(3)->IsEmpty());
    EXPECT_EQ(LevelAt(0), 3);
    EXPECT_EQ(LevelAt(2), 3);
    EXPECT_EQ(D().UnlockPlaneLevel(), 2) << "a merge by auto-merge unlocks like a manual one";
    EXPECT_EQ(dialogs.newPlaneTips, std::vector<int>{2});
}

TEST_F(BoxesAndBoostsTest, PairChoiceIsTheLowestLevelBelowTheTop) {
    Build(
        R"({"listPlanes":[{"level":35,"parkingIndex":0},{"level":4,"parkingIndex":1},{"level":35,"parkingIndex":2},{"level":4,"parkingIndex":3}]})");
    std::vector<MergePlane*> units{Unit(0), Unit(1), Unit(2), Unit(3)};
    auto pair = BoardBoosts::GetTheSmallPlaneInArrary(units);
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->first, Unit(1));
    EXPECT_EQ(pair->second, Unit(3));
    // Two units of level 35 do not count as a pair because that level cannot merge further, and
    // the single level 4 has no partner, so the result is empty.
    EXPECT_FALSE(BoardBoosts::GetTheSmallPlaneInArrary({Unit(0), Unit(2), Unit(1)}));
}

TEST_F(BoxesAndBoostsTest, AutoMergeWithNothingToMergeStillCountsDown) {
    Build(R"({"listPlanes":[{"level":35,"parkingIndex":0},{"level":35,"parkingIndex":1}]})");
    mm->Boosts().StartAutoMerge(3);
    t.Run(3.1);
    EXPECT_EQ(D().PLANE_AUTO_MERGE, 0);
    EXPECT_EQ(LevelAt(0), 35);
    EXPECT_EQ(LevelAt(1), 35);
}

TEST_F(BoxesAndBoostsTest, AutoMergeOpensBoxesButNotAirDropBoxes) {
    Build(R"({"listPlanes":[],"listBoxes":[{"planeLevel":2,"boxType":0,"parkingIndex":0},)"
          R"({"planeLevel":3,"boxType":3,"parkingIndex":1},{"planeLevel":4,"boxType":2,"parkingIndex":2}]})");
    mm->Boosts().StartAutoMerge(1);
    // A single frame is enough because auto-merge opens boxes directly, without the wait or the
    // animation. Types 0 and 3 become units, while type 2 stays closed as its offer has to be
    // answered first.
    t.Run(1.0 / 60);
    EXPECT_EQ(LevelAt(0), 2) << "opened at once";
    EXPECT_EQ(LevelAt(1), 3);
    ASSERT_TRUE(Place(2)->GetBox());
    EXPECT_FALSE(Place(2)->GetBox()->opened);
    EXPECT_EQ(t.device.audio.CountOf("mergeNew"), 0) << "no animation and no sound";
}

TEST_F(BoxesAndBoostsTest, AutoMergeWaitsBehindADialogWhileItsTimeRuns) {
    Build(R"({"listPlanes":[{"level":1,"parkingIndex":0},{"level":1,"parkingIndex":1}]})");
    dialogs.open = true;
    mm->Boosts().StartAutoMerge(3);
    // A pair merges within about 1.2 s on a free board, so 3.2 s would have been ample time
    // without the dialog. The boost is used up all the same.
    t.Run(3.2);
    EXPECT_EQ(D().PLANE_AUTO_MERGE, 0);
    EXPECT_EQ(LevelAt(0), 1);
    EXPECT_EQ(LevelAt(1), 1);
}

TEST_F(BoxesAndBoostsTest, AutoMergeOnlyMergesOnAShownBoard) {
    Build(
        R"({"listPlanes":[{"level":1,"parkingIndex":0},{"level":1,"parkingIndex":1}],"listBoxes":[{"planeLevel":1,"boxType":0,"parkingIndex":2}]})");
    panel->Hide();
    mm->Boosts().StartAutoMerge(2);
    t.Run(2.1);
    EXPECT_EQ(LevelAt(0), 1);
    EXPECT_EQ(LevelAt(1), 1);
    // The opened box even adds a third level 1 unit, and still no pair is merged while the panel
    // is hidden.
    EXPECT_EQ(LevelAt(2), 1) << "boxes are opened even while the board is hidden";
}

}  // namespace
}  // namespace mr::testing
