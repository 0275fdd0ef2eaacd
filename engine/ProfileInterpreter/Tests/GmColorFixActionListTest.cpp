// The CMYK-library remapping and the NChannel removal run from a stored
// action list: the actions are saved into a list file with their settings,
// read back and built through the registry, and run over a corpus file
// that paints with an NChannel space. The saved file is checked with qpdf
// (its check, and the uncompressed objects of its QDF form).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "GADict.h"
#include "GADocSaveParams.h"
#include "GODocument.h"
#include "GOVActor.h"
#include "GOVCMYKColorLibrary.h"
#include "GOVChangeRemapAltCS.h"
#include "GOVChangeRemoveNChannel.h"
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

class GmColorFixActionListTest : public gmitest::InterpreterTest {
protected:
    // A list of: select everything, remove NChannel information of CMYK
    // process spaces, remap alternates with a library that gives Magenta
    // other values.
    std::string WriteList() {
        GOVSelectOperator all(GOVSelectOperator::kSelectAll);
        GOVChangeRemoveNChannel remove(GOVChangeRemoveNChannel::kCMYKProcess);
        GTable<GOVCMYKColorLibrary> mapping;
        mapping.Append(GOVCMYKColorLibrary());
        mapping[0].SetName(GString("House"));
        mapping[0].Add(GString("Magenta"), 0, 0.9, 0, 0.1);
        GOVChangeRemapAltCS remap(mapping);
        return ListOfActions("nchannel.kxl", "NChannel and libraries", {&all, &remove, &remap});
    }
};

}  // namespace

TEST_F(GmColorFixActionListTest, ACorpusNChannelFileGetsPlainDeviceNWithTheLibrarysAlternate) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf missing";
    const std::string listPath = WriteList();
    GmActionListFile list(gmtest::PathOf(listPath), false);
    ASSERT_TRUE(list.IsValid());
    GTable<GOVisitorBase*> built;
    EXPECT_EQ(ReadStoredActions(*list.GetActionList(), built), 0);
    ASSERT_EQ(built.Count(), 3);
    auto* remove = dynamic_cast<GOVChangeRemoveNChannel*>(built[1]);
    auto* remap = dynamic_cast<GOVChangeRemapAltCS*>(built[2]);
    ASSERT_TRUE(remove && remap);
    EXPECT_EQ(remove->GetDeviceNTypes(), 4);
    ASSERT_EQ(remap->GetUserMapping().Count(), 1);
    EXPECT_EQ(remap->GetUserMapping()[0].GetName().ToStdString(GUTF8Encoding::Instance()), "House");

    GOVTable chain;
    for (int32_t i = 0; i < built.Count(); ++i) chain.Append(built[i]);
    GODocument document(GPathName((corpus + "/type4psfunc.pdf").c_str()));
    GOVDefaultActor actor;
    actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    const std::string saved = File("type4psfunc-fixed.pdf");
    document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);

    const std::string qdf = File("type4psfunc-fixed.qdf");
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--qdf", "--object-streams=disable", saved, qdf}), 0);
    std::ifstream in(qdf, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("/NChannel"), std::string::npos);
    EXPECT_EQ(text.find("/Process"), std::string::npos);
    EXPECT_EQ(text.find("/MixingHints"), std::string::npos);
    // Magenta from the house library, Yellow from the built-in one, both
    // summed into the four outputs.
    EXPECT_NE(text.find("{ 1 index 0.000000 mul 1 index 0.000000 mul add dup 1 gt { pop 1 } if 3 1 roll "
                        "1 index 0.900000 mul 1 index 0.000000 mul add dup 1 gt { pop 1 } if 3 1 roll "
                        "1 index 0.000000 mul 1 index 1.000000 mul add dup 1 gt { pop 1 } if 3 1 roll "
                        "1 index 0.100000 mul 1 index 0.000000 mul add dup 1 gt { pop 1 } if 3 1 roll pop pop }"),
              std::string::npos);
}
