/*
 * Checks that the product record starts with four empty texts and gives back what its setters were
 * handed. The values are read only after the caller's own name string was reassigned.
 */
#include "GPrProductInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "LibraryTestSupport.h"

namespace {

using libtest::Text;

TEST(GPrProductInfoTest, EmptyUntilSetAndCopiesWhatIsSet) {
    GPrProductInfo info;
    EXPECT_TRUE(info.GetProductName().IsEmpty());
    EXPECT_TRUE(info.GetProductNameWithVersion().IsEmpty());
    EXPECT_TRUE(info.GetVersion().IsEmpty());
    EXPECT_TRUE(info.GetBuildCode().IsEmpty());
    GString name("Ostrix Vudurudiz");
    info.SetProductName(name);
    info.SetProductNameWithVersion(GString("Ostrix Vudurudiz12.0"));
    info.SetVersion(GString("12.0"));
    info.SetBuildCode(GString("9KW"));
    // Reassigning the caller's string must not show in the record, which has to keep "Ostrix
    // Vudurudiz".
    name = GString("changed");
    EXPECT_EQ(Text(info.GetProductName()), "Ostrix Vudurudiz");
    EXPECT_EQ(Text(info.GetProductNameWithVersion()), "Ostrix Vudurudiz12.0");
    EXPECT_EQ(Text(info.GetVersion()), "12.0");
    EXPECT_EQ(Text(info.GetBuildCode()), "9KW");
}

}  // namespace
