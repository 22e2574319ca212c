// problem/solutions/scores.txt as the C++ tests read it: every solution, the score
// it must get, and the Kattis package's folder its final verdict puts it in ("-":
// none). Its other reader is problem/export/scores.py, for the export and
// ejudge_check.py.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "process/files.h"

struct PromisedScore {
    std::string name;
    int score = 0;
    std::string kattis;
    std::string polygon;
};

inline std::vector<PromisedScore> promisedScores() {
    std::vector<PromisedScore> rows;
    std::istringstream lines(readFile(SCORES_FILE));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        PromisedScore row;
        if (line.empty() || line[0] == '#' ||
            !(fields >> row.name >> row.score >> row.kattis >> row.polygon)) {
            continue;
        }
        rows.push_back(row);
    }
    return rows;
}
