// The board's units and boxes on their places: start and restore, the save, the places' layout,
// dragging, merging and selling, and a unit's own income tick.
#include "merge/BoardFixture.h"

#include "merge/FlyBox.h"

#include <algorithm>
#include <functional>
#include <set>

#include "data/SaveKeys.h"
#include "gfx/Canvas.h"
#include "merge/MergeParticle.h"
#include "ui/Label.h"

namespace mr::testing {
namespace {

using MergeBoardTest = BoardFixture;

// ---------------------------------------------------------------- start and restore

TEST_F(MergeBoardTest, FreshInstallShowsOneLevelOneUnitAndStartingBalances) {
    // Build gets no board text and no place count, so the board starts from an empty store: four
    // places, one level-1 unit on the first and nothing to catch up on from time away.
    Build();
    EXPECT_EQ(static_cast<int>(panel->places.size()), 4);
    EXPECT_EQ(LevelAt(0), 1);
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(Place(i)->IsEmpty());
    EXPECT_EQ(D().PlayerCoin(), 200);
    EXPECT_EQ(D().PlayerGem(), 1);
    EXPECT_EQ(mm->Away().spanMinutes, 0);
    EXPECT_EQ(mm->Labels().coinLabel, "200");
    EXPECT_EQ(mm->Labels().gemLabel, "1");
    // The whole income is the one level-1 unit at 4 a second. The income labels checked further
    // down use the same figure, with 9 for a level-2 unit.
    EXPECT_EQ(mm->Labels().incomeLabel, "4/s");
    EXPECT_TRUE(dialogs.offline.empty());
    EXPECT_TRUE(mm->Units().loadData);
}

// The board has 4 places, so indexes 0 to 3 exist. Index 4 is one past the end, box type 7 is no
// known kind, and two records claim index 1, where the one that comes first in the text wins even
// though its level is lower.
TEST_F(MergeBoardTest, RestoreSkipsFarIndexesAndUnknownBoxKindsAndKeepsTheFirstOfSharedIndexes) {
    Build(
        R"({"listPlanes":[{"level":2,"parkingIndex":1},{"level":5,"parkingIndex":4},{"level":3,"parkingIndex":1}],)"
        R"("listBoxes":[{"planeLevel":1,"boxType":7,"parkingIndex":0},{"planeLevel":2,"boxType":3,"parkingIndex":2}]})");
    EXPECT_TRUE(mm->Units().loadData);
    EXPECT_TRUE(Place(0)->IsEmpty()) << "a box of type 7 is skipped";
    EXPECT_EQ(Place(1)->childAnchor->ChildCount(), 1) << "a place holds one unit";
    EXPECT_EQ(LevelAt(1), 2) << "the first record of index 1 stands";
    EXPECT_EQ(t.Saved(BoardUnits::KEY_SET_ASIDE).find(R"({"level":3,"parkingIndex":1})") != std::string::npos,
              true)
        << "the second is kept with the whole text";
    ASSERT_TRUE(Place(2)->GetBox());
    EXPECT_EQ(Place(2)->GetBox()->giftBoxType, GiftBoxType::BattleBox);
    EXPECT_EQ(Place(2)->GetBox()->planeIndex, 2);
    EXPECT_TRUE(Place(3)->IsEmpty()) << "index 4 is beyond 4 places and skipped";
    // The flag follows a restored box of type 2, as the next test shows. Here the only box that
    // came back is of type 3, so it stays off.
    EXPECT_FALSE(D().IS_AIR_DROP_EFFECT);
}

// An air-drop box that is still on the board after a restart must go on counting as the current
// air drop, so the flag has to be set again from the restored box.
TEST_F(MergeBoardTest, RestoredAirDropBoxBlocksNewAirDrops) {
    D().SetUnlockPlaneLevel(8);
    Build(R"({"listPlanes":[],"listBoxes":[{"planeLevel":2,"boxType":2,"parkingIndex":3}]})");
    EXPECT_TRUE(D().IS_AIR_DROP_EFFECT);
    // Twenty attempts in a row, so a block that held only for the first call would show up.
    for (int i = 0; i < 20; ++i) mm->Drops().RepeatFlyBox();
    EXPECT_FALSE(panel->flyBox->IsFlying());
    EXPECT_EQ(Place(3)->GetBox()->giftBoxType, GiftBoxType::FlyBox);
}

// A stored board that cannot be restored whole: what reads is restored, the text is kept under its
// own key where nothing overwrites it, and the board saves as usual from then on.
TEST_F(MergeBoardTest, UnrestorableBoardIsSetAsideAndWhatCanBeReadIsRestored) {
    // Each text goes to the store as it stands. The board then keeps the records that read and
    // whose place exists and is free, and savedAfter is that remainder in the form the game itself
    // writes.
    struct Case {
        const char* text;
        const char* savedAfter;  // the board as the next save writes it
    } cases[] = {
        {"{\"listPlanes\":[{\"level\":1,", R"({"listPlanes":[],"listBoxes":[]})"},
        {R"({"listPlanes":[{"level":4,"parkingIndex":0},{"level":36,"parkingIndex":1},{"level":2,"parkingIndex":2}]})",
         R"({"listPlanes":[{"level":4,"parkingIndex":0},{"level":2,"parkingIndex":2}],"listBoxes":[]})"},
        {R"({"listPlanes":[{"level":4,"parkingIndex":0},{"parkingIndex":1}]})",
         R"({"listPlanes":[{"level":4,"parkingIndex":0}],"listBoxes":[]})"},
        {R"({"listPlanes":[{"level":4,"parkingIndex":0},{"level":4,"parkingIndex":-1}]})",
         R"({"listPlanes":[{"level":4,"parkingIndex":0}],"listBoxes":[]})"},
        {R"({"listPlanes":[{"level":4,"parkingIndex":0}],"listBoxes":[{"planeLevel":0,"boxType":0,"parkingIndex":1}]})",
         R"({"listPlanes":[{"level":4,"parkingIndex":0}],"listBoxes":[]})"},
        // A level written as text reads as its number; an empty one does not read.
        {R"({"listPlanes":[{"level":"2","parkingIndex":1},{"level":"","parkingIndex":2}]})",
         R"({"listPlanes":[{"level":2,"parkingIndex":1}],"listBoxes":[]})"},
        {R"({"listPlanes":[{"level":3,"parkingIndex":9}],"listBoxes":[{"planeLevel":1,"boxType":7,"parkingIndex":0}]})",
         R"({"listPlanes":[],"listBoxes":[]})"},
        {R"({"listPlanes":"many","listBoxes":[{"planeLevel":2,"boxType":1,"parkingIndex":3}]})",
         R"({"listPlanes":[],"listBoxes":[{"planeLevel":2,"boxType":1,"parkingIndex":3}]})"},
        // Records sharing a place: the first stands, the rest are in the text kept aside.
        {R"({"listPlanes":[{"level":3,"parkingIndex":0},{"level":5,"parkingIndex":0},{"level":7,"parkingIndex":0}],)"
         R"("listBoxes":[{"planeLevel":2,"boxType":0,"parkingIndex":0}]})",
         R"({"listPlanes":[{"level":3,"parkingIndex":0}],"listBoxes":[]})"},
        {R"({"listPlanes":[{"level":3,"parkingIndex":1}],"listBoxes":[{"planeLevel":2,"boxType":1,"parkingIndex":1},)"
         R"({"planeLevel":4,"boxType":0,"parkingIndex":2}]})",
         R"({"listPlanes":[{"level":3,"parkingIndex":1}],"listBoxes":[{"planeLevel":4,"boxType":0,"parkingIndex":2}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        t.engine.ClearScene();
        // The event lists belong to the context, which is shared by all the cases. Emptying them
        // leaves only the board built next to answer the pause call below, so no handler of an
        // earlier case can write its board over this one's.
        t.ctx->scene.onApplicationPause.Clear();
        t.ctx->scene.onApplicationQuit.Clear();
        // A different text would take the next slot while this one is filled, so without the
        // delete the second case would find the first case's text under the plain key.
        t.prefs->DeleteKey(BoardUnits::KEY_SET_ASIDE);
        t.log.Clear();
        Build(c.text);
        // Loading counts as done even when nothing could be read.
        EXPECT_TRUE(mm->Units().loadData);
        // This reads the units and boxes now on the board and writes nothing, so it checks the
        // restore apart from the save that follows.
        EXPECT_EQ(BoardNow(), c.savedAfter) << "what could be read is on the board";
        for (ParkingPlace* p : panel->places) EXPECT_LE(p->childAnchor->ChildCount(), 1);
        EXPECT_EQ(t.Saved(BoardUnits::KEY_SET_ASIDE), c.text) << "the stored text is kept whole";
        EXPECT_TRUE(t.log.Contains(std::string("kept under ") + BoardUnits::KEY_SET_ASIDE));
        t.ctx->scene.onApplicationPause.Invoke(true);  // leaving the app saves
        EXPECT_EQ(t.Saved(BoardUnits::KEY_LIST_PLANES), c.savedAfter);
        EXPECT_EQ(t.Saved(BoardUnits::KEY_SET_ASIDE), c.text) << "no save touches the text set aside";
        t.ctx->scene.onApplicationPause.Invoke(false);
    }
}

// A text longer than any board the game writes (12 places) is not read at all, and not kept aside
// either, where it would go along with every save for good.
TEST_F(MergeBoardTest, ABoardTextLongerThanAnyBoardIsNeitherReadNorKept) {
    // 2000 records of 28 characters with their commas make a text of about 58,000 characters. Each
    // record is valid on its own, level 3 on an index from 0 to 3, so only the length can be the
    // reason for refusing it; had it been read, units would stand on the board.
    std::string text = R"({"listPlanes":[)";
    for (int i = 0; i < 2000; ++i)
        text += std::string(i ? "," : "") + R"({"level":3,"parkingIndex":)" + std::to_string(i % 4) + "}";
    text += R"(],"listBoxes":[]})";
    // Makes sure the text really is over the limit, so the test cannot pass on a text that was
    // short enough to read.
    ASSERT_GT(text.size(), SaveKeyRuleOf(BoardUnits::KEY_LIST_PLANES)->maxChars);
    Build(text);
    EXPECT_TRUE(mm->Units().loadData);
    EXPECT_EQ(BoardNow(), R"({"listPlanes":[],"listBoxes":[]})");
    EXPECT_FALSE(t.prefs->HasKey(BoardUnits::KEY_SET_ASIDE));
    EXPECT_TRUE(t.log.Contains("longer than any board"));
}

// Texts set aside fill numbered slots: the plain key first, then _2, _3 and so on. A text that is
// already kept is not stored a second time, and a full set gives up its last slot rather than
// growing.
TEST_F(MergeBoardTest, SetAsideTextsTakeTheirOwnSlotsAndAReadableBoardSetsNothingAside) {
    // Neither level can be restored, as the table above drops even level 36, so both texts have to
    // be set aside. They differ only in that number, which is enough to make them two texts.
    const std::string first = R"({"listPlanes":[{"level":99,"parkingIndex":0}]})";
    const std::string second = R"({"listPlanes":[{"level":98,"parkingIndex":0}]})";
    Build(first);
    EXPECT_EQ(t.Saved(BoardUnits::KEY_SET_ASIDE), first);
    t.prefs->SetString(BoardUnits::KEY_LIST_PLANES, first);
    // Reload passes Build an empty text, which Build does not store, so the new board reads what
    // was just put under the key.
    Reload();
    EXPECT_FALSE(t.prefs->HasKey(std::string(BoardUnits::KEY_SET_ASIDE) + "_2")) << "the same text once";
    t.prefs->SetString(BoardUnits::KEY_LIST_PLANES, second);
    Reload();
    EXPECT_EQ(t.Saved(BoardUnits::KEY_SET_ASIDE), first);
    EXPECT_EQ(t.Saved(std::string(BoardUnits::KEY_SET_ASIDE) + "_2"), second);
    // The first two slots are taken by now. The texts broken 3, broken 4 and broken 5 fill slots 3
    // to 5, and broken 6 finds none free and replaces broken 5 in the last one.
    for (int i = 3; i <= BoardUnits::SET_ASIDE_SLOTS + 1; ++i) {
        t.prefs->SetString(BoardUnits::KEY_LIST_PLANES, "broken " + std::to_string(i));
        Reload();
    }
    EXPECT_EQ(t.Saved(std::string(BoardUnits::KEY_SET_ASIDE) + "_5"), "broken 6")
        << "once every slot is taken the last one is reused";
    EXPECT_FALSE(t.prefs->HasKey(std::string(BoardUnits::KEY_SET_ASIDE) + "_6"));

    // This text has no box list at all and still reads as a whole board: nothing is logged as
    // kept, and the unit stands on its place.
    t.prefs->SetString(BoardUnits::KEY_LIST_PLANES, R"({"listPlanes":[{"level":3,"parkingIndex":1}]})");
    t.log.Clear();
    Reload();
    EXPECT_FALSE(t.log.Contains("kept under"));
    EXPECT_EQ(LevelAt(1), 3);
}

// The stored order of the records does not matter. The units come in as index 2 then 0 and are
// written back as 0 then 2, because the save goes by place and not by the order of loading.
TEST_F(MergeBoardTest, SaveWritesUnitsAndBoxesInBoardOrder) {
    Build(R"({"listPlanes":[{"level":3,"parkingIndex":2},{"level":1,"parkingIndex":0}],)"
          R"("listBoxes":[{"planeLevel":1,"boxType":0,"parkingIndex":3}]})");
    // The pause event is what makes the board save, so no other call is needed before the store is
    // read.
    t.ctx->scene.onApplicationPause.Invoke(true);
    EXPECT_EQ(t.Saved(BoardUnits::KEY_LIST_PLANES),
              R"({"listPlanes":[{"level":1,"parkingIndex":0},{"level":3,"parkingIndex":2}],)"
              R"("listBoxes":[{"planeLevel":1,"boxType":0,"parkingIndex":3}]})");
    EXPECT_EQ(t.Saved("QIM_PLAYER_COIN"), "200") << "the save also writes the coin balance";
}

TEST_F(MergeBoardTest, PlaceLayoutInCentredRows) {
    struct Case {
        int count;
        std::vector<int> rows;
    } cases[] = {{4, {2, 2}},    {5, {2, 2, 1}},  {6, {2, 2, 2}},  {7, {3, 3, 1}}, {8, {3, 3, 2}},
                 {9, {3, 3, 3}}, {10, {4, 4, 2}}, {11, {4, 4, 3}}, {12, {4, 4, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<int> rows;
        // Rows start at height 0 and go down, so 1 matches no row and the first place opens one.
        float lastY = 1;
        float sumX = 0;
        for (int i = 0; i < c.count; ++i) {
            const Vec3 p = MergePanel::PlacePosition(i, c.count);
            if (p.y != lastY) {
                // At the first place there is no finished row to check yet. Later a change of
                // height means the row before is complete, and its x positions must cancel out
                // around the centre.
                if (!rows.empty()) {
                    EXPECT_NEAR(sumX, 0, 1e-3) << "each row is centred";
                }
                rows.push_back(0);
                sumX = 0;
                lastY = p.y;
            }
            ++rows.back();
            sumX += p.x;
            // The row number comes from the rows counted so far: 0 for the first, -180 for the
            // second and -360 for the third.
            EXPECT_EQ(p.y, -180.0f * static_cast<float>(rows.size() - 1));
        }
        EXPECT_NEAR(sumX, 0, 1e-3) << "the last row is centred too";
        EXPECT_EQ(rows, c.rows);
    }
    // Five places lie in rows of 2, 2 and 1, so the one with index 4 stands alone in the third
    // row: two steps of 180 down, and in the middle.
    EXPECT_EQ(MergePanel::PlacePosition(4, 5), Vec3(0, -360, 0)) << "the single place of a board of 5";
    // Indexes 8 to 11 are the last full row of four, at x -270, -90, 90 and 270.
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(MergePanel::PlacePosition(8 + j, 12).x, -270.0f + 180.0f * static_cast<float>(j));
}

TEST_F(MergeBoardTest, StoredPlaceCountIsKeptWithinTheBoardsLimits) {
    // The stored count is only a wish: the board is built with at least 4 and at most 12 places,
    // whatever number the store holds.
    struct Case {
        int stored, places;
    } cases[] = {{7, 7}, {0, 4}, {2, 4}, {-3, 4}, {40, 12}, {2000000000, 12}, {12, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        t.engine.ClearScene();
        t.ctx->scene.onApplicationPause.Clear();
        // Build is called without a count and leaves this value alone, so the board meets it
        // exactly as stored.
        D().SetNumOfPlaces(c.stored);
        Build();
        EXPECT_EQ(static_cast<int>(panel->places.size()), c.places);
        // A level-up's place counts from the board as built, so the next start shows it too.
        if (c.places < MergeDataManager::BASE_PLACE_MAX) {
            // With 2 stored, the board is built with 4 places, and a level-up has to store 5.
            // Counting on from the stored 2 would give 3, and the new place would be gone at the
            // next start.
            panel->SpawnPlaceByLevelUp();
            EXPECT_EQ(D().NumOfPlaces(), c.places + 1);
        }
    }
    // The last case left a board of 12 standing, so this asks for a place beyond the limit.
    panel->SpawnPlaceByLevelUp();
    EXPECT_EQ(static_cast<int>(panel->places.size()), 12) << "never a thirteenth place";
}

TEST_F(MergeBoardTest, LevelUpPlaceIsLaidOutAndCounted) {
    Build();
    panel->SpawnPlaceByLevelUp();
    EXPECT_EQ(static_cast<int>(panel->places.size()), 5);
    EXPECT_EQ(D().NumOfPlaces(), 5);
    EXPECT_EQ(Place(4)->localPosition, Vec3(0, -360, 0));
    EXPECT_EQ(Place(4)->GetPlaceIndex(), 4);
}

// ---------------------------------------------------------------- dragging

TEST_F(MergeBoardTest, DropDecisions) {
    // Each case is one drag on a board of four places. The expected levels cover all four, so a
    // unit that was lost, doubled or left behind shows up as well as one that went to the wrong
    // place.
    struct Case {
        const char* name;
        const char* board;
        int from, to;
        std::vector<int> expect;  // levels on places 0..3 afterwards (0: no unit)
    } cases[] = {
        {"move to an empty place", R"({"listPlanes":[{"level":2,"parkingIndex":0}]})", 0, 3, {0, 0, 0, 2}},
        {"swap different levels",
         R"({"listPlanes":[{"level":2,"parkingIndex":0},{"level":5,"parkingIndex":1}]})",
         0,
         1,
         {5, 2, 0, 0}},
        {"two level-35 units swap",
         R"({"listPlanes":[{"level":35,"parkingIndex":0},{"level":35,"parkingIndex":2}]})",
         0,
         2,
         {35, 0, 35, 0}},
        {"back on its own place", R"({"listPlanes":[{"level":2,"parkingIndex":1}]})", 1, 1, {0, 2, 0, 0}},
        {"onto a box returns",
         R"({"listPlanes":[{"level":2,"parkingIndex":0}],"listBoxes":[{"planeLevel":1,"boxType":1,"parkingIndex":1}]})",
         0,
         1,
         {2, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.engine.ClearScene();
        t.ctx->scene.onApplicationPause.Clear();
        Build(c.board);
        // Place 1 is the only place that holds a box in these cases, so looking at it alone is
        // enough.
        const int boxesBefore = Place(1)->GetBox() ? 1 : 0;
        Drag(c.from, c.to);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(LevelAt(i), c.expect[static_cast<size_t>(i)]) << "place " << i;
        for (int i = 0; i < 4; ++i)
            if (MergePlane* u = Unit(i)) {
                // A move changes two links, the place's unit and the unit's place. Both must agree
                // after a swap too, and the unit must be drawn at its new place, back at its
                // resting depth.
                EXPECT_EQ(u->parkingPlace, Place(i));
                EXPECT_NEAR(u->ScreenPosition().x, Place(i)->ScreenPosition().x, 0.01);
                EXPECT_NEAR(u->ScreenPosition().y, Place(i)->ScreenPosition().y, 0.01);
                EXPECT_EQ(u->depth, MergePlane::DEPTH_REST);
            }
        EXPECT_EQ(Place(1)->GetBox() ? 1 : 0, boxesBefore) << "a box stays where it is";
        EXPECT_FALSE(Statics().IsDragging);
    }
}

TEST_F(MergeBoardTest, UnitDroppedFarFromPlacesAndRecycleReturns) {
    Build();
    // A spot near neither a place nor the recycle spot: the unit goes home, and the unchanged
    // coins show that it was not sold.
    DragTo(0, {600, 1200});
    EXPECT_EQ(LevelAt(0), 1);
    EXPECT_EQ(D().PlayerCoin(), 200);
}

TEST_F(MergeBoardTest, DraggedUnitFollowsTheFingerAboveTheOthers) {
    Build(R"({"listPlanes":[{"level":2,"parkingIndex":0}]})");
    MergePlane* u = Unit(0);
    const ui::Vec2 a = u->ScreenPosition();
    Pointer(PointerEvent::Type::Down, a);
    Pointer(PointerEvent::Type::Move, {a.x, a.y - 24});
    EXPECT_NEAR(u->ScreenPosition().y, a.y, 0.01) << "a drag's first movement is ignored";
    // The pointer goes from 24 above the start to 76 below it, which is 100 down. The unit moves
    // by that 100 and not by 76, because the drag is measured from where the ignored first
    // movement ended.
    Pointer(PointerEvent::Type::Move, {a.x + 100, a.y + 76});
    EXPECT_NEAR(u->ScreenPosition().x, a.x + 100, 0.01);
    EXPECT_NEAR(u->ScreenPosition().y, a.y + 100, 0.01);
    EXPECT_EQ(u->depth, MergePlane::DEPTH_DRAGGED);
    EXPECT_FALSE(u->levelTag->ActiveSelf());
    EXPECT_TRUE(Statics().IsDragging);
    Pointer(PointerEvent::Type::Up, {a.x + 100, a.y + 76});
    EXPECT_TRUE(u->levelTag->ActiveSelf());
}

TEST_F(MergeBoardTest, TouchingASecondUnitDuringADragLeavesItWhereItWas) {
    Build(R"({"listPlanes":[{"level":2,"parkingIndex":0},{"level":4,"parkingIndex":1}]})");
    MergePlane* first = Unit(0);
    MergePlane* second = Unit(1);
    // The units are pressed directly rather than through the fixture's single pointer, which
    // cannot hold one unit while it touches another.
    first->OnPressed(true, first->BoardPosition());
    ASSERT_TRUE(Statics().IsDragging);
    second->OnPressed(true, second->BoardPosition());
    EXPECT_FALSE(Statics().IsDragging) << "the second touch drops it and clears the flag";
    EXPECT_EQ(LevelAt(1), 4);
    EXPECT_EQ(second->localPosition, Vec3());
    // A drag that reaches the second unit after its press was dropped must not move it: it stays
    // at the zero offset of its own place.
    second->OnDragged(Place(3)->BoardPosition());
    EXPECT_EQ(second->localPosition, Vec3()) << "the second unit is not being dragged";
}

TEST_F(MergeBoardTest, RecycleSellsForTheLevelsFirstPrice) {
    Build(R"({"listPlanes":[{"level":3,"parkingIndex":0},{"level":1,"parkingIndex":1}]})");
    // Price lists count from 0, so index 2 is level 3, the level of the unit being sold.
    D().SetPriceCoin(2, 99999);  // the current price is higher; the refund is the first price
    const int64_t before = D().PlayerCoin();
    DragTo(0, panel->Shown().recycleObj.screenPosition);
    // A sold unit may still hang on its place until the frame ends, so either an empty place or a
    // unit on its way out is right here. One more frame must leave the place empty.
    EXPECT_TRUE(Place(0)->IsEmpty() || Place(0)->childAnchor->Child(0)->IsDestroying());
    t.Run(1.0 / 60);
    EXPECT_TRUE(Place(0)->IsEmpty());
    EXPECT_EQ(D().PlayerCoin(), before + MergeDataManager::BASE_PRICE_ALL[2]);
    EXPECT_EQ(t.device.audio.CountOf("watchAdsToCoin"), 1);
    EXPECT_EQ(mm->Labels().incomeLabel, "4/s") << "the income no longer counts the sold unit";
}

TEST_F(MergeBoardTest, RecycleNeedsTheUnitWithinATenthOfAUnitOfTheSpot) {
    Build(R"({"listPlanes":[{"level":3,"parkingIndex":0}]})");
    const ui::Vec2 spot = panel->Shown().recycleObj.screenPosition;
    // Two pixels beyond the limit, then two pixels within it. The first drop sends the unit home,
    // which is what lets the second drag pick it up from place 0 again.
    DragTo(0, {spot.x + ui::BoardSpace::ToPixels(0.1f) + 2, spot.y});
    EXPECT_EQ(LevelAt(0), 3) << "just outside 0.1 world units: back home";
    DragTo(0, {spot.x + ui::BoardSpace::ToPixels(0.1f) - 2, spot.y});
    t.Run(1.0 / 60);
    EXPECT_TRUE(Place(0)->IsEmpty());
}

TEST_F(MergeBoardTest, NearestPlaceIsTheFirstWithinFifteenHundredths) {
    Build();
    const Vec3 p0 = Place(0)->BoardPosition(), p1 = Place(1)->BoardPosition();
    // A unit dropped 0.149 away still finds the place, while at 0.151 there is none and the call
    // returns null, so callers have to expect a null.
    EXPECT_EQ(panel->GetNearestPlace({p0.x + 0.149f, p0.y}), Place(0));
    EXPECT_EQ(panel->GetNearestPlace({p0.x, p0.y + 0.151f}), nullptr);
    // Halfway between two places both are closer than 0.15: the one created first wins.
    EXPECT_EQ(panel->GetNearestPlace({(p0.x + p1.x) / 2, p0.y}), Place(0));
    EXPECT_NEAR(Distance(p0, p1), ui::BoardSpace::ToWorld(180), 1e-5) << "places stand 180 px apart";
}

// ---------------------------------------------------------------- merging

TEST_F(MergeBoardTest, FirstMergeToANewLevelUnlocksItWithoutExperience) {
    Build(
        R"({"listPlanes":[{"level":1,"parkingIndex":0},{"level":1,"parkingIndex":1},{"level":1,"parkingIndex":2},{"level":1,"parkingIndex":3}]})");
    // The result is made on place 1 at the moment of the drop but stays hidden. The sound and the
    // particle come next, and the reveal last, when the dragged unit also leaves its place.
    Drag(0, 1);
    MergePlane* merged = Unit(1);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->level, 2);
    EXPECT_FALSE(merged->ActiveSelf()) << "hidden until 0.3 s after the drop";
    EXPECT_EQ(LevelAt(0), 1) << "the dragged unit still holds its place meanwhile";
    // About 0.14 s after the drop, counting the frame the drag itself ran: late enough for the
    // sound and the particle, too early for the reveal. The next wait passes the 0.3 s mark.
    t.Run(0.12);
    EXPECT_EQ(t.device.audio.CountOf("mergeNew"), 1);
    EXPECT_EQ(Place(1)->mergeParticle->Plays(), 1);
    t.Run(0.25);
    EXPECT_TRUE(merged->ActiveSelf());
    EXPECT_TRUE(Place(0)->IsEmpty());
    EXPECT_EQ(D().UnlockPlaneLevel(), 2);
    EXPECT_EQ(dialogs.newPlaneTips, std::vector<int>{2});
    EXPECT_EQ(D().PlayerEXP(), 0) << "the new-unit dialog grants this merge's experience";
    EXPECT_EQ(mm->Labels().incomeLabel, "17/s") << "9 for the new level 2 and 4 + 4 for the other two";

    // The same merge again, now to a level already unlocked: no dialog opens, so the merge grants
    // its experience itself.
    Drag(2, 3);
    t.Run(0.4);
    EXPECT_EQ(LevelAt(3), 2);
    EXPECT_EQ(dialogs.newPlaneTips.size(), 1u) << "level 2 is no longer new";
    EXPECT_EQ(D().PlayerEXP(), MergeDataManager::BASE_PLANE_EXP[1]);
    EXPECT_EQ(D().UnlockPlaneLevel(), 2);
}

// For the 0.3 s between a merge and its reveal the unit merged away still stands on its place and
// the result waits hidden: neither can be picked up, dropped on or sold, and a save in the window
// holds the board as it will be.
TEST_F(MergeBoardTest, AMergeInItsWindowTakesNoPressDropOrSale) {
    D().SetUnlockPlaneLevel(3);  // level 2 is not new: no dialog over the board
    // A case gives the second move tried while the merge of places 0 and 1 waits for its reveal.
    // All four must end on the same board, as if that move had not been made.
    struct Case {
        const char* name;
        std::function<void(BoardFixture&)> second;  // what the player tries in the window
        const char* boardAfter;
    } cases[] = {
        {"the leaving unit dragged onto a third", [](BoardFixture& f) { f.Drag(0, 2); },
         R"({"listPlanes":[{"level":2,"parkingIndex":1},{"level":1,"parkingIndex":2}],"listBoxes":[]})"},
        {"the leaving unit sold",
         [](BoardFixture& f) { f.DragTo(0, f.panel->Shown().recycleObj.screenPosition); },
         R"({"listPlanes":[{"level":2,"parkingIndex":1},{"level":1,"parkingIndex":2}],"listBoxes":[]})"},
        {"a third dropped onto the leaving unit", [](BoardFixture& f) { f.Drag(2, 0); },
         R"({"listPlanes":[{"level":2,"parkingIndex":1},{"level":1,"parkingIndex":2}],"listBoxes":[]})"},
        {"a third dropped onto the hidden result", [](BoardFixture& f) { f.Drag(2, 1); },
         R"({"listPlanes":[{"level":2,"parkingIndex":1},{"level":1,"parkingIndex":2}],"listBoxes":[]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.engine.ClearScene();
        t.ctx->scene.onApplicationPause.Clear();
        t.ctx->scene.onApplicationQuit.Clear();
        Build(
            R"({"listPlanes":[{"level":1,"parkingIndex":0},{"level":1,"parkingIndex":1},{"level":1,"parkingIndex":2}]})");
        // Coins and experience outlive the scene and add up from case to case, so each case
        // measures from its own start.
        const int64_t coins = D().PlayerCoin(), exp = D().PlayerEXP();
        Drag(0, 1);
        EXPECT_EQ(
            BoardNow(),
            R"({"listPlanes":[{"level":2,"parkingIndex":1},{"level":1,"parkingIndex":2}],"listBoxes":[]})")
            << "saved in the window: the merged unit, not the one on its way out";
        // A drag runs one frame for each of its four pointer events, so this one lets go about
        // 0.07 s after the merge's drop, well before the reveal at 0.3 s.
        c.second(*this);
        t.Run(0.5);
        EXPECT_EQ(BoardNow(), c.boardAfter);
        EXPECT_EQ(D().PlayerCoin(), coins) << "nothing sold";
        EXPECT_EQ(D().PlayerEXP(), exp + MergeDataManager::BASE_PLANE_EXP[1]) << "one merge's experience";
        ASSERT_TRUE(Unit(1));
        EXPECT_TRUE(Unit(1)->ActiveSelf()) << "the result is revealed";
        EXPECT_EQ(mm->Labels().incomeLabel, "13/s") << "9 for level 2 and 4 for the level-1 unit";
    }
}

// In an automatic merge it is the second unit that slides away, and it must be as untouchable as
// one the player dragged: it cannot be sold, nor merged with the third level-1 unit.
TEST_F(MergeBoardTest, AutoMergesSecondUnitInItsWindowTakesNoPressOrSale) {
    D().SetUnlockPlaneLevel(3);
    Build(
        R"({"listPlanes":[{"level":1,"parkingIndex":0},{"level":1,"parkingIndex":1},{"level":1,"parkingIndex":2}]})");
    const int64_t coins = D().PlayerCoin();
    mm->Boosts().AutoMergePlane(Unit(1), Unit(0));  // unit 1 slides onto unit 0 and merges
    ASSERT_TRUE(Unit(1)->InMergeWindow());
    DragTo(1, panel->Shown().recycleObj.screenPosition);
    Drag(1, 2);
    // The flag being off shows that the presses were refused outright, not that a drag began and
    // was undone.
    EXPECT_FALSE(Statics().IsDragging);
    t.Run(0.5);
    EXPECT_EQ(BoardNow(),
              R"({"listPlanes":[{"level":2,"parkingIndex":0},{"level":1,"parkingIndex":2}],"listBoxes":[]})");
    EXPECT_EQ(D().PlayerCoin(), coins);
    // Auto-merge's own pick passes over a merge in its window.
    Drag(2, 0);  // a level 1 onto a level 2: they swap
    t.Run(0.5);
    mm->Boosts().existPlanes.clear();
    // Place 0 now holds the level 1 and place 2 the level 2. Two units of different levels offer
    // no merge, so the pick comes back empty.
    EXPECT_FALSE(BoardBoosts::GetTheSmallPlaneInArrary({Unit(0), Unit(2)}));
}

// The screen's dialogs may be null. Each step here reaches a point that would open one: a new
// unit, a player level, an air-drop offer and the earnings from time away. The game state must
// move on without it.
TEST_F(MergeBoardTest, WithoutDialogsTheBoardStillRuns) {
    D().SetPlayerEXP(4);
    Build(
        R"({"listPlanes":[{"level":1,"parkingIndex":0},{"level":1,"parkingIndex":1},{"level":2,"parkingIndex":2}],)"
        R"("listBoxes":[{"planeLevel":1,"boxType":2,"parkingIndex":3}]})",
        0, /*withDialogs=*/false);
    Drag(0, 1);
    t.Run(0.4);
    EXPECT_EQ(LevelAt(1), 2);
    EXPECT_EQ(D().UnlockPlaneLevel(), 2);
    mm->Balances().AddPlayerEXP(1);  // reaches player level 2 with no level-up dialog to show
    EXPECT_EQ(D().PlayerLevel(), 2);
    GiftBox* airDrop = Place(3)->GetBox();
    Tap(airDrop->ScreenPosition());
    EXPECT_FALSE(airDrop->opened) << "with no offer to open, the air-drop box stays closed";
    // Ten minutes away, on both clocks. The offline flag is set even though there is no panel to
    // show it.
    LeaveFor(600);
    t.Run(0.5);
    EXPECT_TRUE(mm->Income().isShowingOffline);
    EXPECT_EQ(LevelAt(1), 2);
}

TEST_F(MergeBoardTest, MergeWithADialogOpenPlaysNoParticle) {
    Build(R"({"listPlanes":[{"level":1,"parkingIndex":0},{"level":1,"parkingIndex":1}]})");
    // An open dialog holds back only the particle; the merge itself goes through as usual.
    dialogs.open = true;
    Drag(0, 1);
    t.Run(0.4);
    EXPECT_EQ(LevelAt(1), 2);
    EXPECT_EQ(Place(1)->mergeParticle->Plays(), 0);
}

TEST_F(MergeBoardTest, ExperienceRaisesAtMostOnePlayerLevelPerCall) {
    Build();
    // The argument of the next call is not the amount added: a 1 takes the experience from 2 to 6,
    // a gain of 4, and that reaches player level 2.
    D().SetPlayerEXP(2);
    mm->Balances().AddPlayerEXP(1);
    EXPECT_EQ(D().PlayerEXP(), 6);
    EXPECT_EQ(D().PlayerLevel(), 2);
    EXPECT_EQ(dialogs.newLevelTips, std::vector<int>{2});
    EXPECT_EQ(mm->Labels().playerLevelLabel, t.loc.Get("LABEL_Grade") + " 2");
    mm->Balances().AddPlayerEXP(9);  // 2048 more: enough for several levels, but one per call
    EXPECT_EQ(D().PlayerLevel(), 3);
    D().SetPlayerLevel(31);
    mm->Balances().AddPlayerEXP(9);
    EXPECT_EQ(D().PlayerLevel(), 31) << "no threshold after the table's end";
}

// ---------------------------------------------------------------- a unit's own income

TEST_F(MergeBoardTest, UnitIncomeTicksEveryFiveSecondsFirstAfterOneToThree) {
    // A level-3 unit brings 95 a tick. With the first tick at 1 to 3 s, the second falls at 6 to 8
    // s, the third at 11 to 13 s and the fourth at 16 to 18 s. The readings at about 0.9, 3.1, 8.1
    // and 18.1 s fall between those spans, so they must show 0, 1, 2 and 4 ticks whatever the
    // first delay was.
    Build(R"({"listPlanes":[{"level":3,"parkingIndex":0}]})");
    const int64_t start = D().PlayerCoin();
    t.Run(0.9);
    EXPECT_EQ(D().PlayerCoin(), start);
    t.Run(2.2);
    EXPECT_EQ(D().PlayerCoin(), start + 95) << "first tick within 1 to 3 s";
    MergePlane* u = Unit(0);
    EXPECT_EQ(u->earnLabel->Text(), "+95");
    t.Run(5);
    EXPECT_EQ(D().PlayerCoin(), start + 190);
    t.Run(10);
    EXPECT_EQ(D().PlayerCoin(), start + 380);
}

TEST_F(MergeBoardTest, BoardIsDrawnWithLevelsAndCoinPops) {
    Build(
        R"({"listPlanes":[{"level":3,"parkingIndex":0}],"listBoxes":[{"planeLevel":1,"boxType":0,"parkingIndex":1}]})");
    t.Run(1.0 / 60);
    Unit(0)->DisableEarnCoin();  // only the pop made here
    Unit(0)->AddEarnCoin();
    t.Run(0.2);
    gfx::Canvas canvas;
    canvas.BeginFrame();
    t.ctx->scene.onDraw.Invoke(canvas);
    const auto texts = canvas.DrawnTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "3"), 1) << "one level badge on the unit";
    EXPECT_NE(std::find(texts.begin(), texts.end(), "+95"), texts.end()) << "the coin pop";
    EXPECT_GT(canvas.CommandCount(), 50) << "places, unit, box and recycle spot are drawn";
    EXPECT_FALSE(t.log.Contains("no picture called")) << "every picture the board uses exists";
    t.Run(1.2);
    // A new frame has to start without the commands of the last one, or the old pop's text would
    // still be found.
    canvas.BeginFrame();
    t.ctx->scene.onDraw.Invoke(canvas);
    const auto later = canvas.DrawnTexts();
    EXPECT_EQ(std::find(later.begin(), later.end(), "+95"), later.end()) << "the pop has faded away";
}

// The coin pops of a full board of rows of four: the short figures, each inside the screen and its
// own cell, so none covers another or the unit above, and the tray keeps a margin to the edges.
TEST_F(MergeBoardTest, CoinPopsOfAFullBoardStayOnScreenAndInTheirCells) {
    std::string board = R"({"listPlanes":[)";
    // Levels 10 to 13 repeat along each row of four; they earn enough for the short format with a
    // k, the kind of label that has to fit.
    for (int i = 0; i < 12; ++i) {
        if (i) board += ",";
        board +=
            R"({"level":)" + std::to_string(10 + i % 4) + R"(,"parkingIndex":)" + std::to_string(i) + "}";
    }
    // The count of 12 is stored before the board is built; with the usual 4 places, the records
    // from index 4 on would be skipped.
    Build(board + "]}", 12);
    for (int i = 0; i < 12; ++i) {
        Unit(i)->DisableEarnCoin();
        Unit(i)->AddEarnCoin();
    }
    const float cell = MergePanel::PLACE_SPACING * MergePanel::FOUR_WIDE_SCALE;
    for (float at : {0.0f, 1.0f}) {  // where the pops start, and where they end their rise
        SCOPED_TRACE(at);
        t.Run(at > 0 ? 0.95 : 1.0 / 60);
        std::vector<ui::Rect> pops;
        for (int i = 0; i < 12; ++i) {
            MergePlane* u = Unit(i);
            EXPECT_EQ(u->earnLabel->Text(), "+" + MergeDataManager::GetPriceFormat(u->EarnPerTick()));
            EXPECT_NE(u->earnLabel->Text().find('k'), std::string::npos) << "the short format";
            const ui::Rect text = u->earnLabel->ScreenRect();
            const ui::Rect coin = static_cast<ui::Widget*>(u->earnLabel->Child(0))->ScreenRect();
            // The pop is the coin and its text as one box, from the coin's left edge to the text's
            // right edge. A coin at x 10 and a text at x 40 that is 60 wide give a width of 90.
            const ui::Rect pop{coin.x, std::min(coin.y, text.y), text.x + text.w - coin.x,
                               std::max(coin.h, text.h)};
            EXPECT_GE(pop.x, 0) << "place " << i;
            EXPECT_LE(pop.x + pop.w, gfx::Canvas::WIDTH) << "place " << i;
            const ui::Vec2 home = Place(i)->ScreenPosition();
            // Screen y grows downwards, so the cell's upper edge is half a cell less than its
            // middle, and a pop must stay below that line even at the end of its rise.
            EXPECT_GT(pop.y, home.y - cell / 2) << "place " << i << ": below the cell above";
            for (const ui::Rect& other : pops) {
                // Two boxes are apart as soon as one lies wholly to the left, right, above or
                // below the other; touching edges count as apart.
                const bool apart = pop.x >= other.x + other.w || other.x >= pop.x + pop.w ||
                                   pop.y >= other.y + other.h || other.y >= pop.y + pop.h;
                EXPECT_TRUE(apart) << "place " << i << " covers another pop";
            }
            // Added only after its own check, so a pop is never compared with itself and each pair
            // is looked at once.
            pops.push_back(pop);
        }
    }
    const ui::Rect left = Place(0)->ScreenRect(), right = Place(3)->ScreenRect();
    EXPECT_GE(left.x, 30) << "the tray around the places keeps clear of the edge";
    EXPECT_LE(right.x + right.w, gfx::Canvas::WIDTH - 30);
}

TEST_F(MergeBoardTest, FirstTickDrawsEachOfOneTwoAndThreeSeconds) {
    std::set<int> firsts;
    // Tries seeds until all three delays have been seen, with 40 as the limit, so the test does
    // not rest on what one particular seed draws.
    for (uint64_t seed = 1; seed <= 40 && firsts.size() < 3; ++seed) {
        t.engine.ClearScene();
        t.ctx->scene.onApplicationPause.Clear();
        // Seeded before the board is built, so that the new unit's draw comes from this seed.
        t.random.Seed(seed);
        Build(R"({"listPlanes":[{"level":1,"parkingIndex":0}]})");
        const int64_t start = D().PlayerCoin();
        int at = 0;
        // The half second puts the readings at 1.5, 2.5, 3.5 and 4.5 s, midway between possible
        // ticks. A first tick at 2 s is then seen at the second reading, and a small timing
        // difference cannot move it to another.
        t.Run(0.5);
        for (int s = 1; s <= 4 && !at; ++s) {
            t.Run(1);
            if (D().PlayerCoin() != start) at = s;
        }
        // Zero means no tick within 4.5 s, and 4 means one later than the longest delay allowed;
        // both end the test.
        ASSERT_GE(at, 1);
        ASSERT_LE(at, 3);
        firsts.insert(at);
    }
    EXPECT_EQ(firsts.size(), 3u);
}

}  // namespace
}  // namespace mr::testing
