// The frontier DP with a remainder of 0 printed as 0, not as K: wrong wherever K
// divides the count (tests 1, 3-6, 10, 18-21, 25, 26), so 0 points.
#include "problem/solutions/frontier_dp.h"

int main() { return solveByFrontierDp<Mistake::ZeroRemainder>(); }
