// The frontier DP on a × b vertices instead of (a + 1) × (b + 1): wrong on nearly
// every test, 0 points.
#include "problem/solutions/frontier_dp.h"

int main() { return solveByFrontierDp<Mistake::VertexCount>(); }
