#include "solver/answer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Answer, reducesTheCountAndWritesARemainderOfZeroAsK) {
    struct Case {
        int a, b, k;
        const char* answer;
    };
    const Case cases[] = {
        {1, 1, 5, "1"},         {1, 1, 1, "1"},
        {1, 2, 100, "3"},       {2, 2, 1000, "13"},
        {3, 3, 1000000, "213"}, {1, 8, 1000, "36"},
        {2, 2, 13, "13"},       {0, 3, 7, "7"},
        {-1, 4, 9, "9"},        {2, -1, 9, "9"},
        {1, 1, 2, "1"},         {1, 1, -3, "1"},
        {0, 3, -7, "-7"},       {2, 2, -13, "-13"},
        {2, 2, -5, "3"},        {3, 3, -2147483647 - 1, "213"},
        {-5, -5, 0, "0"},       {0, 0, 0, "0"},
        {2, 2, 0, "13"},        {7, 7, 0, "603841648931"},
        {3, 2, 1000, "40"},     {2, 3, 1000, "40"},
        {-1, 100000, 4, "4"},   {7, 7, 2147483647, "398744124"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b) + " " + std::to_string(c.k));
        EXPECT_EQ(answerFor({c.a, c.b, c.k}), std::optional<std::string>(c.answer));
    }
}

TEST(Answer, coversBothOrientationsOfTheLargestProblemGrid) {
    const std::optional<std::string> exact = answerFor({100, 8, 0});
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->size(), 192u);
    EXPECT_EQ(answerFor({8, 100, 0}), exact);
}

TEST(Answer, refusesGridsBeyondTheEnvelope) {
    const int shorter = envelope.shorterSide - 1;
    const int longer = envelope.longerSide - 1;
    EXPECT_TRUE(withinEnvelope({shorter, longer, 5}));
    EXPECT_TRUE(withinEnvelope({longer, shorter, 5}));
    for (CyclesInput input :
         {CyclesInput{shorter + 1, longer, 5}, CyclesInput{longer, shorter + 1, 0},
          CyclesInput{0, longer + 1, 5}, CyclesInput{2147483647, 2147483647, 1}}) {
        SCOPED_TRACE(std::to_string(input.a) + " " + std::to_string(input.b));
        EXPECT_FALSE(withinEnvelope(input));
        EXPECT_EQ(answerFor(input), std::nullopt);
    }
}

}  // namespace
