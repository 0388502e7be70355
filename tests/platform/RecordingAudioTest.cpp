#include <gtest/gtest.h>

#include "platform/headless/HeadlessPlatform.h"

namespace mr {
namespace {

// A soak plays sounds for a day: the recorder keeps the latest and still counts every one.
TEST(RecordingAudioTest, KeepsTheLatestEffectsAndCountsThemAll) {
    RecordingAudio audio;
    const int n = static_cast<int>(RecordingAudio::MAX_KEPT) * 3 + 5;
    for (int i = 0; i < n; ++i) audio.PlayEffect(i % 2 ? "coin" : "jump", 1);
    audio.PlayEffect("levelWin", 0.5f);
    EXPECT_LE(audio.effects.size(), RecordingAudio::MAX_KEPT);
    EXPECT_EQ(audio.CountOf("coin") + audio.CountOf("jump"), n);
    EXPECT_EQ(audio.CountOf("levelWin"), 1);
    EXPECT_EQ(audio.effects.back().name, "levelWin");
}

}  // namespace
}  // namespace mr
