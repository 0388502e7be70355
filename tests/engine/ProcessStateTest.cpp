/*
 * Shows that a ProcessState holds one object per type, made on the first Get, returned by
 * reference after that, and dropped by Clear.
 */
#include <gtest/gtest.h>

#include "engine/ProcessState.h"

namespace mr::testing {
namespace {

// Identical in layout to SoundStatics, so a mix-up of the two would read 3 where 0 is expected.
struct ScoreStatics {
    int runs = 0;
};
struct SoundStatics {
    int runs = 0;
};

TEST(ProcessState, EachStateTypeHasOneObjectOfItsOwnUntilCleared) {
    ProcessState process;
    EXPECT_FALSE(process.Has<ScoreStatics>());
    process.Get<ScoreStatics>().runs = 3;
    EXPECT_TRUE(process.Has<ScoreStatics>());
    EXPECT_FALSE(process.Has<SoundStatics>()) << "only the type asked for is made";
    EXPECT_EQ(process.Get<SoundStatics>().runs, 0)
        << "a second type gets a fresh object, not the first one's";
    EXPECT_EQ(&process.Get<ScoreStatics>(), &process.Get<ScoreStatics>());
    EXPECT_EQ(process.Get<ScoreStatics>().runs, 3);

    process.Clear();
    EXPECT_FALSE(process.Has<ScoreStatics>());
    EXPECT_EQ(process.Get<ScoreStatics>().runs, 0) << "made afresh after a clear";
}

}  // namespace
}  // namespace mr::testing
