// The step replay of the frontier table at every width the program counts beyond
// those of the default suite: seconds in all, so with the slow tests.
#include <gtest/gtest.h>

#include "solver/answer.h"
#include "solver/step_replay.h"

namespace {

TEST(WideFrontierTable, ordersEveryStepForAnInPlaceUpdate) { replayEveryStep(11, maxShorterSide); }

}  // namespace
