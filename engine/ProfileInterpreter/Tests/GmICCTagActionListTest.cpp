// The ICC tagging, default-space and transfer-function fixes run from a
// stored action list: saved into a list file with their settings (the
// profile's space and the default spaces as carrier objects), read back,
// built through the registry and run over corpus files. qpdf checks the
// saved files, and the new ICC stream's data is the profile file's.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GADict.h"
#include "GADocSaveParams.h"
#include "GODocument.h"
#include "GOPDFXSupport.h"
#include "GOVActor.h"
#include "GOVChangeApplyTR.h"
#include "GOVChangeDefaultColors.h"
#include "GOVChangeICCTagColor.h"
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
#include "OvJson.h"
#include "OvTestSupport.h"

namespace {

constexpr const char* kGmITRGBProfile = "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc";
constexpr const char* kGmITCMYKProfile = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
constexpr const char* kGmITDefault = "/usr/share/color/icc/sRGB.icc";

class GmICCTagActionListTest : public gmitest::InterpreterTest {
protected:
    // Select everything, tag a family (retagging other profiles) with the
    // profile, set DefaultRGB by use, apply transfer functions to paths.
    std::string WriteList(const char* profile, int32_t family) {
        GOVSelectOperator all(GOVSelectOperator::kSelectAll);
        GOVChangeICCTagColor tag(true, 1);
        tag.SetProfileFile(GPathName(profile), family);
        EXPECT_TRUE(tag.GetICCSpace());
        GSharedObject<GOColorSpaceResource> rgb =
            GOPDFXSupport::ReadICCProfileFile(GPathName(kGmITDefault), GOPDFXSupport::kAnyColorModel);
        GOVChangeDefaultColors defaults(nullptr, rgb.Get(), nullptr);
        defaults.SetOnlyIfAbsent(true);
        GOVChangeApplyTR transfer(GOVChangeApplyTR::kPaths);
        return ListOfActions("tagging" + std::to_string(family) + ".kxl", "Tagging", {&all, &tag, &defaults, &transfer});
    }
};

}  // namespace

TEST_F(GmICCTagActionListTest, CorpusFilesAreTaggedWithTheStoredProfile) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf missing";
    // The first two paint in RGB, the third in CMYK.
    const struct {
        const char* name;
        const char* profile;
        int32_t family;
        const char* n;
    } files[] = {{"cid_cff", kGmITRGBProfile, 1, "3"},
                 {"issue10529", kGmITRGBProfile, 1, "3"},
                 {"issue16176", kGmITCMYKProfile, 2, "4"}};
    for (const auto& file : files) {
        const char* name = file.name;
        SCOPED_TRACE(name);
        const std::string listPath = WriteList(file.profile, file.family);
        const std::string profile = ovtest::ReadFileBytes(file.profile);
        GmActionListFile list(gmtest::PathOf(listPath), false);
        ASSERT_TRUE(list.IsValid());
        GTable<GOVisitorBase*> built;
        EXPECT_EQ(ReadStoredActions(*list.GetActionList(), built), 0);
        ASSERT_EQ(built.Count(), 4);
        auto* tag = dynamic_cast<GOVChangeICCTagColor*>(built[1]);
        auto* defaults = dynamic_cast<GOVChangeDefaultColors*>(built[2]);
        auto* transfer = dynamic_cast<GOVChangeApplyTR*>(built[3]);
        ASSERT_TRUE(tag && defaults && transfer);
        ASSERT_TRUE(tag->GetICCSpace());
        EXPECT_EQ(tag->GetColorSpace(), file.family);
        EXPECT_TRUE(tag->GetReplaceAlreadyTagged());
        EXPECT_EQ(tag->GetState(), 1);
        EXPECT_EQ(tag->GetICCName().ToStdString(GUTF8Encoding::Instance()),
                  GPathName(file.profile).GetLeafName().ToStdString(GUTF8Encoding::Instance()));
        EXPECT_TRUE(defaults->GetSpace(1));
        EXPECT_FALSE(defaults->GetSpace(0) || defaults->GetSpace(2));
        EXPECT_TRUE(defaults->GetOnlyIfAbsent());
        EXPECT_EQ(transfer->GetPurpose(), 0x400);

        GOVTable chain;
        for (int32_t i = 0; i < built.Count(); ++i) chain.Append(built[i]);
        GODocument document(GPathName((corpus + "/" + name + ".pdf").c_str()));
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
        const std::string saved = File(std::string(name) + "-tagged.pdf");
        document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);

        // One ICC stream of the saved file holds the profile's bytes, with its N.
        std::string text;
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json=2", saved}, text), 0);
        const ovtest::Json json = ovtest::ParseJson(text);
        int32_t matching = 0;
        for (const auto& member : json.At("qpdf").items.at(1).members) {
            const ovtest::Json* stream = member.second.Find("stream");
            const ovtest::Json* dict = stream ? stream->Find("dict") : nullptr;
            if (!dict || !dict->Find("/N") || member.first.rfind("obj:", 0) != 0) continue;
            const std::string number = member.first.substr(4, member.first.find(' ') - 4);
            std::string data;
            ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-object=" + number, "--filtered-stream-data", saved}, data),
                      0);
            if (data != profile) continue;
            EXPECT_EQ(dict->At("/N").text, file.n);
            ++matching;
        }
        EXPECT_EQ(matching, 1);
    }
}
