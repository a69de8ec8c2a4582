// The test pen's replay file: samples with the pen's end and its barrel
// buttons, and lines that are refused with their number.
#include <gtest/gtest.h>

#include "host/qt/tablet_replay.h"

namespace host::qt {
namespace {

TEST(TabletReplayFile, ReadsTheToolAndButtonsWhenGivenAndRefusesAnythingElse) {
    int bad = 0;
    const auto samples = parseReplaySamples(
        "10 20 0.5\n# a comment\n\n30.5 40 1 eraser\n50 60 0 pen 3  # hovering\n70 80 0.2 "
        "eraser 1\n",
        &bad);
    ASSERT_TRUE(samples);
    ASSERT_EQ(samples->size(), 4u);
    EXPECT_FALSE((*samples)[0].eraser);
    EXPECT_EQ((*samples)[0].buttons, 0u);
    EXPECT_TRUE((*samples)[1].eraser);
    EXPECT_EQ((*samples)[1].x, 30.5);
    EXPECT_FALSE((*samples)[2].eraser);
    EXPECT_EQ((*samples)[2].buttons, 3u);
    EXPECT_TRUE((*samples)[3].eraser);
    EXPECT_EQ((*samples)[3].buttons, 1u);

    for (const char* text : {"1 2 0.5 brush\n", "1 2 0.5 pen 4\n", "1 2 0.5 pen 1 2\n",
                             "1 2 0.5 eraser -1\n", "1 2 1.5 pen\n", "1 2\n"}) {
        bad = 0;
        EXPECT_FALSE(parseReplaySamples(std::string("0 0 0\n") + text, &bad)) << text;
        EXPECT_EQ(bad, 2) << text;
    }
}

}  // namespace
}  // namespace host::qt
