#include <gtest/gtest.h>

#include "GADoc.h"
#include "GOLexerTestSupport.h"
#include "GcwCoreLayer.h"
#include "GcwtSharedEditingCoreImp.h"

namespace {

using GcwtSharedEditingCoreImpTest = golexertest::LexerTest;

TEST_F(GcwtSharedEditingCoreImpTest, VersionsAreReadButNotSetWithoutACertifiedDocumentTool) {
    ASSERT_TRUE(GcwCoreLayerStart());
    {
        const GADoc doc = fDoc;
        ASSERT_TRUE(doc.IsValid());
        int32_t major = -1, minor = -1, fileMajor = -2, fileMinor = -2;
        doc.GetVersion(fileMajor, fileMinor);
        GcwtSharedEditingCoreImp editing;
        EXPECT_TRUE(editing.GetDocumentVersion(doc, major, minor));
        EXPECT_EQ(major, fileMajor);
        EXPECT_EQ(minor, fileMinor);
        const int32_t otherMinor = fileMinor == 7 ? 6 : 7;
        EXPECT_FALSE(editing.SetDocumentVersion(doc, 1, otherMinor));
        editing.RequestHeaderPatch(doc);
        doc.GetVersion(major, minor);
        EXPECT_EQ(major, fileMajor);
        EXPECT_EQ(minor, fileMinor);
    }
    GcwCoreLayerStop();
}

}  // namespace
