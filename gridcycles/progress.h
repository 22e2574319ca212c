// How far a sweep is, on one line of standard error redrawn in place: the rows
// done of all, the frontier's states (its bracket words; the cycle state that the
// counts also keep is not one of them), and an estimate of the time left from the
// rows so far. Silent unless asked for.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

class Progress {
public:
    Progress(bool isShown, std::FILE* stream, int rows, std::size_t words)
        : shown(isShown), out(stream), rowCount(rows), wordCount(words) {}

    // Ends the line, so that what follows starts on its own.
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Called once the table is built (0) and after each row.
    void rowsDone(int rows);
    // Blanks the line, so that a line printed on the same terminal starts clean;
    // the next rowsDone draws it again.
    void clear();

    // The seconds left after the rows whose ends `rowEnds` gives (seconds from the
    // start of the first row), of `all` rows. Rows of exact counts get slower as
    // the counts grow a limb every few rows, about linearly, so the time so far is
    // fitted as a·rows + c·rows² (c ≥ 0; c = 0 for residues, whose rows take alike).
    // Precondition: 1 ≤ rowEnds.size() ≤ all.
    static double secondsLeft(const std::vector<double>& rowEnds, int all);
    // "about 1 h 5 min", "about 3 min 20 s", "about 12 s".
    static std::string timeText(double seconds);

private:
    void draw(const std::string& line);

    bool shown;
    std::FILE* out;
    int rowCount;
    std::size_t wordCount;
    std::chrono::steady_clock::time_point start;
    std::vector<double> rowEnds;
    std::size_t lastLength = 0;
};
