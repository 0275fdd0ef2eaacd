// Texts of the document model from the table "KvelDoc".
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "ApplicationFolders.h"
#include "DocumentTexts.h"
#include "OvTestSupport.h"
#include "PushedResources.h"
#include "ResourceLocations.h"
#include "Uni16Conversions.h"

using KvelSys::Core::uni16string;

namespace {

using kvelsystest::PushedResources;

// The lookup key puts the second code first: Grou, Comm and "GROUP" give "Comm/Grou/GROUP". The
// table also holds the reversed key, so a swap of the codes would show up as "reversed".
TEST(DocumentTextsTest, KeysOfCodesAndPlainKeys) {
    ovtest::ScratchDir dir;
    ASSERT_EQ(::mkdir(dir.File("en.lproj").c_str(), 0755), 0);
    // UTF-8 text: a table without a byte-order mark.
    std::ofstream(dir.File("en.lproj/KvelDoc.strings"))
        << "\"Comm/Grou/GROUP\" = \"Group of __NAME__\";\n\"Grou/Comm/GROUP\" = \"reversed\";\n"
           "\"STATUS_SAVE\" = \"Saving\";\n";
    // The temporary stream is closed at the end of its statement, so the table is complete on disk
    // before its folder is pushed.
    PushedResources resources(dir.Path());
    using KvelSys::Core::FourCharCode;

    uni16string out;
    KvelDoc::LocalizeDoc(out, FourCharCode("Grou"), FourCharCode("Comm"), "GROUP");
    EXPECT_EQ(out, u"Group of __NAME__");
    // No entry matches, so the composed key itself must replace the text left in out by the
    // previous call.
    KvelDoc::LocalizeDoc(out, FourCharCode("Path"), FourCharCode("Comm"), "PATH");
    EXPECT_EQ(out, u"Comm/Path/PATH");
    KvelDoc::LocalizeDocKey(out, "STATUS_SAVE");
    EXPECT_EQ(out, u"Saving");
    KvelDoc::LocalizeDocKey(out, "NO_SUCH_KEY");
    EXPECT_EQ(out, u"NO_SUCH_KEY");
}

}  // namespace
