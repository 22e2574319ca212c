// Reads the three integers a, b and K of "cycles.in" by the rules of "%d%d%d"
// (common/integer_scanner.h); what follows the third number is not read.
#pragma once

#include "common/integer_scanner.h"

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

// `nextChar()` yields the next byte as an unsigned char value, or EOF at the end.
template <class NextChar>
InputParse parseCyclesInput(NextChar nextChar) {
    IntegerScanner scanner(nextChar);
    int numbers[3] = {};
    for (int& number : numbers) {
        const ScannedInteger scanned = scanner.scan();
        if (scanned.problem == ScanProblem::NoInteger) return {InputProblem::TooFewIntegers, {}};
        if (scanned.problem == ScanProblem::OutOfRange) return {InputProblem::OutOfRange, {}};
        number = scanned.value;
    }
    return {InputProblem::None, {numbers[0], numbers[1], numbers[2]}};
}
