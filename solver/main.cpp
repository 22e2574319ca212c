// cycles: reads a, b and K from "cycles.in" and writes the number of simple cycles
// of the (a + 1) × (b + 1) grid, reduced modulo K, to "cycles.out". Any failure is
// one line on standard error and exit status 1, and leaves "cycles.out" untouched.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "solver/answer.h"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "cycles: %s\n", message.c_str());
    return 1;
}

std::string envelopeText() {
    return "at most " + std::to_string(envelope.shorterSide) +
           " vertices on the shorter side and " + std::to_string(envelope.longerSide) +
           " on the longer";
}

}  // namespace

int main() {
    std::FILE* in = std::fopen("cycles.in", "r");
    if (in == nullptr) return fail(std::string("cannot open cycles.in: ") + std::strerror(errno));
    const InputParse parse = parseCyclesInput([in] { return std::getc(in); });
    const bool readFailed = std::ferror(in) != 0;
    const int readErrno = errno;
    std::fclose(in);
    if (readFailed) return fail(std::string("cannot read cycles.in: ") + std::strerror(readErrno));
    switch (parse.problem) {
        case InputProblem::TooFewIntegers:
            return fail("cycles.in must start with three integers a, b and K");
        case InputProblem::OutOfRange:
            return fail("a number in cycles.in does not fit in 32 bits");
        case InputProblem::None:
            break;
    }

    const std::optional<std::string> answer = answerFor(parse.input);
    if (!answer) {
        return fail("a = " + std::to_string(parse.input.a) +
                    ", b = " + std::to_string(parse.input.b) +
                    " is beyond the grids this program counts (" + envelopeText() + ")");
    }

    std::FILE* out = std::fopen("cycles.out", "w");
    if (out == nullptr)
        return fail(std::string("cannot write cycles.out: ") + std::strerror(errno));
    const bool written = std::fprintf(out, "%s\n", answer->c_str()) >= 0;
    if (std::fclose(out) != 0 || !written) {
        const int writeErrno = errno;
        std::remove("cycles.out");
        return fail(std::string("cannot write cycles.out: ") + std::strerror(writeErrno));
    }
    return 0;
}
