#include "solver/frontier_count.h"

#include <gtest/gtest.h>

#include <string>

#include "solver/count_column.h"
#include "solver/cycle_search.h"

namespace {

std::string exactCount(int rowCount, int columnCount) {
    return countGridCycles(rowCount, columnCount, ExactColumn{}).toDecimal();
}

std::string grid(int rowCount, int columnCount) {
    return std::to_string(rowCount) + " x " + std::to_string(columnCount) + " vertices";
}

TEST(FrontierCount, agreesWithExhaustiveSearchOnEverySmallGrid) {
    for (int rowCount = 1; rowCount <= 6; ++rowCount) {
        for (int columnCount = 1; columnCount <= 6; ++columnCount) {
            SCOPED_TRACE(grid(rowCount, columnCount));
            clearGraph();
            const int vertexCount = numberCells(rowCount - 1, columnCount - 1);
            buildArcs(rowCount - 1, columnCount - 1);
            countCycles(vertexCount);
            EXPECT_EQ(exactCount(rowCount, columnCount), std::to_string(cycleCount / 2));
        }
    }
}

TEST(FrontierCount, matchesPublishedCountsOfSquareGrids) {
    const char* const counts[] = {
        "0",
        "1",
        "13",
        "213",
        "9349",
        "1222363",
        "487150371",
        "603841648931",
        "2318527339461265",
        "27359264067916806101",
    };
    for (int side = 1; side <= 10; ++side) {
        SCOPED_TRACE(grid(side, side));
        EXPECT_EQ(exactCount(side, side), counts[side - 1]);
    }
}

// Two rows: a cycle is the ring around any run of at least two columns.
TEST(FrontierCount, countsTwoLongRowsAsNChooseTwo) {
    for (int n : {2, 3, 101, 1000}) {
        SCOPED_TRACE(grid(2, n));
        EXPECT_EQ(exactCount(2, n), std::to_string(n * (n - 1) / 2));
        EXPECT_EQ(exactCount(n, 2), std::to_string(n * (n - 1) / 2));
    }
}

TEST(FrontierCount, findsNoCycleInASingleRow) {
    for (int n : {1, 2, 9, 1000}) {
        SCOPED_TRACE(grid(1, n));
        EXPECT_EQ(exactCount(1, n), "0");
        EXPECT_EQ(countGridCycles(n, 1, ModularColumn(7)), 0u);
    }
}

TEST(FrontierCount, reducesTheExactCountInTheModularMode) {
    const std::uint64_t moduli[] = {1, 2, 3, 1000, 999'999'937, 2'147'483'647, 2'147'483'648};
    const std::pair<int, int> grids[] = {{2, 2}, {4, 7}, {9, 9}, {9, 101}, {101, 9}, {12, 40}};
    for (auto [rowCount, columnCount] : grids) {
        const BigCount exact = countGridCycles(rowCount, columnCount, ExactColumn{});
        for (std::uint64_t modulus : moduli) {
            SCOPED_TRACE(grid(rowCount, columnCount) + " mod " + std::to_string(modulus));
            EXPECT_EQ(countGridCycles(rowCount, columnCount, ModularColumn(modulus)),
                      exact.remainder(modulus));
        }
    }
}

TEST(FrontierTable, holdsTheMotzkinWordsOfTheFrontier) {
    const std::size_t motzkin[] = {1, 1, 2, 4, 9, 21, 51, 127, 323, 835, 2188};
    for (int width = 1; width <= 9; ++width) {
        SCOPED_TRACE("width " + std::to_string(width));
        const FrontierTable table = buildFrontierTable(width);
        EXPECT_EQ(table.words.size(), motzkin[width + 1]);
        EXPECT_EQ(table.stateCount(), table.words.size() + 1);
    }
}

}  // namespace
