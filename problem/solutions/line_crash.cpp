// The frontier DP crashing on a single row or column (it reads past a neighbour
// list): tests 3-5, 20 and 21 end in a run-time error, 0 points.
#include "problem/solutions/frontier_dp.h"

int main() { return solveByFrontierDp<Mistake::LineCrash>(); }
