#include "solver/cycle_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::int64_t closingArcs(int a, int b) {
    clearGraph();
    const int vertexCount = numberCells(a, b);
    buildArcs(a, b);
    countCycles(vertexCount);
    return cycleCount;
}

TEST(CycleSearch, findsEveryCycleOnceInEachDirection) {
    struct Case {
        int a, b;
        std::int64_t closingArcs;
    };
    const Case cases[] = {
        {1, 1, 2},  {1, 2, 6}, {2, 2, 26}, {2, 3, 80}, {3, 3, 426},
        {1, 8, 72}, {0, 0, 0}, {0, 8, 0},  {8, 0, 0},  {-1, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("a = " + std::to_string(c.a) + ", b = " + std::to_string(c.b));
        EXPECT_EQ(closingArcs(c.a, c.b), c.closingArcs);
        EXPECT_EQ(pathLength, 0);
        EXPECT_TRUE(std::all_of(onPath.begin(), onPath.end(), [](auto flag) { return flag == 0; }));
    }
}

// Two rows of n vertices: a cycle is the ring around any run of at least two columns.
TEST(CycleSearch, countsTwoRowsOfNVerticesAsNChooseTwo) {
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE("n = " + std::to_string(n));
        EXPECT_EQ(closingArcs(1, n - 1), std::int64_t{n} * (n - 1));
    }
}

TEST(CycleSearch, countsAGridAndItsTransposeAlike) {
    for (int a = 0; a <= 5; ++a) {
        for (int b = a + 1; b <= 5 && b <= maxColumnIndex; ++b) {
            SCOPED_TRACE("a = " + std::to_string(a) + ", b = " + std::to_string(b));
            EXPECT_EQ(closingArcs(a, b), closingArcs(b, a));
        }
    }
}

}  // namespace
