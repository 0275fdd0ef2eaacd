// Change masks and category paths: the widest group that fits names the
// bits, bits without a path of their own widen to their group, and an
// unknown path stands for every category.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GcwChangeCategories.h"
#include "GcwTestSupport.h"

namespace gcwchangecategoriestest {

using gcwtest::U8;
using GcwChangeCategories::MaskToPaths;
using GcwChangeCategories::PathsToMask;

std::vector<std::string> Paths(uint32_t mask) {
    GcwCategoryPaths paths;
    MaskToPaths(mask, paths);
    std::vector<std::string> out;
    for (const GString& path : paths) out.push_back(U8(path));
    return out;
}

GcwCategoryPaths Set(const std::vector<const char*>& texts) {
    GcwCategoryPaths paths;
    for (const char* text : texts) paths.insert(GString(text));
    return paths;
}

const char* const kContent = "/All/PDF/PageProperties/PageContent/RenderingContent";

struct MaskCase {
    uint32_t mask;
    std::vector<std::string> paths;
    uint32_t back;
};

TEST(GcwChangeCategoriesTest, MasksToPathsAndBack) {
    const std::string content(kContent);
    const std::vector<MaskCase> cases = {
        {0xFFFFFFFFu, {"/All"}, 0xFFFFFFFFu},
        {0x0C01FFE0u, {"/All/PDF/PageProperties"}, 0x0C01FFE0u},
        {0x0C01FFE1u, {"/All/PDF/DigitalSignatures", "/All/PDF/PageProperties"}, 0x0C01FFE1u},
        {0x3000u, {content + "/Color", content + "/Font"}, 0x3000u},
        {0x1F000u, {content}, 0x1F000u},
        // Bits without a path of their own widen to their group.
        {0x8000u, {content}, 0x1F000u},
        {0x300u, {"/All/PDF/PageProperties"}, 0x0C01FFE0u},
        {0x8u, {"/All"}, 0xFFFFFFFFu},
        {0x18u, {"/All"}, 0xFFFFFFFFu},
        {0x800u, {"/All/PDF/PageProperties/Annotations"}, 0xC00u},
        {0x04000000u, {"/All/PDF/PageProperties/PageContent"}, 0x0C01F080u},
        {0x80000000u, {"/All/PDF/Metadata"}, 0xE3FE0000u},
        {0x10000000u, {"/All/PDF/OptionalContentConfiguration"}, 0x10000000u},
        {0xE3FE0000u, {"/All/PDF/Metadata"}, 0xE3FE0000u},
        {0x00060000u, {"/All/PDF/Metadata/VarnetPDF", "/All/PDF/Metadata/XMP"}, 0x00060000u},
        {0x0u, {}, 0x0u},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.mask);
        GcwCategoryPaths paths;
        MaskToPaths(c.mask, paths);
        std::vector<std::string> texts;
        for (const GString& path : paths) texts.push_back(U8(path));
        std::vector<std::string> sorted = c.paths;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(texts, sorted);
        EXPECT_EQ(PathsToMask(paths), c.back);
    }
}

TEST(GcwChangeCategoriesTest, PathsAreAddedToTheSetOnce) {
    GcwCategoryPaths paths;
    MaskToPaths(0x300u, paths);
    MaskToPaths(0x100u, paths);
    MaskToPaths(0x1000u, paths);
    EXPECT_EQ(paths.size(), 2u);
    EXPECT_EQ(PathsToMask(paths), 0x0C01FFE0u);
}

TEST(GcwChangeCategoriesTest, AnUnknownPathIsEveryCategory) {
    EXPECT_EQ(PathsToMask(GcwCategoryPaths()), 0u);
    EXPECT_EQ(PathsToMask(Set({"/All/PDF/Metadata/XMP"})), 0x00020000u);
    EXPECT_EQ(PathsToMask(Set({"/All/PDF/Metadata/XMP", "/All/PDF/Colour"})), 0xFFFFFFFFu);
    EXPECT_EQ(PathsToMask(Set({"/all"})), 0xFFFFFFFFu);
    EXPECT_EQ(PathsToMask(Set({""})), 0xFFFFFFFFu);
    EXPECT_EQ(PathsToMask(Set({"/All/PDF/Metadata/XMP/"})), 0xFFFFFFFFu);
}

TEST(GcwChangeCategoriesTest, EveryBitRoundTripsToAMaskCoveringIt) {
    for (int bit = 0; bit < 32; ++bit) {
        const uint32_t mask = 1u << bit;
        const std::vector<std::string> paths = Paths(mask);
        ASSERT_EQ(paths.size(), 1u) << bit;
        GcwCategoryPaths set;
        MaskToPaths(mask, set);
        EXPECT_EQ(PathsToMask(set) & mask, mask) << bit;
    }
}

}  // namespace gcwchangecategoriestest
