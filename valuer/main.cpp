// valuer: reads one submission's per-test verdicts on standard input and prints
// its score for the contest system. Arguments are ignored and no file is touched.
// Exit status 0 with a score, 43 when the built-in test groups are broken.
#include <iostream>

#include "valuer/valuer_run.h"

int main() { return scoreSubmission(problemScoreTable(), fullScore, std::cin, stdout); }
