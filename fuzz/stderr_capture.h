// Catches what a call writes to standard error, so that a fuzz target can check
// the messages of every input. Standard error is switched only for the call, so
// the fuzzer's own reports still reach the terminal. FUZZ_CHECK stops a run on a
// broken invariant.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class StderrCapture {
public:
    StderrCapture() : saved(dup(2)), file(std::tmpfile()) {
        if (saved < 0 || file == nullptr) std::abort();
    }

    template <class Call>
    std::string capture(Call call) {
        const int fd = fileno(file);
        std::fflush(stderr);
        if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0 || dup2(fd, 2) < 0) std::abort();
        call();
        std::fflush(stderr);
        if (dup2(saved, 2) < 0) std::abort();
        std::string text(static_cast<std::size_t>(lseek(fd, 0, SEEK_CUR)), '\0');
        if (pread(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
            std::abort();
        return text;
    }

private:
    int saved;
    std::FILE* file;
};

// Stops the run with a message that names the broken invariant.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)
