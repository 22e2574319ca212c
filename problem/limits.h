// The contest's limits on an input "a b K", on the tests of the small groups and on
// a run, and the tests' names, shared by the generator, the validator, the contest
// run and the exports. The groups themselves and their points are the valuer's.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace contest {

inline constexpr std::int64_t maxA = 100;
inline constexpr std::int64_t maxB = 8;
inline constexpr std::int64_t minK = 1;
inline constexpr std::int64_t maxK = 2'147'483'647;
// Groups 1 and 2 hold grids that the exhaustive search answers in a few hundredths
// of a second (30 vertices: 0.04 s); group 3 goes up to the limits.
inline constexpr int lastSmallGroup = 2;
inline constexpr std::int64_t maxSmallGridVertices = 30;

// Per test: CPU time, address space and stack, and the size of any file written.
inline constexpr int timeLimitSeconds = 1;
inline constexpr int memoryLimitMiB = 256;
inline constexpr int fileSizeLimitMiB = 64;

inline std::int64_t vertexCount(std::int64_t a, std::int64_t b) { return (a + 1) * (b + 1); }

// The name of test `number` without its extension: "001" … "042".
inline std::string testName(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d", number);
    return name;
}

}  // namespace contest
