// valuer: reads one submission's per-test verdicts on standard input and prints
// its score for the contest system. Arguments are ignored and no file is touched.
// Exit status 0 with a score; 43 when the built-in test groups are broken, the
// score cannot be written or memory runs out.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>

#include "valuer/valuer_run.h"

namespace {

[[noreturn]] void failForMemory() {
    std::fputs("! not enough memory to score the submission\n", stderr);
    std::_Exit(checkFailedStatus);
}

}  // namespace

int main() {
#ifdef SIGPIPE
    // When the reader of the score has gone, the write fails with EPIPE and is
    // reported, instead of the signal ending the valuer without a word.
    std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
    // Past a file-size limit, likewise: the write fails with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // The runtime terminates when memory is too short even for the exception that
    // would report it.
    std::set_terminate(failForMemory);
    try {
        return scoreSubmission(problemScoreTable(), fullScore, std::cin, stdout);
    } catch (const std::bad_alloc&) {
        failForMemory();
    }
}
