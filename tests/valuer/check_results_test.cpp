#include "valuer/check_results.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

const std::string notRead = "! ejudge check result wasn`t read";

struct Reading {
    CheckResults results;
    std::string standardError;
};

Reading readStream(const std::string& text) {
    std::istringstream stream(text);
    CaptureStderr();
    CheckResults results(stream);
    return {results, GetCapturedStderr()};
}

TEST(CheckResults, readsTheVerdictOfEveryTest) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<bool> passed;
    };
    const Case cases[] = {
        {"three records", "3\n0 0 0\n1 0 0\n0 5 7\n", {true, false, true}},
        {"any white space", " 2 0\t0\n0\r\n-1 0 0", {true, false}},
        {"verdicts other than 0 fail",
         "4\n-1 0 0\n7 0 0\n2 100 1000\n0 -5 -7\n",
         {false, false, false, true}},
        {"records beyond the count are not read", "1\n0 0 0\n1 0 0 garbage", {true}},
        {"signs and leading zeros", "+2 +0 00 -0 0003 1 1", {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Reading reading = readStream(c.text);
        EXPECT_EQ(reading.standardError, "");
        EXPECT_EQ(reading.results.testCount, static_cast<std::int32_t>(c.passed.size()));
        EXPECT_EQ(reading.results.passed, c.passed);
    }
}

TEST(CheckResults, reportsADamagedStreamAndKeepsNoTests) {
    struct Case {
        const char* name;
        std::string text;
        std::string standardError;
    };
    const std::string invalidCount = "invalid amount of tests\n" + notRead;
    const std::string shortRecords = "can`t read check result\n" + notRead;
    const Case cases[] = {
        {"empty", "", invalidCount},
        {"zero", "0", invalidCount},
        {"negative", "-3\n0 0 0\n", invalidCount},
        {"not a number", "three\n", invalidCount},
        {"count beyond 32 bits", "4294967297\n0 0 0\n", invalidCount},
        {"one record short", "2\n0 0 0\n", shortRecords},
        {"a record cut short", "2\n0 0 0\n0 0", shortRecords},
        {"a record that is not numbers", "2\n0 0 0\nOK 0 0\n", shortRecords},
        {"a number beyond 32 bits", "1\n0 0 99999999999\n", shortRecords},
        {"a huge count and few records", "2000000000\n0 0 0\n0 0 0\n", shortRecords},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Reading reading = readStream(c.text);
        EXPECT_EQ(reading.standardError, c.standardError);
        EXPECT_EQ(reading.results.testCount, 0);
        EXPECT_TRUE(reading.results.passed.empty());
        EXPECT_FALSE(reading.results.isPassed(1));
    }
}

TEST(CheckResults, answersOnlyForTestsOneToTheCount) {
    const Reading reading = readStream("3 0 0 0 1 0 0 0 0 0");
    const CheckResults& results = reading.results;
    EXPECT_TRUE(results.isPassed(1));
    EXPECT_FALSE(results.isPassed(2));
    EXPECT_TRUE(results.isPassed(3));
    for (std::int64_t test : {std::int64_t{0}, std::int64_t{4}, std::int64_t{-1},
                              std::int64_t{1} << 32, std::int64_t{4294967295u}}) {
        SCOPED_TRACE(test);
        EXPECT_FALSE(results.isPassed(test));
    }
}

}  // namespace
