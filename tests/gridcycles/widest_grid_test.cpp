// The widest grids gridcycles counts, 19 and 20 vertices across, through the
// built program on every core: minutes and gigabytes, so labelled "slow". The
// exact count is checked against its residues modulo three primes near 2^31, each
// from a sweep of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "program_runner.h"

namespace {

// The decimal digits of a count, as a number: its residue modulo `modulus`.
std::uint64_t remainderOf(const std::string& digits, std::uint64_t modulus) {
    std::uint64_t remainder = 0;
    for (char digit : digits) remainder = (remainder * 10 + (digit - '0')) % modulus;
    return remainder;
}

// The count of the square grid that `arguments` end with, in a folder of that
// side's own: ctest runs the two sides at once.
std::string countOf(const std::vector<std::string>& arguments) {
    RunOptions options;
    options.arguments = arguments;
    const std::string folder = "gridcycles_widest_" + arguments.back();
    const ProgramRun run = runProgram(GRIDCYCLES_PROGRAM, makeScratchFolder(folder), options);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardError, "");
    EXPECT_FALSE(run.standardOutput.empty());
    return run.standardOutput.substr(0, run.standardOutput.size() - 1);
}

class WidestGrid : public testing::TestWithParam<int> {};

TEST_P(WidestGrid, exactCountAgreesWithItsResiduesModuloThreePrimes) {
    const std::string side = std::to_string(GetParam());
    const std::string exact = countOf({side, side});
    ASSERT_EQ(exact.find_first_not_of("0123456789"), std::string::npos);
    for (std::uint64_t prime : {2'147'483'647u, 2'147'483'629u, 2'147'483'587u}) {
        SCOPED_TRACE("mod " + std::to_string(prime));
        EXPECT_EQ(countOf({"--modulo", std::to_string(prime), side, side}),
                  std::to_string(remainderOf(exact, prime)));
    }
}

INSTANTIATE_TEST_SUITE_P(NineteenAndTwenty, WidestGrid, testing::Values(19, 20));

}  // namespace
