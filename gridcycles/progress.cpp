// The progress line, padded over what it last drew.
#include "gridcycles/progress.h"

#include <cmath>
#include <string>

namespace {

// 142,547,560: thousands apart.
std::string grouped(std::size_t value) {
    const std::string digits = std::to_string(value);
    std::string text;
    for (std::size_t at = 0; at < digits.size(); ++at) {
        if (at > 0 && (digits.size() - at) % 3 == 0) text += ',';
        text += digits[at];
    }
    return text;
}

}  // namespace

std::string Progress::timeLeft(double elapsedSeconds, int done, int all) {
    const auto seconds = static_cast<long long>(std::llround(elapsedSeconds / done * (all - done)));
    if (seconds >= 3600) {
        return "about " + std::to_string(seconds / 3600) + " h " +
               std::to_string(seconds % 3600 / 60) + " min";
    }
    if (seconds >= 60) {
        return "about " + std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) +
               " s";
    }
    return "about " + std::to_string(seconds) + " s";
}

void Progress::rowsDone(int rows) {
    if (!shown) return;
    const auto now = std::chrono::steady_clock::now();
    if (rows == 0) start = now;
    std::string line = "row " + std::to_string(rows) + " of " + std::to_string(rowCount) + ", " +
                       grouped(stateCount) + " states";
    if (rows > 0 && rows < rowCount) {
        const std::chrono::duration<double> elapsed = now - start;
        line += ", " + timeLeft(elapsed.count(), rows, rowCount) + " left";
    }
    const std::size_t length = line.size();
    if (length < lastLength) line.append(lastLength - length, ' ');
    lastLength = length;
    std::fprintf(out, "\r%s", line.c_str());
    std::fflush(out);
}

Progress::~Progress() {
    if (shown) std::fputc('\n', out);
}
