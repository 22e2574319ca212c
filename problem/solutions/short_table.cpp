// The frontier DP with a table of 100 rows: the 101st is never counted, and only
// group 2 has 101 rows, 40 points.
#include "problem/solutions/frontier_dp.h"

int main() { return solveByFrontierDp<Mistake::ShortTable>(); }
