// The frontier DP with a table of 8 columns: a ninth is never counted, so tests
// 7-9, 9 vertices wide, are wrong, 0 points.
#include "problem/solutions/frontier_dp.h"

int main() { return solveByFrontierDp<Mistake::NarrowTable>(); }
