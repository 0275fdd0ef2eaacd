// The change mask every registered visitor's constructor sets, turned into
// category paths and back, covers every bit it had.
#include <gtest/gtest.h>

#include <cstdint>

#include "GOVDocumentTestSupport.h"
#include "GOVRegistry.h"
#include "GOVisitorBase.h"
#include "GcwChangeCategories.h"

namespace {

class GOVCertifyCategoryPathsTest : public govdoctest::DocumentTest {};

TEST_F(GOVCertifyCategoryPathsTest, EveryVisitorsMaskSurvivesItsPaths) {
    ASSERT_GT(GOVRegistry::GetCount(), 0);
    int32_t seen = 0;
    int32_t narrow = 0;
    for (int32_t code = 0; code < 1000000 && seen < GOVRegistry::GetCount(); ++code) {
        const GOVisitorBase* prototype = GOVRegistry::Find(code);
        if (!prototype) continue;
        ++seen;
        const uint32_t mask = prototype->GetCertifyCategory();
        if (mask != GcwChangeCategories::kAll) ++narrow;
        GcwCategoryPaths paths;
        GcwChangeCategories::MaskToPaths(mask, paths);
        EXPECT_EQ(paths.empty(), mask == 0) << code;
        EXPECT_EQ(GcwChangeCategories::PathsToMask(paths) & mask, mask) << code << " mask " << mask;
    }
    EXPECT_EQ(seen, GOVRegistry::GetCount());
    // Most visitors name narrower categories than every one.
    EXPECT_GT(narrow, seen / 2);
}

}  // namespace
