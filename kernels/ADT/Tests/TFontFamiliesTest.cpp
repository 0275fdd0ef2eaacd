/*
 * Checks that ADT::ClassifyFamily picks a list by how a font name starts, 1 or 2, with 0 for no
 * match.
 */
#include "TFontFamilies.h"

#include <gtest/gtest.h>

namespace {

TEST(TFontFamiliesTest, NamesClassifyByTheListThatHoldsTheirStart) {
    // Case and position count: "helvetica" and "XHelvetica" expect 0, as do the cut-short "Minio"
    // and the empty name.
    const struct {
        const char* name;
        int32_t expected;
    } cases[] = {
        {"Helvetica", 1}, {"Helvetica-Bold", 1}, {"OptimaLTStd", 1}, {"Avenir Next", 1},
        {"Minion Pro", 2}, {"MyriadPro-Regular", 2}, {"Utopia", 2},
        {"Arial", 0}, {"", 0}, {"helvetica", 0}, {"XHelvetica", 0}, {"Minio", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ADT::ClassifyFamily(c.name), c.expected) << c.name;
}

}  // namespace
