// The frontier DP adding residues in 32-bit signed arithmetic, which wraps past
// 2^31: right while the counts of 30 vertices stay below it, wrong in group 2,
// 40 points.
#include "problem/solutions/frontier_dp.h"

int main() { return solveByFrontierDp<Mistake::Int32Sums>(); }
