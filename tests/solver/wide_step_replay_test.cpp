// The step replay of the frontier table at every width that cycles and gridcycles
// sweep beyond those of the default suite: a minute and more, so with the slow tests.
#include <gtest/gtest.h>

#include "gridcycles/envelope.h"
#include "solver/step_replay.h"

namespace {

TEST(WideFrontierTable, ordersEveryStepForAnInPlaceUpdate) {
    replayEveryStep(11, maxGridShorterSide);
}

}  // namespace
