#include "valuer/check_results.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>

namespace {

bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One integer by the rules of "%d": white space, an optional sign, digits.
// std::nullopt when there is none, or when it does not fit in 32 bits.
std::optional<std::int32_t> readInteger(std::istream& stream) {
    std::streambuf& buffer = *stream.rdbuf();
    using Traits = std::istream::traits_type;
    int c = buffer.sgetc();
    while (c != Traits::eof() && isSpace(c)) c = buffer.snextc();
    const bool negative = c == '-';
    if (c == '-' || c == '+') c = buffer.snextc();
    if (c == Traits::eof() || c < '0' || c > '9') return std::nullopt;
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;  // saturates just past what any int32 can hold
    for (; c != Traits::eof() && c >= '0' && c <= '9'; c = buffer.snextc()) {
        magnitude = std::min(magnitude * 10 + (c - '0'), limit + 1);
    }
    if (magnitude > (negative ? limit : limit - 1)) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

CheckResults::CheckResults(std::istream& stream) {
    const ReadOutcome outcome = read(stream);
    if (outcome == ReadOutcome::Complete) return;
    if (outcome == ReadOutcome::InvalidCount)
        std::fprintf(stderr, "%s\n", "invalid amount of tests");
    if (outcome == ReadOutcome::ShortRecords)
        std::fprintf(stderr, "%s\n", "can`t read check result");
    testCount = 0;
    passed = {};
    std::fputs("! ejudge check result wasn`t read", stderr);
}

CheckResults::ReadOutcome CheckResults::read(std::istream& stream) {
    const std::optional<std::int32_t> count = stream.rdbuf() ? readInteger(stream) : std::nullopt;
    if (!count || *count <= 0) return ReadOutcome::InvalidCount;
    testCount = *count;
    for (std::int32_t test = 0; test < testCount; ++test) {
        const std::optional<std::int32_t> verdict = readInteger(stream);
        const bool complete = verdict && readInteger(stream) && readInteger(stream);
        if (!complete) return ReadOutcome::ShortRecords;
        passed.push_back(*verdict == 0);
    }
    return ReadOutcome::Complete;
}

bool CheckResults::isPassed(std::int64_t test) const {
    return test >= 1 && test <= testCount && passed[static_cast<std::size_t>(test - 1)];
}
