// The estimate of the time left, from the rows done so far, as the progress line
// words it.
#include "gridcycles/progress.h"

#include <gtest/gtest.h>

namespace {

TEST(Progress, estimatesTheTimeLeftFromTheRowsSoFar) {
    struct Case {
        double elapsedSeconds;
        int done, all;
        const char* text;
    };
    const Case cases[] = {
        {1.0, 1, 1, "about 0 s"},
        {2.0, 1, 5, "about 8 s"},
        {0.4, 3, 4, "about 0 s"},
        {10.0, 1, 7, "about 1 min 0 s"},
        {59.6, 1, 2, "about 1 min 0 s"},
        {100.0, 2, 100, "about 1 h 21 min"},
        {3599.4, 1, 2, "about 59 min 59 s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Progress::timeLeft(c.elapsedSeconds, c.done, c.all), c.text)
            << c.elapsedSeconds << " s for " << c.done << " of " << c.all;
    }
}

}  // namespace
