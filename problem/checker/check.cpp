// The answer checker of the Polygon package: `check INPUT OUTPUT ANSWER`, as
// Polygon and the systems that import its packages run a checker, with testlib's
// exit statuses: 0 accepted, 1 wrong answer, 2 presentation error, 3 the check
// itself failed (a missing file, a jury answer that is not one integer). The
// output is judged as the contest judges it (problem/harness/integer_check.h);
// one line on standard error says why.
#include <cstdio>
#include <fstream>

#include "problem/harness/integer_check.h"

namespace {

enum ExitStatus { Accepted = 0, WrongAnswer = 1, PresentationError = 2, CheckFailed = 3 };

int verdict(ExitStatus status, const char* why) {
    std::fprintf(stderr, "%s\n", why);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return verdict(CheckFailed, "usage: check INPUT OUTPUT ANSWER");
    std::ifstream answerFile(argv[3], std::ios::binary);
    const std::optional<std::int64_t> answer =
        answerFile ? readOnlyInteger(answerFile) : std::nullopt;
    if (!answer) return verdict(CheckFailed, "the jury's answer is not one integer");
    std::ifstream output(argv[2], std::ios::binary);
    if (!output) return verdict(PresentationError, "no output");
    switch (checkInteger(output, *answer)) {
        case CheckerVerdict::Accepted:
            return verdict(Accepted, "the right count");
        case CheckerVerdict::WrongAnswer:
            return verdict(WrongAnswer, "another number");
        case CheckerVerdict::PresentationError:
            break;
    }
    return verdict(PresentationError, "not one integer");
}
