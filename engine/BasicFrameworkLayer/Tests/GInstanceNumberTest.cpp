/*
 * Checks that GInstanceNumber objects get consecutive numbers, starting at zero in each process.
 * Other tests may already have used the counter, so the zero check runs this executable again,
 * filtered to one test, and reads the numbers it prints.
 */
#include "GInstanceNumber.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "SystemTestSupport.h"

namespace {

const char kFreshProcessVariable[] = "OV_INSTANCE_NUMBER_CHILD";

}  // namespace

TEST(GInstanceNumberTest, ObjectsMadeOneAfterAnotherAreNumberedConsecutively) {
    GInstanceNumber first;
    GInstanceNumber second;
    GInstanceNumber third;
    EXPECT_GE(first.GetNumber(), 0);
    EXPECT_EQ(second.GetNumber(), first.GetNumber() + 1);
    EXPECT_EQ(third.GetNumber(), first.GetNumber() + 2);
}

// The counter is process-wide, so its start is seen in a process of its own.
TEST(GInstanceNumberTest, FirstObjectOfAProcessIsNumberedZero) {
    std::string exe(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", &exe[0], exe.size());
    ASSERT_GT(n, 0);
    // readlink adds no terminator, so its result sets the length.
    exe.resize(static_cast<size_t>(n));
    setenv(kFreshProcessVariable, "1", 1);
    int status = -1;
    const std::string out = systest::Tool({exe, "--gtest_filter=GInstanceNumberFreshProcess.Run"}, &status);
    unsetenv(kFreshProcessVariable);
    EXPECT_EQ(status, 0) << out;
    // The newline keeps "0 1" from matching the start of "0 12".
    EXPECT_NE(out.find("NUMBERS 0 1\n"), std::string::npos) << out;
}

TEST(GInstanceNumberFreshProcess, Run) {
    // In an ordinary run the variable is unset and the counter may have moved on.
    if (!getenv(kFreshProcessVariable)) GTEST_SKIP() << "runs as the child of FirstObjectOfAProcessIsNumberedZero";
    GInstanceNumber first;
    GInstanceNumber second;
    printf("NUMBERS %d %d\n", first.GetNumber(), second.GetNumber());
}
