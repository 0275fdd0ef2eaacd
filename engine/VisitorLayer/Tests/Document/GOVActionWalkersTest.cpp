// The object-layer walkers of actions and destinations: counts by type,
// removal of action dictionaries, destinations used; qpdf's JSON and check
// are the oracles.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GADeepProcessingStrategy.h"
#include "GADict.h"
#include "GAPartialProcessingStrategy.h"
#include "GAVCountActionsByType.h"
#include "GAVGetUsedDests.h"
#include "GAVRemoveActions.h"
#include "GOVActionChecks.h"
#include "GOVActionTypes.h"
#include "GOVRegistry.h"
#include "GOVisitorTestSupport.h"
#include "GOVFixtureSupport.h"
#include "OvTestSupport.h"

class GOVActionWalkersTest : public govfixture::FixtureTest {};

namespace {

// Action dictionaries of every shape the walkers tell apart; the catalog
// refers to them all, one of them twice and one through a /Next loop.
std::vector<std::string> ActionObjects() {
    return {"<< /Type /Catalog /Pages 2 0 R /OpenAction 4 0 R /AA << /WC 5 0 R >> /X [6 0 R 7 0 R 8 0 R 4 0 R] "
            "/Y << /Dest /Chapter1 /Z 9 0 R >> /W 10 0 R >>",
            govfixture::kPagesObject, govfixture::kPageObject,
            "<< /S /GoTo /D (Intro) /Next 5 0 R >>",
            "<< /Type /Action /S /JavaScript /JS (app.alert(1)) /Next 4 0 R >>",
            "<< /S /Named /N /NextPage >>",
            "<< /S /Named /N /Zoom >>",
            "<< /Type /Action /S /Foo >>",
            "<< /S /GoToR /D /Remote /F (x.pdf) >>",
            "<< /S /Foo >>"};
}

}  // namespace

TEST_F(GOVActionWalkersTest, ActionTypeTable) {
    EXPECT_EQ(GetActionTypeCode(GBuffer("GoTo")), 1);
    EXPECT_EQ(GetActionTypeCode(GBuffer("GoTo3DView")), 21);
    EXPECT_EQ(GetActionTypeCode(GBuffer("GoToE")), 22);
    EXPECT_EQ(GetActionTypeCode(GBuffer("goto")), 0);
    EXPECT_EQ(GetActionTypeName(13), GBuffer("Named"));
    for (int32_t code = 0; code < kActionTypeCount; ++code)
        EXPECT_EQ(GetActionTypeCode(GetActionTypeName(code)), code);
}

TEST_F(GOVActionWalkersTest, CountsRemovalAndDestinations) {
    std::unique_ptr<GODocument> document = Open("actions.pdf", ActionObjects());
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    GAVCountActionsByType count;
    GADeepProcessingStrategy deep;
    catalog.Accept(count, deep);
    EXPECT_EQ(count.GetCount(1), 1);   // GoTo (shared, counted once)
    EXPECT_EQ(count.GetCount(2), 1);   // GoToR
    EXPECT_EQ(count.GetCount(12), 1);  // JavaScript
    EXPECT_EQ(count.GetCount(14), 1);  // Named NextPage under its N
    EXPECT_EQ(count.GetCount(13), 1);  // Named /Zoom stays Named
    EXPECT_EQ(count.GetCount(0), 1);   // /Foo with /Type /Action only
    EXPECT_EQ(count.GetTotal(), 6);

    GAVGetUsedDests dests;
    GADeepProcessingStrategy again;
    catalog.Accept(dests, again);
    EXPECT_EQ(dests.GetNames(), std::set<std::string>({"Chapter1", "Remote"}));
    EXPECT_EQ(dests.GetStrings(), std::set<std::string>({"Intro"}));

    GAVRemoveActions remove;
    GAPartialProcessingStrategy partial(false, false);
    catalog.Accept(remove, partial);
    EXPECT_GT(remove.GetCount(), 0);
    const std::string saved = Save(*document, "actions-out.pdf");
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    std::string check;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, check), 0) << check;
    std::string json;
    ovtest::RunToolCapture({"qpdf", "--json=2", saved}, json);
    for (const char* gone : {"/JavaScript", "/GoTo", "/Named", "/Action"})
        EXPECT_EQ(json.find(std::string("\"") + gone + "\""), std::string::npos) << gone;
    EXPECT_NE(json.find("\"/Foo\""), std::string::npos);  // no Type, S outside the list: not an action
}

// Corpus files with actions: every action dictionary qpdf's JSON shows
// (an "/S" name of the table) is counted.
TEST_F(GOVActionWalkersTest, CorpusActionsAreCountedWhereQpdfShowsThem) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    for (const char* name : {"doc_actions.pdf", "issue15092.pdf", "160F-2019.pdf"}) {
        SCOPED_TRACE(name);
        const std::string file = ovtest::CorpusDir() + "/" + name;
        const ovtest::Json json = govfixture::QpdfJson(file);
        int32_t expected = 0;
        for (const auto& member : json.At("qpdf").items.at(1).members) {
            const ovtest::Json* value = member.second.Find("value");
            if (!value || value->kind != ovtest::Json::kObject) continue;
            const ovtest::Json* s = value->Find("/S");
            const ovtest::Json* type = value->Find("/Type");
            if (!s || s->kind != ovtest::Json::kString || s->text.size() < 2) continue;
            if (type && type->text != "/Action") continue;
            if (GetActionTypeCode(GBuffer(s->text.substr(1).c_str())) != 0) ++expected;
        }
        std::unique_ptr<GODocument> document(new GODocument(GPathName(file.c_str())));
        GADict catalog;
        document->GetGADoc().GetCatalog(catalog);
        GAVCountActionsByType count;
        GADeepProcessingStrategy deep;
        catalog.Accept(count, deep);
        EXPECT_EQ(count.GetTotal(), expected);
    }
}

// The check reports the non-excluded types in code order with their total;
// the fix removes them all and answers 3 once, 0 afterwards.
TEST_F(GOVActionWalkersTest, ActionsByTypeAndTheirRemoval) {
    std::unique_ptr<GODocument> document = Open("byType.pdf", ActionObjects());
    GTable<int32_t> excluded;
    excluded.Append(12);
    excluded.Append(0);
    GOVCheckActionsByType check(excluded);
    govdoctest::RunVisitor(check, *document);
    std::vector<std::string> logged = govdoctest::Logged(check);
    std::sort(logged.begin(), logged.end());
    EXPECT_NE(std::find(logged.begin(), logged.end(), "NumActions=4"), logged.end()) << logged[0] << " " << logged[1];
    EXPECT_NE(std::find(logged.begin(), logged.end(), "ActionTypes=[GoTo,GoToR,Named,NextPage]"), logged.end());

    govtest::GOVTStoredAction storedHolder;
    check.SaveParameters(storedHolder.values);
    GOVCheckActionsByType loaded;
    loaded.LoadParameters(storedHolder.values);
    ASSERT_EQ(loaded.GetExcluded().Count(), 2);
    EXPECT_EQ(loaded.GetExcluded()[0], 12);

    GOVChangeRemoveActions fix;
    EXPECT_EQ(fix.ChangeDocument(document.get()), 3);
    EXPECT_EQ(fix.GetRemovedCount(), 7);  // /OpenAction, /WC, four in /X, /W
    EXPECT_EQ(fix.ChangeDocument(document.get()), 0);
    GOVCheckActionsByType after;
    govdoctest::RunVisitor(after, *document);
    EXPECT_TRUE(govdoctest::Logged(after).empty());
    EXPECT_NE(GOVRegistry::Find(GOVCheckActionsByType::kIdentity), nullptr);
    EXPECT_NE(GOVRegistry::Find(GOVChangeRemoveActions::kIdentity), nullptr);
}
