// The widest grids gridcycles counts exactly in one sweep, 17 to 20 vertices
// across, through the built program on every core: minutes and gigabytes, so
// labelled "slow". The exact count of limbs is checked against the count made of
// its residues, each a sweep modulo a prime of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_runner.h"

namespace {

// The count of the square grid that `arguments` end with, in a folder of that
// side's own: ctest runs the sides at once.
std::string countOf(const std::vector<std::string>& arguments) {
    RunOptions options;
    options.arguments = arguments;
    const std::string folder = "gridcycles_widest_" + arguments.back();
    const ProgramRun run = runProgram(GRIDCYCLES_PROGRAM, makeScratchFolder(folder), options);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardError, "");
    EXPECT_FALSE(run.standardOutput.empty());
    return run.standardOutput;
}

class WidestGrid : public testing::TestWithParam<int> {};

TEST_P(WidestGrid, exactCountIsTheCountMadeOfItsResidues) {
    const std::string side = std::to_string(GetParam());
    const std::string exact = countOf({side, side});
    ASSERT_EQ(exact.find_first_not_of("0123456789\n"), std::string::npos);
    EXPECT_EQ(countOf({"--work-folder", "residues", side, side}), exact);
}

INSTANTIATE_TEST_SUITE_P(SeventeenToTwenty, WidestGrid, testing::Values(17, 18, 19, 20));

}  // namespace
