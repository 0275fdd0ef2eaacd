// The spot remapping and alternate-to-CMYK fixes run from a stored action
// list over corpus files with Separation, DeviceN and NChannel spaces:
// Ghostscript's separation device names the plates of the first page
// before and after, and qpdf checks the saved files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "GADict.h"
#include "GADocSaveParams.h"
#include "GODocument.h"
#include "GOVActor.h"
#include "GOVChangeConvertAltToCMYK.h"
#include "GOVChangeRemapSpot.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GmActionListVisitors.h"
#include "GmInterpreterTestSupport.h"
#include "OvTestSupport.h"

namespace {

// Each test writes a list with WriteList, reads it back with ReadStoredActions and runs the
// rebuilt actions on a corpus file. The document is saved under a new name, and the separation
// plates of the source are compared with those of the result.
class GmSpotActionListTest : public gmitest::InterpreterTest {
protected:
    // Select everything, then the fix.
    std::string WriteList(const std::string& name, GOVisitorBase& fix) {
        // The selection goes in first because an action works on what was selected before it. That
        // order also puts the change at index 1 after reading, where the tests look for it.
        GOVSelectOperator all(GOVSelectOperator::kSelectAll);
        return gmitest::WriteActionList(File(name + ".kxl"), "Spots", {&all, &fix});
    }
};

}  // namespace

TEST_F(GmSpotActionListTest, CorpusSpotsAreRemappedAsStored) {
    const std::string corpus = ovtest::CorpusDir();
    // A missing corpus or missing tools skip the test rather than fail it.
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("gs")) GTEST_SKIP() << "qpdf or gs missing";
    // A name in gone must be a plate before the run and not after it; one in added must appear
    // only after it. Null leaves that check out: the spots "Black" and "Yellow" share their names
    // with process plates, which are still expected afterwards.
    const struct {
        const char* name;
        const char* spot;
        int32_t type;
        const char* target;
        bool strokeToo;  // false stores a version-2 action
        const char* gone;
        const char* added;
    } files[] = {
        {"issue6127", "470", 2, "", true, "470", nullptr},
        {"issue925", "Black", 3, "Varnish", false, nullptr, "Varnish"},
        {"colorspace_cos", "Y", 3, "Gloss", true, "Y", "Gloss"},
        {"type4psfunc", "Yellow", 3, "Gold", true, nullptr, "Gold"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const std::string source = corpus + "/" + file.name + ".pdf";
        const std::set<std::string> before = SeparationPlates(source, std::string(file.name) + "-before");
        if (file.gone) {
            EXPECT_EQ(before.count(file.gone), 1u);
        }
        if (file.added) {
            EXPECT_EQ(before.count(file.added), 0u);
        }

        GOVChangeRemapSpot stored(GString(file.spot, GUTF8Encoding::Instance()), file.type, 0, 50, 100, 0,
                                  GString(file.target, GUTF8Encoding::Instance()));
        // The second flag is the one read back through GetChangeStrokeColor, so the issue925 row
        // shows that false survives storing too.
        stored.SetChangeColors(true, file.strokeToo);
        GmActionListFile list(gmtest::PathOf(WriteList(file.name, stored)), false);
        ASSERT_TRUE(list.IsValid());
        GTable<GOVisitorBase*> built;
        EXPECT_EQ(ReadStoredActions(*list.GetActionList(), built), 0);
        // This has to stop the test on failure, since built[1] is used next.
        ASSERT_EQ(built.Count(), 2);
        // The reader hands back base pointers, so a non-null cast shows that the stored action
        // came back as the right class.
        auto* fix = dynamic_cast<GOVChangeRemapSpot*>(built[1]);
        ASSERT_TRUE(fix);
        EXPECT_EQ(fix->GetType(), file.type);
        EXPECT_EQ(fix->GetChangeStrokeColor(), file.strokeToo);
        EXPECT_EQ(fix->GetOrigName(), GBuffer(file.spot));

        // The chain holds the actions rebuilt from the file, not the local one that was written,
        // so the saved document depends on what the list really stored. Appending in list order
        // keeps the selection ahead of the remap.
        GOVTable chain;
        for (int32_t i = 0; i < built.Count(); ++i) chain.Append(built[i]);
        GODocument document(GPathName(source.c_str()));
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
        const std::string saved = File(std::string(file.name) + "-remapped.pdf");
        document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        // qpdf exits with 0 only when it finds neither errors nor warnings, so a file it can read
        // but complains about fails here too.
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        const std::set<std::string> after = SeparationPlates(saved, std::string(file.name) + "-after");
        if (file.gone) {
            EXPECT_EQ(after.count(file.gone), 0u);
        }
        if (file.added) {
            EXPECT_EQ(after.count(file.added), 1u);
        }
        // The remap must leave the four process plates in place, even where the spot bore the name
        // of one of them.
        for (const char* process : {"Cyan", "Magenta", "Yellow", "Black"}) EXPECT_EQ(after.count(process), 1u);
    }
}

// The DeviceN space over RGB gets a CMYK alternate; its plates stay.
TEST_F(GmSpotActionListTest, CorpusAlternatesBecomeCMYKAsStored) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("gs")) GTEST_SKIP() << "qpdf or gs missing";
    for (const char* name : {"colorspace_cos", "issue6127"}) {
        SCOPED_TRACE(name);
        const std::string source = corpus + "/" + name + ".pdf";
        // The true given here is the value expected from GetIgnoreGray after reading.
        GOVChangeConvertAltToCMYK stored(true);
        GmActionListFile list(gmtest::PathOf(WriteList(std::string(name) + "-alt", stored)), false);
        ASSERT_TRUE(list.IsValid());
        GTable<GOVisitorBase*> built;
        EXPECT_EQ(ReadStoredActions(*list.GetActionList(), built), 0);
        ASSERT_EQ(built.Count(), 2);
        auto* fix = dynamic_cast<GOVChangeConvertAltToCMYK*>(built[1]);
        ASSERT_TRUE(fix);
        EXPECT_TRUE(fix->GetIgnoreGray());
        GOVTable chain;
        for (int32_t i = 0; i < built.Count(); ++i) chain.Append(built[i]);
        GODocument document(GPathName(source.c_str()));
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
        const std::string saved = File(std::string(name) + "-cmyk.pdf");
        document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        // Only the alternate space may change, so the set of plate names must be the same in the
        // source and the saved file.
        EXPECT_EQ(SeparationPlates(saved, std::string(name) + "-cmyk"),
                  SeparationPlates(source, std::string(name) + "-source"));
        std::string text;
        // The rewrite to standard output expands the streams and drops object streams. Without it
        // a /DeviceRGB inside compressed data would go unseen and the search below would pass for
        // no reason.
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--qdf", "--object-streams=disable", saved, "-"}, text), 0);
        // colorspace_cos paints its DeviceN over RGB; issue6127's spot is CMYK already.
        if (std::string(name) == "colorspace_cos") {
            // The search covers the whole file, so a /DeviceRGB left anywhere in it fails, not
            // just one in the DeviceN space.
            EXPECT_EQ(text.find("/DeviceRGB"), std::string::npos);
        }
    }
}
