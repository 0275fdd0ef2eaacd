// The transparency selection, check and removal, the blend-mode check and
// the transfer-function counter: over pikepdf fixtures with one object of
// each kind, over corpus files with a pikepdf reading of the files as the
// oracle (what their pages reach, what the saved pages paint under), qpdf's
// check of the saved files and pdftoppm renders of the pages left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "GADict.h"
#include "GAName.h"
#include "GANumber.h"
#include "GANull.h"
#include "GAArray.h"
#include "GConcreteValueImp.h"
#include "GException.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOSoftMaskContent.h"
#include "GOTypeSet.h"
#include "GOVActor.h"
#include "GOVChangeRemoveTrans.h"
#include "GOVCheckBlendModes.h"
#include "GOVCheckTransparency.h"
#include "GOVDefault.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GrRecordContext.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVSelectTransparency.h"
#include "GOVTable.h"
#include "GOValueDict.h"
#include "GOVisitorTestSupport.h"
#include "GPathName.h"
#include "GSelectTransferHelper.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "OvTestSupport.h"

using govdoctest::Logged;

namespace {

// What a selection answers for every element, annotation and page of a
// walk, in walk order.
class GOVTRVerdicts : public GOVDefault {
public:
    // Runs the transparency visitors over generated and corpus documents and compares what they
    // select, log or leave behind with bit rows, counts and the answers of outside tools.
    // GOVTRVerdicts carries a selection through a walk and files each answer by walk order; the
    // helpers that judge whole files or single pages are built on it. A removal changes the
    // document in memory, so its result is judged on a saved copy that is opened again. In a chain
    // the selection comes before the removal that acts on it. Several expectations hold trivially
    // for an empty walk, and size or count limits stand beside them for that reason.
    explicit GOVTRVerdicts(GOVSelectTransparency& select) : fSelect(select) {
        // As the check and the removal walk: not into soft masks.
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAll));
        // This has to come after the line that adds kAll, because adding everything last would put
        // the soft mask kind back into the walk.
        fStrategy.RemoveTypes(GOTypeSet(GOSoftMaskContent::kKind));
    }
    // The strategy and the handler are members handed out by address, so they live as long as this
    // visitor and must not be deleted by the receiver.
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    // Every element visited adds one entry, true or false, so an index is the element's place in
    // the walk and the list's size is the number of elements visited.
    void VisitElement(GOElement* object) override { elements.push_back(fSelect.SelectElement(object)); }
    void VisitAnnotation(GOAnnotation* object) override { annotations.push_back(fSelect.SelectAnnotation(object)); }
    void BeginPage(GOPage* object) override { pages.push_back(fSelect.SelectBeginPage(object)); }

    // Kept apart by kind, so the order between an element and an annotation is not recorded. A
    // walk appends and nothing clears the lists: a second walk with the same object continues
    // them.
    std::vector<bool> elements, annotations, pages;

private:
    // Held by reference: the selection must outlive this visitor, and parameters applied to it
    // later change the verdicts that follow.
    GOVSelectTransparency& fSelect;
    GOProcessingStrategyDefault fStrategy;
    // A content the parser refuses ends its own part of the walk only, as
    // under the visitors' own handlers.
    govtest::GOVTestHandler fHandler{true};
};

// Make returns a path in the scratch directory of the running test, while the static helpers work
// on any path or open document.
class GOVTransparencyTest : public govfixture::FixtureTest {
protected:
    // A fixture of GOVTransparencyFixtures.py.
    std::string Make(const std::string& kind) {
        const std::string path = fScratch.File(kind + ".pdf");
        const std::string script = ovtest::SourceFile("engine/VisitorLayer/Tests/Graphics/GOVTransparencyFixtures.py");
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. The path is
        // therefore returned even when the script failed, and the kind is printed to tell which
        // fixture is missing.
        EXPECT_EQ(ovtest::RunTool({govdoctest::kPython, script, kind, path}), 0) << kind;
        return path;
    }
    // The verdicts of the selection over every page of the file.
    static void Verdicts(const std::string& path, GOVSelectTransparency& select, GOVTRVerdicts& out) {
        // The file is opened anew, so what is judged is what stands on disk and not the state of a
        // document a test still holds in memory.
        GODocument document{GPathName(path.c_str())};
        for (int32_t p = 0; p < document.GetPageCount(); ++p) document.GetPage(p)->Accept(out);
    }
    // The selection is taken by value, so parameters applied by the caller come along while the
    // walk works on a copy. The copy lives to the end of the function, which covers the reference
    // held by the verdicts.
    static std::vector<bool> Elements(const std::string& path, GOVSelectTransparency select) {
        GOVTRVerdicts verdicts(select);
        Verdicts(path, select, verdicts);
        return verdicts.elements;
    }
    // A chain of the visitors, run as the actor runs it over every page.
    static void RunChain(GODocument& document, std::initializer_list<GOVisitorBase*> steps) {
        // Steps run in the order listed, so a selection must be named before the removal that
        // relies on it. The callers pass visitors made with new and keep no pointer to them.
        GOVTable chain;
        for (GOVisitorBase* step : steps) chain.Append(step);
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    }
};

// Turns a row of digits into verdicts. Any other character is skipped, so blanks only group the
// digits for the reader: "10 00" gives the four values true, false, false, false.
std::vector<bool> GOVTRBits(const char* bits) {
    std::vector<bool> out;
    for (const char* c = bits; *c; ++c)
        if (*c == '0' || *c == '1') out.push_back(*c == '1');
    return out;
}

}  // namespace

TEST_F(GOVTransparencyTest, EachKindOfObjectIsJudgedByWhatItPaints) {
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
    const std::string path = Make("kinds");
    // Three zeros put no restriction on the selection, so every transparent object counts.
    GOVSelectTransparency select(0, 0, 0);
    GOVTRVerdicts verdicts(select);
    Verdicts(path, select, verdicts);
    // The elements as the fixture lists them, then the clean page's path.
    EXPECT_EQ(verdicts.elements, GOVTRBits("0101 1001 101 10 00 10 0  0"));
    // CA counts on every annotation, a Link's included.
    EXPECT_EQ(verdicts.annotations, GOVTRBits("101"));
    // Two pages: the first is itself selected, the clean second one is not.
    EXPECT_EQ(verdicts.pages, GOVTRBits("10"));
}

TEST_F(GOVTransparencyTest, PropertiesNarrowTheSelectionAndChooseTheIdentity) {
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
    const std::string path = Make("properties");
    // Each row has nine verdicts: five paths, then two for each of the two form placements, the
    // second of which is 0 in every row. The combine action shows in the rows with fill and spot
    // both set. Fill alone gives 01010 and spot alone 00110, so kAll keeps their overlap, 00010,
    // and kAtLeastOne their union, 01110.
    const struct {
        int32_t fill, stroke, spot;
        GOVSelectTransparency::CombineAction combine;
        int32_t identity;
        const char* selected;
    } rows[] = {
        {0, 0, 0, GOVSelectTransparency::kAll, 3143, "11111 10 10"},
        {1, 0, 0, GOVSelectTransparency::kAll, 4222, "01010 00 00"},
        {0, 0, 1, GOVSelectTransparency::kAll, 4222, "00110 10 00"},
        {1, 0, 1, GOVSelectTransparency::kAll, 4222, "00010 00 00"},
        {1, 0, 1, GOVSelectTransparency::kAtLeastOne, 4222, "01110 10 00"},
        {0, 1, 0, GOVSelectTransparency::kAll, 4222, "00001 00 00"},
    };
    for (const auto& row : rows) {
        GOVSelectTransparency select(row.fill, row.stroke, row.spot);
        // The identity follows from the constructor's arguments: all three at zero give the
        // unrestricted selection with "RadioAll" on, any one set gives the restricted one with it
        // off.
        EXPECT_EQ(select.GetIdentityCode(), row.identity);
        EXPECT_EQ(select.GetRadioAll(), row.identity == 3143);
        select.SetParameter(GBuffer("CombineAction"), GValue(row.combine));
        // Applied before the selection is used, as after every parameter change in these tests.
        select.ApplyParameters();
        EXPECT_EQ(Elements(path, select), GOVTRBits(row.selected)) << row.fill << row.stroke << row.spot << row.combine;
    }

    // "RadioAll" on takes every transparent object whatever is checked.
    GOVSelectTransparency all(1, 0, 0);
    // With fill checked alone the same file gave 01010 00 00. The flag has to override that and
    // bring back the full first row of the table.
    all.SetParameter(GBuffer("RadioAll"), GValue(true));
    all.ApplyParameters();
    EXPECT_EQ(Elements(path, all), GOVTRBits("11111 10 10"));

    // Stored under keys 0 to 4, read back by the prototype of the identity.
    GOVSelectTransparency spot(0, 0, 1);
    spot.SetParameter(GBuffer("CombineAction"), GValue(GOVSelectTransparency::kAtLeastOne));
    spot.ApplyParameters();
    govtest::GOVTStoredAction holder;
    spot.SaveParameters(holder.values);
    std::vector<int32_t> keys;
    for (int32_t key = 0; key <= 4; ++key) {
        // Starts at -1, so a key that is not stored cannot pass for a stored 0 in the comparison
        // below.
        int32_t value = -1;
        EXPECT_TRUE(holder.values.GetLong(key, value)) << key;
        keys.push_back(value);
    }
    // The two ones come from the two settings made here, the spot flag and the combine action. Key
    // 3 holds "RadioAll", which is off because a property is checked.
    EXPECT_EQ(keys, std::vector<int32_t>({0, 0, 1, 0, 1}));
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(4222));
    ASSERT_NE(dynamic_cast<GOVSelectTransparency*>(made.get()), nullptr);
    // The new object is made without the spot flag or combine action being passed to it, so the
    // values read below must have come through storage.
    made->LoadParameters(holder.values);
    auto* loaded = static_cast<GOVSelectTransparency*>(made.get());
    EXPECT_EQ(loaded->GetCombineAction(), GOVSelectTransparency::kAtLeastOne);
    EXPECT_EQ(loaded->GetCheckSpot(), 1);
    // Loading has to refresh the published parameters as well as the getters, so the spot flag is
    // read a second time by its parameter name.
    const GValue* published = loaded->FindParameter(GBuffer("CheckSpotColor"));
    ASSERT_NE(published, nullptr);
    bool on = false;
    published->GetValue(on);
    EXPECT_TRUE(on);
    // The combine action is published under a value type of its own and must keep that type after
    // loading.
    EXPECT_EQ(GValueImp::kTypeSelectTransparencyCombineAction,
              loaded->FindParameter(GBuffer("CombineAction"))->GetType());
}

TEST_F(GOVTransparencyTest, TheCheckReportsWhatItsSelectionSelectsAndFailsTheSharedFlag) {
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
    GODocument document{GPathName(Make("kinds").c_str())};
    GOVCheckTransparency check(0, 0, 0);
    // LinkNew comes before the run wherever HasFailed is read afterwards. The test with the
    // hostile fixture reads only the log and does without it.
    check.LinkNew();
    govdoctest::RunVisitorOverPages(check, document);
    // Eight elements, two annotations and the page.
    EXPECT_EQ(Logged(check).size(), 11u);
    EXPECT_TRUE(check.HasFailed());
    GString name, description;
    check.GetName(name);
    check.GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(name), "Check for transparent objects");
    EXPECT_EQ(govdoctest::UTF8(description), "Check for transparent objects");
    EXPECT_EQ(check.GetConfiguration()->GetContext()->GetStringID(), 4308300);

    // Restricted to spot colours nothing of the fixture is reported.
    GOVCheckTransparency spot(0, 0, 1);
    spot.LinkNew();
    govdoctest::RunVisitorOverPages(spot, document);
    EXPECT_TRUE(Logged(spot).empty());
    EXPECT_FALSE(spot.HasFailed());

    // The check's parameters and stored values are its selection's.
    GOVCheckTransparency forwarded(0, 0, 1);
    ASSERT_NE(forwarded.FindParameter(GBuffer("CheckSpotColor")), nullptr);
    // Both parameters are replaced before a single ApplyParameters, and the results are then read
    // from the inner selection and from the stored values, so the forwarding is tested in both
    // directions.
    forwarded.ReplaceParameter(GBuffer("CheckSpotColor"), GValue(false));
    forwarded.ReplaceParameter(GBuffer("RadioAll"), GValue(true));
    forwarded.ApplyParameters();
    EXPECT_EQ(forwarded.GetTransparencySelection()->GetCheckSpot(), 0);
    govtest::GOVTStoredAction holder;
    forwarded.SaveParameters(holder.values);
    int32_t all = 0;
    // Key 3 is the place of "RadioAll" in the selection's own storage, so the check adds no keys
    // in front of it.
    EXPECT_TRUE(holder.values.GetLong(3, all));
    EXPECT_EQ(all, 1);
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVCheckTransparency::kIdentity));
    ASSERT_NE(dynamic_cast<GOVCheckTransparency*>(made.get()), nullptr);
    // A clone needs a selection of its own, otherwise a parameter changed on the copy would change
    // the original too. Both objects are alive here, so different addresses mean different
    // selections.
    std::unique_ptr<GOVisitorBase> copy(made->Clone());
    EXPECT_NE(static_cast<GOVCheckTransparency*>(copy.get())->GetTransparencySelection(),
              static_cast<GOVCheckTransparency*>(made.get())->GetTransparencySelection());
}

TEST_F(GOVTransparencyTest, BlendModesOutsideTheStandardAreReported) {
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
    GODocument document{GPathName(Make("kinds").c_str())};
    GOVCheckBlendModes check;
    check.LinkNew();
    govdoctest::RunVisitorOverPages(check, document);
    // Only the BM array [/Foo /Normal]: Multiply and Compatible are standard.
    EXPECT_EQ(govdoctest::LoggedValues(check, "BlendMode"), std::vector<std::string>({"Foo"}));
    EXPECT_TRUE(check.HasFailed());
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVCheckBlendModes::kIdentity));
    EXPECT_NE(dynamic_cast<GOVCheckBlendModes*>(made.get()), nullptr);
}

TEST_F(GOVTransparencyTest, RemovalChangesOnlyTheSelectedObjects) {
    if (!govdoctest::HavePython("pikepdf") || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs pikepdf and qpdf";
    // The five paths share one transparent ExtGState, the two placements
    // one transparency-group form; only the objects in a spot colour lose
    // their transparency.
    GODocument document{GPathName(Make("properties").c_str())};
    // Selection and removal get the same restriction. Because the selected paths share their
    // ExtGState with others, clearing it in place would strip all five, so the removal has to
    // leave the shared dictionary as it is for the rest.
    RunChain(document, {new GOVSelectTransparency(0, 0, 1), new GOVChangeRemoveTrans(0, 0, 1)});
    const std::string saved = Save(document, "properties-removed.pdf");
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    // Read back without restriction. Before the removal this was 11111 10 10 and the spot
    // selection is 00110 10 00; taking the second from the first leaves 11001 00 10.
    EXPECT_EQ(Elements(saved, GOVSelectTransparency(0, 0, 0)), GOVTRBits("11001 00 10"));

    // Everything of the kinds fixture: nothing transparent is left, the
    // opaque objects and the annotation with CA 1 as they were.
    GODocument kinds{GPathName(Make("kinds").c_str())};
    RunChain(kinds, {new GOVSelectTransparency(0, 0, 0), new GOVChangeRemoveTrans(0, 0, 0)});
    const std::string cleared = Save(kinds, "kinds-removed.pdf");
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", cleared}), 0);
    GOVSelectTransparency select(0, 0, 0);
    GOVTRVerdicts verdicts(select);
    Verdicts(cleared, select, verdicts);
    // The expected list borrows its length from the result, so an empty walk would pass here. The
    // lower limit on the size further down rules that out.
    EXPECT_EQ(verdicts.elements, std::vector<bool>(verdicts.elements.size(), false));
    EXPECT_EQ(verdicts.annotations, GOVTRBits("000"));
    EXPECT_EQ(verdicts.pages, GOVTRBits("00"));
    EXPECT_GE(verdicts.elements.size(), 17u);
}

TEST_F(GOVTransparencyTest, RemovalNeedsAllOrAProperty) {
    GOVChangeRemoveTrans fix(0, 0, 0);
    GString message;
    // Ready with three zeros, because that combination switches "RadioAll" on.
    EXPECT_TRUE(fix.IsReady(message));
    fix.ReplaceParameter(GBuffer("RadioAll"), GValue(false));
    fix.ApplyParameters();
    // With "RadioAll" off and no property checked there is nothing to act on, so the fix refuses
    // to run and fills in the message. Its %1 is still an open placeholder at this point.
    EXPECT_FALSE(fix.IsReady(message));
    EXPECT_EQ(govdoctest::UTF8(message), "Line %1: At least one of the check boxes should be selected");
    fix.ReplaceParameter(GBuffer("CheckStroke"), GValue(true));
    fix.ApplyParameters();
    EXPECT_TRUE(fix.IsReady(message));
    govtest::GOVTStoredAction holder;
    fix.SaveParameters(holder.values);
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVChangeRemoveTrans::kIdentity));
    ASSERT_NE(dynamic_cast<GOVChangeRemoveTrans*>(made.get()), nullptr);
    // The stroke flag and the cleared "RadioAll" must both survive storage, as a fix that came
    // back with "RadioAll" on would act on every transparent object.
    made->LoadParameters(holder.values);
    EXPECT_EQ(static_cast<GOVChangeRemoveTrans*>(made.get())->GetCheckStroke(), 1);
    EXPECT_FALSE(static_cast<GOVChangeRemoveTrans*>(made.get())->GetRadioAll());
}

TEST_F(GOVTransparencyTest, HostileBlendArraysAndSelfMaskingGroupsEndCleanly) {
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
    const std::string path = Make("hostile");
    GODocument document{GPathName(path.c_str())};
    GOVCheckTransparency check(0, 0, 0);
    // Both checks walk the document before the chain runs, since the removal changes it and the
    // soft-masked path might no longer be there to report.
    govdoctest::RunVisitorOverPages(check, document);
    GOVCheckBlendModes blend;
    govdoctest::RunVisitorOverPages(blend, document);
    RunChain(document, {new GOVSelectTransparency(0, 0, 0), new GOVChangeRemoveTrans(0, 0, 0)});
    // The soft-masked path is reported at least; the walk came to an end.
    EXPECT_GE(Logged(check).size(), 1u);
    const std::string saved = Save(document, "hostile-removed.pdf");
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    }
}

TEST_F(GOVTransparencyTest, TheTransferCounterCountsTheEntriesOfEachDictionary) {
    // Skipping the default applies to TR2 alone: Default in TR2 drops from 1 to 0, while Default
    // in both keys drops only from 2 to 1 because the one in TR still counts. Identity counts in
    // either key. The text "null" stands for a null object, which counts like a missing entry.
    const struct {
        const char* tr;
        const char* tr2;
        int32_t counted, countedSkippingDefault;
    } rows[] = {
        {nullptr, nullptr, 0, 0}, {"Identity", nullptr, 1, 1}, {nullptr, "Default", 1, 0},
        {"Identity", "Identity", 2, 2}, {nullptr, "null", 0, 0}, {"Default", "Default", 2, 1},
    };
    const GADoc doc = Doc();
    for (const auto& row : rows) {
        GADict dict(doc, kGADirect);
        if (row.tr) dict.Put(GName("TR"), GAName(doc, GBuffer(row.tr), kGADirect));
        // The pointer is tested first, because a std::string must not be built from a null
        // pointer.
        if (row.tr2 && std::string(row.tr2) == "null") dict.Put(GName("TR2"), GANull());
        else if (row.tr2) dict.Put(GName("TR2"), GAName(doc, GBuffer(row.tr2), kGADirect));
        // New helpers for each row, so that every count starts from zero.
        GSelectTransferHelper plain, skipping(true);
        plain.HandleExtGState(dict);
        skipping.HandleExtGState(dict);
        EXPECT_EQ(plain.GetCount(), row.counted) << (row.tr ? row.tr : "-") << (row.tr2 ? row.tr2 : "-");
        EXPECT_EQ(skipping.GetCount(), row.countedSkippingDefault);
    }
}

namespace {

// Names without folder or extension; the tests add both, and use the bare name for the saved
// copies.
const char* const kGOVTRCorpusFiles[] = {"blendmode",          "knockout_groups_test",        "knockout_inner_backdrop",
                                         "knockout_isolated_overlap", "knockout_nested_group_alpha", "issue840",
                                         "issue9017_reduced",  "issue17679_2",                "tracemonkey_freetext"};

// reach says that the page can get to transparency at all, painted that its content really paints
// under it. A page may have the first without the second.
struct GOVTRPageFacts {
    bool reach = false;
    bool painted = false;
};

// The oracle's lines by file and page.
std::map<std::string, std::vector<GOVTRPageFacts>> GOVTROracle(const std::vector<std::string>& files) {
    std::map<std::string, std::vector<GOVTRPageFacts>> out;
    // No files means no answers, and the script is not started without arguments.
    if (files.empty()) return out;
    std::vector<std::string> args{govdoctest::kPython,
                                  ovtest::SourceFile("engine/VisitorLayer/Tests/Graphics/GOVTransparencyOracle.py")};
    args.insert(args.end(), files.begin(), files.end());
    std::string text;
    EXPECT_EQ(ovtest::RunToolCapture(args, text), 0) << text;
    std::istringstream lines(text);
    std::string file, reach, painted;
    int page = 0;
    // Each line holds four fields parted by blanks, for example "a.pdf 2 reach=1 painted=0", so
    // the paths must contain no blanks. Reading stops at the first line that does not fit.
    while (lines >> file >> page >> reach >> painted) {
        std::vector<GOVTRPageFacts>& pages = out[file];
        // Pages count from zero, so page 2 needs a list of three. Pages passed over by the resize
        // keep both flags false.
        if (static_cast<int>(pages.size()) <= page) pages.resize(page + 1);
        pages[page].reach = reach == "reach=1";
        pages[page].painted = painted == "painted=1";
    }
    return out;
}

// Whether the selection selects anything of the page.
bool GOVTRSelectsOnPage(GODocument& document, int32_t page) {
    GOVSelectTransparency select(0, 0, 0);
    GOVTRVerdicts verdicts(select);
    document.GetPage(page)->Accept(verdicts);
    // One true in any list is enough, so a page selected only for an annotation or for the page
    // itself counts as well.
    for (const std::vector<bool>* list : {&verdicts.elements, &verdicts.annotations, &verdicts.pages})
        for (bool selected : *list)
            if (selected) return true;
    return false;
}

}  // namespace

// The transparent objects of the corpus files with transparency are
// selected on every page whose content paints under transparency, and
// nothing is selected on the pages (of those files and of a spread of the
// corpus) that reach no transparency at all.
TEST_F(GOVTransparencyTest, CorpusPagesAreSelectedWhereTheyUseTransparency) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
    std::set<std::string> named;
    std::vector<std::string> files;
    for (const char* name : kGOVTRCorpusFiles) {
        files.push_back(corpus + "/" + name + ".pdf");
        // The full path is stored because it is also the key of the oracle's map, and later
        // lookups compare it as text.
        named.insert(files.back());
    }
    const std::vector<std::string> all = ovtest::CorpusPdfFiles();
    // Every tenth file of the corpus gives the spread. Those already named are left out so that no
    // file is judged twice.
    for (size_t i = 0; i < all.size(); i += 10)
        if (!named.count(all[i])) files.push_back(all[i]);
    const auto oracle = GOVTROracle(files);
    int32_t cleanPages = 0;
    for (const std::string& file : files) {
        auto facts = oracle.find(file);
        if (facts == oracle.end()) continue;  // a file pikepdf cannot read
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
        } catch (...) {
            continue;  // a file the engine refuses to open (encrypted, damaged)
        }
        bool any = false;
        // The engine and the oracle may count pages differently, and p indexes both, so the
        // smaller count is the limit.
        const int32_t pages = std::min<int32_t>(document->GetPageCount(), static_cast<int32_t>(facts->second.size()));
        for (int32_t p = 0; p < pages; ++p) {
            bool selected = false;
            try {
                selected = GOVTRSelectsOnPage(*document, p);
            } catch (...) {
                // Unlike a file that does not open, a page that throws during the walk is a
                // failure; the other pages are still tried.
                ADD_FAILURE() << file << " page " << p << " cannot be walked";
                continue;
            }
            any = any || selected;
            // A page that reaches transparency without painting under it falls between the two
            // conditions, and either answer is accepted for it.
            if (!facts->second[p].reach) {
                ++cleanPages;
                EXPECT_FALSE(selected) << file << " page " << p;
            }
            if (named.count(file) && facts->second[p].painted) {
                EXPECT_TRUE(selected) << file << " page " << p;
            }
        }
        // The named files were chosen for their transparency, so at least one page of each must be
        // selected, whatever the oracle says of single pages.
        if (named.count(file)) {
            EXPECT_TRUE(any) << file;
        }
    }
    // Files that cannot be read are skipped silently, so without this limit the test could pass
    // having judged next to nothing.
    EXPECT_GT(cleanPages, 20);
}

// Removal over the same files: nothing the saved pages paint is
// transparent, qpdf finds the files sound, and the pages without any
// transparency render as before.
TEST_F(GOVTransparencyTest, CorpusRemovalLeavesNoTransparencyAndCleanPagesAlone) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!govdoctest::HavePython("pikepdf") || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "needs pikepdf, qpdf and pdftoppm";
    std::vector<std::string> originals, saved;
    for (const char* name : kGOVTRCorpusFiles) {
        originals.push_back(corpus + "/" + name + ".pdf");
        GODocument document{GPathName(originals.back().c_str())};
        RunChain(document, {new GOVSelectTransparency(0, 0, 0), new GOVChangeRemoveTrans(0, 0, 0)});
        saved.push_back(Save(document, std::string(name) + "-opaque.pdf"));
        // The original sets the bar, since a corpus file may itself draw complaints from qpdf.
        // Where the original gives 0, the saved file has to give 0 too.
        const int original = ovtest::RunTool({"qpdf", "--check", originals.back()});
        EXPECT_LE(ovtest::RunTool({"qpdf", "--check", saved.back()}), original) << name;
    }
    const auto before = GOVTROracle(originals);
    const auto after = GOVTROracle(saved);
    for (size_t f = 0; f < saved.size(); ++f) {
        auto facts = after.find(saved[f]);
        // ASSERT, because the iterator is dereferenced next and the end of the map must not be.
        ASSERT_NE(facts, after.end()) << saved[f];
        // Only painted is tested: transparency that a saved page can still reach but does not
        // paint under is allowed.
        for (size_t p = 0; p < facts->second.size(); ++p)
            EXPECT_FALSE(facts->second[p].painted) << saved[f] << " page " << p;
        auto old = before.find(originals[f]);
        ASSERT_NE(old, before.end());
        for (size_t p = 0; p < old->second.size(); ++p) {
            // A page that reached transparency may well look different once it is removed, so only
            // the others are compared as pictures.
            if (old->second[p].reach) continue;
            // The oracle counts pages from zero and pdftoppm from one.
            const std::string page = std::to_string(p + 1);
            // Renders one page at 20 dpi, coarse enough to be quick, and returns the bytes of the
            // picture. With -singlefile pdftoppm adds no page number to the name, so the result is
            // exactly the stem plus ".ppm".
            auto render = [&](const std::string& pdf, const std::string& stem) {
                const std::string out = fScratch.File(stem);
                EXPECT_EQ(ovtest::RunTool({"pdftoppm", "-r", "20", "-f", page, "-l", page, "-singlefile", pdf, out}), 0);
                return ovtest::ReadFileBytes(out + ".ppm");
            };
            // The stems carry the file's index and the page, as in before-0-1 and after-0-1, so no
            // picture overwrites another. The same tool and settings draw both, which is why the
            // bytes can be compared directly.
            EXPECT_EQ(render(originals[f], "before-" + std::to_string(f) + "-" + page),
                      render(saved[f], "after-" + std::to_string(f) + "-" + page))
                << saved[f] << " page " << page;
        }
    }
}
