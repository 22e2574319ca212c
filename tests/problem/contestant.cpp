// A right solution with one habit of a contestant's, chosen by HABIT, for the
// contest run's tests: each must be judged as ejudge judges it.
//   1 DebugPrint        also prints to standard output and standard error
//   2 HugeStaticArray   a static array of 300 MB, past the address-space limit
//   3 DeepRecursion     40 MB of stack, past the usual 8 MB
//   4 ForkedChildren    leaves children running, one in a session of its own
//   5 FloodedOutput     writes 1 GB after the answer
//   6 SignedZeros       writes the answer as "+0…"
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "solver/answer.h"

namespace {

[[maybe_unused]] int descend(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth == 0) return frame[0];
    return descend(depth - 1) + frame[0];  // not a tail call: every frame stays
}

}  // namespace

#if HABIT == 2
// Linked from outside this file as far as the compiler knows, so it stays whole.
extern char hugeArray[];
char hugeArray[300 << 20];
#endif

int main() {
    std::FILE* in = std::fopen("cycles.in", "r");
    CyclesInput input;
    if (in == nullptr || std::fscanf(in, "%d %d %d", &input.a, &input.b, &input.k) != 3) return 1;
    std::fclose(in);
#if HABIT == 2
    hugeArray[input.a] = 1;
#elif HABIT == 3
    descend(40'000);
#elif HABIT == 4
    if (fork() == 0) {
        if (fork() == 0) {
            setsid();
            for (;;) pause();
        }
        for (;;) pause();
    }
#endif
    const std::optional<std::string> answer = answerFor(input);
    if (!answer) return 1;
    std::FILE* out = std::fopen("cycles.out", "w");
    if (out == nullptr) return 1;
#if HABIT == 6
    std::fprintf(out, "+0%s\n", answer->c_str());
#else
    std::fprintf(out, "%s\n", answer->c_str());
#endif
#if HABIT == 1
    std::fprintf(stderr, "answer %s\n", answer->c_str());
    std::printf("done\n");
    std::fflush(stdout);  // had standard output been closed, this would go to cycles.out
#endif
#if HABIT == 5
    const std::vector<char> lines(1 << 20, '\n');
    for (int megabyte = 0; megabyte < 1024; ++megabyte) {
        std::fwrite(lines.data(), 1, lines.size(), out);
    }
#endif
    return std::fclose(out) == 0 ? 0 : 1;
}
