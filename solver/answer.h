// The answer of one input: the number of simple cycles of the grid reduced modulo
// K, with a remainder of 0 written as K itself; K = 0 gives the exact count. A
// grid without vertices answers K. Grids are counted up to the envelope below, and
// swept along the shorter side, whose rows hold the fewest states.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "solver/frontier_table.h"
#include "solver/input.h"

// Largest grids answered, in vertices per side, whichever way round: at most
// maxShorterSide on the shorter side, and at most longestSideFor(shorter) on the
// longer one. The lengths keep every count, exact ones included, within about
// a minute and a half and 3 GB on the machine of bench/README.md, release build.
inline constexpr int maxShorterSide = 18;
static_assert(maxShorterSide <= maxFrontierWidth);

// Precondition: 1 ≤ shorter ≤ maxShorterSide.
constexpr int longestSideFor(int shorter) {
    // By the shorter side: 1 - 13, then 14, 15, 16, 17 and 18 vertices.
    constexpr int longest[maxShorterSide + 1] = {0,   500, 500, 500, 500, 500, 500, 500, 500, 500,
                                                 500, 500, 500, 500, 400, 230, 130, 65,  40};
    return longest[shorter];
}

// The limit of the envelope that a grid passes: the shorter side's, or the longer
// side's for that shorter side.
struct EnvelopeLimit {
    bool tooWide = false;  // more than maxShorterSide vertices on the shorter side
    int shorterSide = 0;   // when not too wide: its vertices,
    int longestSide = 0;   // and the most the longer side may have
};

// The limit that a grid of shorter × longer vertices passes of an envelope at most
// `widest` vertices wide and at most longestFor(s) long where s wide, or
// std::nullopt within it. In 64 bits, so that a side of 2^31 vertices is one.
// Precondition: 1 ≤ shorter ≤ longer.
std::optional<EnvelopeLimit> limitPassed(std::int64_t shorter, std::int64_t longer, int widest,
                                         int (*longestFor)(int));

// std::nullopt when `input` lies within cycles' envelope (a grid without vertices
// does).
std::optional<EnvelopeLimit> envelopeLimitPassed(const CyclesInput& input);

// The limit as a message names it, in an envelope `widest` vertices wide: "at most
// 18 vertices on the shorter side", or "at most 40 vertices on the longer side when
// the shorter has 18".
std::string limitText(const EnvelopeLimit& limit, int widest);

// The decimal text of the answer; std::nullopt beyond the envelope.
std::optional<std::string> answerFor(const CyclesInput& input);
