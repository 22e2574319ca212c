// A contestant's input and output: "cycles.in" read with scanf, one line written
// to "cycles.out", or with STANDARD_STREAMS defined standard input and output.
// Shared by the solutions, which are otherwise one file each.
#pragma once

#include <cstdio>

struct SolutionInput {
    long long a = 0, b = 0, k = 1;
};

#ifdef STANDARD_STREAMS
inline bool readSolutionInput(SolutionInput& input) {
    return std::scanf("%lld %lld %lld", &input.a, &input.b, &input.k) == 3;
}

// The exit status: 0 once the line is written.
inline int writeSolutionAnswer(long long answer) {
    return std::printf("%lld\n", answer) > 0 && std::fflush(stdout) == 0 ? 0 : 1;
}
#else
inline bool readSolutionInput(SolutionInput& input) {
    std::FILE* in = std::fopen("cycles.in", "r");
    if (in == nullptr) return false;
    const bool read = std::fscanf(in, "%lld %lld %lld", &input.a, &input.b, &input.k) == 3;
    std::fclose(in);
    return read;
}

// The exit status: 0 once the line is written and the file closed.
inline int writeSolutionAnswer(long long answer) {
    std::FILE* out = std::fopen("cycles.out", "w");
    if (out == nullptr) return 1;
    std::fprintf(out, "%lld\n", answer);
    return std::fclose(out) == 0 ? 0 : 1;
}
#endif
