// The frontier DP keeping counts in 64 bits and reducing them only at the end:
// counts of 30 vertices fit, group 2's do not, 40 points.
#include "problem/solutions/frontier_dp.h"

int main() { return solveByFrontierDp<Mistake::ReduceAtEnd>(); }
