// Reads the three integers a, b and K of "cycles.in" by the rules of "%d%d%d":
// any white space before a number, an optional sign, then decimal digits; what
// follows the third number is not read. Unlike scanf, a number outside 32 bits
// is an error, not undefined behaviour.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

struct CyclesInput {
    int a = 0;  // last row index: the grid has a + 1 rows
    int b = 0;  // last column index: the grid has b + 1 columns
    int k = 0;  // the modulus
};

enum class InputProblem { None, TooFewIntegers, OutOfRange };

struct InputParse {
    InputProblem problem = InputProblem::None;
    CyclesInput input;  // meaningful when problem is None
};

namespace input_detail {

inline bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
inline bool isDigit(int c) { return c >= '0' && c <= '9'; }

}  // namespace input_detail

// `nextChar()` yields the next byte as an unsigned char value, or EOF at the end.
template <class NextChar>
InputParse parseCyclesInput(NextChar nextChar) {
    using input_detail::isDigit;
    using input_detail::isSpace;
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<int>::max()} + 1;
    int numbers[3] = {};
    int c = nextChar();
    for (int& number : numbers) {
        while (isSpace(c)) c = nextChar();
        const bool negative = c == '-';
        if (c == '-' || c == '+') c = nextChar();
        if (!isDigit(c)) return {InputProblem::TooFewIntegers, {}};
        std::int64_t magnitude = 0;  // saturates just past what any int can hold
        for (; isDigit(c); c = nextChar()) {
            magnitude = std::min(magnitude * 10 + (c - '0'), limit + 1);
        }
        if (magnitude > (negative ? limit : limit - 1)) return {InputProblem::OutOfRange, {}};
        number = static_cast<int>(negative ? -magnitude : magnitude);
    }
    return {InputProblem::None, {numbers[0], numbers[1], numbers[2]}};
}
