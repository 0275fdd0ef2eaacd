// The fixes of graphics-state colour controls run from stored action lists
// over corpus files: each list is written to a file, read back, built
// through the registry and run over every page; the saved file must pass
// qpdf's check, and the controls that qpdf's JSON shows (read by
// GmColorControlFacts.py) must have changed as the fix says and in no
// other way.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "GADict.h"
#include "GADocSaveParams.h"
#include "GODocument.h"
#include "GOVActor.h"
#include "GOVChangeCreateVarnish.h"
#include "GOVChangePageBlendCS.h"
#include "GOVChangeRemoveBG.h"
#include "GOVChangeRemoveHT.h"
#include "GOVChangeRemoveHTP.h"
#include "GOVChangeRemoveTR.h"
#include "GOVChangeRemoveUCR.h"
#include "GOVChangeRenderingIntent.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GmActionListVisitors.h"
#include "GmInterpreterTestSupport.h"
#include "OvTestSupport.h"

namespace {

typedef std::map<std::string, std::string> GmCCFacts;

class GmColorControlFixesRunTest : public gmitest::InterpreterTest {
protected:
    void SetUp() override {
        gmitest::InterpreterTest::SetUp();
        if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
        if (!ovtest::HaveTool("qpdf") || access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "qpdf missing";
    }

    static GmCCFacts Facts(const std::string& pdf) {
        std::string out;
        const std::string script = ovtest::SourceFile("engine/ProfileInterpreter/Tests/GmColorControlFacts.py");
        EXPECT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", script, pdf}, out), 0) << out;
        GmCCFacts facts;
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line)) {
            const size_t equals = line.find('=');
            if (equals != std::string::npos) facts[line.substr(0, equals)] = line.substr(equals + 1);
        }
        return facts;
    }

    // Stores the actions (owned) in an action-list file, reads it back,
    // builds its visitors through the registry, runs them over every page
    // of the corpus file behind a select-all, saves: the saved file's path.
    std::string RunList(const std::string& corpus, std::vector<GOVisitorBase*> actions, const std::string& stem) {
        const std::string list = File(stem + ".kxl");
        {
            GmActionListFile file(gmtest::PathOf(list), true);
            file.GetActionList()->SetName(GString(stem.c_str()));
            for (GOVisitorBase* action : actions) {
                const GADict dict(file.GetDocument()->GetGADoc(), kGADirect);
                GOValueDict values(dict);
                action->SaveIdentity(values, file.GetContainer());
                file.GetActionList()->GetData().Append(dict);
                delete action;
            }
            EXPECT_TRUE(file.WriteToFile());
        }
        GmActionListFile file(gmtest::PathOf(list), false);
        GTable<GOVisitorBase*> built;
        EXPECT_EQ(ReadStoredActions(*file.GetActionList(), built), 0);
        GOVTable chain;
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
        for (int32_t i = 0; i < built.Count(); ++i) chain.Append(built[i]);
        GODocument document(GPathName((ovtest::CorpusDir() + "/" + corpus + ".pdf").c_str()));
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
        const std::string saved = File(stem + ".pdf");
        document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0) << corpus;
        return saved;
    }

    // The facts of the fixed file are those of the original with the
    // changes given; every "ri" names `intent` when one is given.
    void Expect(const std::string& corpus, GOVisitorBase* fix, const GmCCFacts& changes, const char* intent = nullptr) {
        static int runs = 0;
        const GmCCFacts before = Facts(ovtest::CorpusDir() + "/" + corpus + ".pdf");
        const GmCCFacts after = Facts(RunList(corpus, {fix}, "run" + std::to_string(++runs)));
        for (const auto& fact : before) {
            if (fact.first == "ri") continue;
            const auto changed = changes.find(fact.first);
            const auto found = after.find(fact.first);
            ASSERT_NE(found, after.end()) << corpus << " " << fact.first;
            EXPECT_EQ(found->second, changed == changes.end() ? fact.second : changed->second)
                << corpus << " " << fact.first;
        }
        const std::string ri = after.count("ri") ? after.at("ri") : std::string();
        EXPECT_TRUE(ri.empty() || (intent && ri == intent)) << corpus << " ri=" << ri;
    }
};

}  // namespace

// Each removal takes its control out of the ExtGStates the pages use and
// leaves the other controls (and the annotations' background colours).
TEST_F(GmColorControlFixesRunTest, RemovalsKeepEverythingElse) {
    Expect("ArabicCIDTrueType", new GOVChangeRemoveHT(0), {{"gs/HT", ""}});
    // Its other controls are the device's own (/Default).
    Expect("ArabicCIDTrueType", new GOVChangeRemoveTR(0), {});
    Expect("ArabicCIDTrueType", new GOVChangeRemoveUCR(0), {});
    Expect("issue6132", new GOVChangeRemoveHT(0), {{"gs/HT", ""}});
    Expect("160F-2019", new GOVChangeRemoveBG(0), {});
    Expect("issue6127", new GOVChangeRemoveTR(0), {{"gs/TR", ""}});
    Expect("issue6127", new GOVChangeRemoveHTP(), {});
}

// The images' own intents are set or removed; the content's "ri" names the
// new intent; other dictionaries' /Intent stay.
TEST_F(GmColorControlFixesRunTest, RenderingIntentsSetOrRemoved) {
    Expect("cmykjpeg", new GOVChangeRenderingIntent(GString("Perceptual")), {{"intent", "/Perceptual"}}, "/Perceptual");
    Expect("issue6099", new GOVChangeRenderingIntent(GString()), {{"intent", "none"}});
    Expect("issue9949", new GOVChangeRenderingIntent(GString("Saturation")), {}, "/Saturation");
    Expect("issue9017_reduced", new GOVChangeRenderingIntent(GString("AbsoluteColorimetric")),
           {{"intent", "/AbsoluteColorimetric"}}, "/AbsoluteColorimetric");
}

// Pages and forms get the blending space asked for; a soft mask's backdrop
// follows its group's space.
TEST_F(GmColorControlFixesRunTest, BlendingSpacesAsSet) {
    Expect("knockout_groups_test", new GOVChangePageBlendCS(3), {{"formcs", "/DeviceCMYK"}, {"pagecs", "/DeviceCMYK"}});
    Expect("cid_cff", new GOVChangePageBlendCS(1), {{"pagecs", "/DeviceGray"}});
    Expect("issue9017_reduced", new GOVChangePageBlendCS(0), {{"formcs", "none"}});
    Expect("issue9017_reduced", new GOVChangePageBlendCS(1),
           {{"formcs", "/DeviceGray"}, {"pagecs", "/DeviceGray"}, {"backdrop", "[0]"}});
}

// A varnish plate from a stored list: its name and overprint flag survive
// the file, and the saved file names the Separation.
TEST_F(GmColorControlFixesRunTest, VarnishFromAStoredList) {
    const std::string saved = RunList("issue6132", {new GOVChangeCreateVarnish(GString("Gloss"), true)}, "varnish");
    std::string text;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--qdf", "--object-streams=disable", saved, "-"}, text), 0);
    const size_t separation = text.find("/Separation");
    ASSERT_NE(separation, std::string::npos);
    EXPECT_NE(text.find("/Gloss", separation), std::string::npos);
}
