// A contestant's frontier DP over a hash map of bracket states, done right: every
// test, 100 points (problem/solutions/frontier_dp.h).
#include "problem/solutions/frontier_dp.h"

int main() { return solveByFrontierDp<Mistake::None>(); }
