// What the output-intent and default-colour settings of a profile build, as
// run-table dumps written from the settings by hand.
#include <gtest/gtest.h>

#include <string>

#include "GmInterpreterTestSupport.h"

namespace {

using gmitest::Lines;
using gmitest::Settings;

class GmOutputIntentBuilderTest : public gmitest::InterpreterTest {
protected:
    std::string Dump(const Settings& settings, int32_t& result) { return Build(&Profile(settings), result); }
    std::string Dump(const Settings& settings) {
        int32_t result = -1;
        return Dump(settings, result);
    }
    // The dump without its line numbers: other categories switched on by
    // the same switches add their own lines around these.
    static std::string Unnumbered(const std::string& dump) {
        std::string out;
        size_t start = 0;
        while (start < dump.size()) {
            const size_t end = dump.find('\n', start);
            const size_t space = dump.find(' ', start);
            out += dump.substr(space + 1, end - space);
            start = end + 1;
        }
        return out;
    }
};

const char* const kGmtICCColour = "GOVSelectByColorSpace 2104 (6, 6, 6) level=1 signoff=0";

// The level is the higher of the two requests; sign-off needs both.
TEST_F(GmOutputIntentBuilderTest, DefaultColourCheckTakesTheHigherLevelAndBothSignOffs) {
    const struct {
        Settings settings;
        const char* check;  // nullptr: nothing built
    } rows[] = {
        {{{11003, "1"}, {35001, "1"}}, nullptr},
        {{{1008, "1"}, {1010, "1"}}, nullptr},
        {{{1008, "1"}, {11003, "1"}, {11103, "0"}, {1010, "1"}, {35001, "1"}, {35002, "1"}}, "level=3 signoff=0"},
        {{{1008, "1"}, {11003, "1"}, {11103, "1"}, {1010, "1"}, {35001, "1"}, {35002, "0"}}, "level=3 signoff=0"},
        {{{1008, "1"}, {11003, "1"}, {11103, "1"}, {100040, "1"}, {1010, "1"}, {35001, "1"}, {100151, "1"}},
         "level=3 signoff=1"},
        {{{1008, "1"}, {11003, "1"}, {100040, "1"}, {1010, "1"}, {35001, "1"}}, "level=2 signoff=0"},
        {{{1008, "1"}, {11003, "1"}, {100040, "1"}}, "level=2 signoff=1"},
        {{{1010, "1"}, {35001, "1"}, {35002, "1"}, {100151, "1"}}, "level=3 signoff=0"},
        {{{1008, "1"}, {11003, "1"}, {11103, "2"}}, nullptr},
        {{{1008, "1"}, {11003, "1"}, {11103, "2"}, {1010, "1"}, {35001, "1"}}, "level=2 signoff=0"},
        {{{1008, "1"}, {11003, "1"}, {100040, "1"}, {38100, "1"}}, "level=2 signoff=0"},
    };
    int32_t n = 0;
    for (const auto& row : rows) {
        int32_t result = -1;
        const std::string dump = Unnumbered(Dump(row.settings, result));
        if (!row.check)
            EXPECT_EQ(dump.find("DefaultColors"), std::string::npos) << n;
        else
            EXPECT_NE(dump.find(std::string(kGmtICCColour) + "\nGOVCheckDefaultColors 3202 () " + row.check + "\n"),
                      std::string::npos)
                << n << dump;
        EXPECT_EQ(result, 0);
        ++n;
    }
}

}  // namespace
