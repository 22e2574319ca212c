// How far a sweep is, on one line of standard error redrawn in place: the rows
// done of all, the frontier's states, and an estimate of the time left from the
// rows so far. Silent unless asked for.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

class Progress {
public:
    Progress(bool isShown, std::FILE* stream, int rows, std::size_t states)
        : shown(isShown), out(stream), rowCount(rows), stateCount(states) {}

    // Ends the line, so that what follows starts on its own.
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Called once the table is built (0) and after each row.
    void rowsDone(int rows);

    // "about 1 h 5 min", "about 3 min 20 s", "about 12 s": what is left after
    // `elapsedSeconds` for `done` of `all` rows.
    static std::string timeLeft(double elapsedSeconds, int done, int all);

private:
    bool shown;
    std::FILE* out;
    int rowCount;
    std::size_t stateCount;
    std::chrono::steady_clock::time_point start;
    std::size_t lastLength = 0;
};
