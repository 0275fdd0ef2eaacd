// The action checks by place and of additional actions, the JavaScript
// search and the removal of JavaScript, over small fixtures (loops in every
// structure the walks follow) and over corpus files, where qpdf's JSON and
// check are the oracles.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GOPage.h"
#include "GOVActionChecks.h"
#include "GOVActionTypes.h"
#include "GOVCheckModernCompression.h"
#include "GOVCheckUnusedDests.h"
#include "GOVDocumentSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVJavaScriptSearch.h"
#include "GOVRegistry.h"
#include "GOVisitorTestSupport.h"
#include "OvTestSupport.h"

namespace {

// Opens small documents with actions in chosen places, runs a check over the document and its
// pages, and compares the values it logged with the expected ones. The tests that read HasFailed
// call LinkNew before the run; those that look at logged values alone do without it.
class GOVActionChecksTest : public govfixture::FixtureTest {};

// A document whose catalog has `catalog` added, whose one page has `page`
// added and the annotation 4 0 R, which is `annotation`; `more` are objects
// 5 and on.
std::vector<std::string> ActionObjects(const std::string& catalog, const std::string& page,
                                       const std::string& annotation, const std::vector<std::string>& more = {}) {
    // The pieces are pasted in ahead of the closing brackets, so they must not repeat a key
    // already written, such as /Annots or /Rect. The annotation is a Link in every case; tests
    // about widgets write their own objects.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>", govfixture::kPagesObject,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [4 0 R] " + page + " >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] " + annotation + " >>"};
    objects.insert(objects.end(), more.begin(), more.end());
    return objects;
}

// Records what the search finds, as "holder-key" texts.
class ActionFinds : public JavaScriptActionHandler {
public:
    // The holder's Title goes in front when it is a string, which tells outline items apart:
    // "parent:A" against a bare "WS" from a dictionary without a Title.
    void FoundAction(const GADict& container, const GName& key, const GADict&) override {
        GAObject title;
        container.Get(title, GName("Title"));
        GBuffer text;
        if (title.GetType() == kGAString) GAString(title).GetBytes(text);
        finds.push_back((text.IsEmpty() ? std::string() : GBufferToStdString(text) + ":") +
                        GBufferToStdString(key.GetText()));
    }
    void FoundNameTree(const GADict&, const GName& key, const GADict&) override {
        finds.push_back("names:" + GBufferToStdString(key.GetText()));
    }
    // Kept in the order of the calls, which the search test compares as it stands.
    std::vector<std::string> finds;
};

const char* const kJS = "<< /S /JavaScript /JS (1) >>";

}  // namespace

TEST_F(GOVActionChecksTest, ActionsByPlace) {
    // In the first row action 5 leads to 6 and 6 back to 5, yet GoTo and Foo are listed once.
    // Field 7 lists itself as a kid and outline item 10 is its own Next and First; both loops have
    // to end as well.
    struct {
        const char* name;
        std::vector<std::string> objects;
        // Code 0 covers all unknown names. In the third row it drops Foo, but the action behind
        // Foo's Next is still reported as LastPage.
        std::vector<int32_t> excluded;
        // One text for the document, one for the page and one for the annotation, each a list in
        // brackets. A Named action appears under its N when that is a known name, as NextPage is;
        // /Zoom is not, so that one is listed as Named.
        std::vector<std::string> logged;
    } const cases[] = {
        {"every place, a Next loop counted once",
         ActionObjects("/OpenAction 5 0 R /AA << /WC << /S /URI /URI (u) >> >> /AcroForm << /Fields [7 0 R] >> "
                       "/Outlines 9 0 R",
                       "/AA << /O << /S /Named /N /NextPage >> >>", "/A << /S /GoToR /F (x) /D (a) >>",
                       {"<< /S /GoTo /D [3 0 R /Fit] /Next [6 0 R 5 0 R] >>", "<< /S /Foo /Next 5 0 R >>",
                        "<< /T (f) /Kids [8 0 R 7 0 R] >>", "<< /T (k) /AA << /K << /S /Named /N /Zoom >> >> >>",
                        "<< /Type /Outlines /First 10 0 R >>",
                        "<< /Title (o) /Parent 9 0 R /Next 10 0 R /First 10 0 R /A << /S /Launch /F (p) >> >>"}),
         {},
         {"[GoTo,Foo,URI,Named,Launch]", "[GoToR]", "[NextPage]"}},
        {"excluded GoTo and URI only", ActionObjects("/OpenAction << /S /GoTo /D [3 0 R /Fit] >>", "",
                                                     "/A << /S /URI /URI (u) >>"),
         {1, 5}, {}},
        {"code 0 excluded drops unknown names, a destination array is no action",
         ActionObjects("/OpenAction [3 0 R /Fit]", "", "/A << /S /Foo /Next << /S /Named /N /LastPage >> >>"), {0},
         {"[LastPage]"}},
        {"no S, Next still followed", ActionObjects("", "", "/AA << /E << /Next << /S /Hide /T (t) >> >> >>"), {},
         {"[Hide]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GODocument> document = Open("byplace.pdf", c.objects);
        GTable<int32_t> excluded;
        for (int32_t code : c.excluded) excluded.Append(code);
        GOVCheckActions check(excluded);
        check.LinkNew();
        govdoctest::RunVisitorOverPages(check, *document);
        // The logged values are compared in sorted order, so the rows may list them in the order
        // that reads best.
        std::vector<std::string> expected = c.logged;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(govdoctest::LoggedValues(check, "ActionTypes"), expected);
        // The check fails exactly when something was logged: a row whose types are all excluded
        // must pass.
        EXPECT_EQ(check.HasFailed(), !expected.empty());
    }
}

TEST_F(GOVActionChecksTest, ADamagedObjectLeavesTheDocumentChecksGoingOnWithTheRest) {
    // Object 5 holds damage and hangs where the document checks look; the
    // checks find on the other objects what they find when it is nothing.
    struct Outcome {
        // What the checks say about one document. A field added here has to go into operator==
        // too, or a difference in it would not be noticed.
        std::vector<std::string> actions;
        bool actionsFailed;
        bool unusedDestinations;
        bool poorCompression;
        std::vector<std::string> scripts;
        bool operator==(const Outcome& o) const {
            return actions == o.actions && actionsFailed == o.actionsFailed &&
                   unusedDestinations == o.unusedDestinations && poorCompression == o.poorCompression &&
                   scripts == o.scripts;
        }
    };
    int files = 0;
    // `five` is the body of object 5. It hangs in the same places each time, as a destination, as
    // a page action and as an annotation action, and in addition under the catalog entry `key`.
    // Object 6 is the intact JavaScript open action.
    const auto outcomeOf = [&](const std::string& key, const std::string& five) {
        std::unique_ptr<GODocument> document =
            Open("damaged" + std::to_string(++files) + ".pdf",
                 ActionObjects("/OpenAction 6 0 R /Dests << /a [3 0 R /Fit] /b 5 0 R >> /" + key + " 5 0 R",
                               "/AA << /O 5 0 R >>",
                               "/A << /S /URI /URI (u) >> /AA << /E 5 0 R /X << /S /Hide /T (t) >> >>",
                               {five, kJS}));
        Outcome outcome;
        // The braces matter: with round brackets in their place the line would declare a function
        // instead of a check.
        GOVCheckActions check(GTable<int32_t>{});
        check.LinkNew();
        govdoctest::RunVisitorOverPages(check, *document);
        outcome.actions = govdoctest::LoggedValues(check, "ActionTypes");
        outcome.actionsFailed = check.HasFailed();
        GADict catalog;
        document->GetGADoc().GetCatalog(catalog);
        // No action names the destination /a, so there is an unused one whatever object 5 holds.
        outcome.unusedDestinations = GOVCheckUnusedDests::HasUnused(catalog);
        outcome.poorCompression = GOVSelectModernCompression::HasPoorCompression(document->GetGADoc(), false);
        ActionFinds finds;
        SearchDocumentJavaScript(document.get(), finds);
        outcome.scripts = finds.finds;
        return outcome;
    };
    // The measure for all damaged files: object 5 is null and hangs under a key that stands for no
    // structure. What remains is the open action for the document, and URI and Hide for the
    // annotation.
    const Outcome healthy = outcomeOf("Extra", "null");
    EXPECT_EQ(healthy.actions, (std::vector<std::string>{"[JavaScript]", "[URI,Hide]"}));
    EXPECT_TRUE(healthy.unusedDestinations);
    EXPECT_EQ(healthy.scripts, (std::vector<std::string>{"OpenAction"}));
    // "Extra" is a neutral place, while the other three are entries the checks follow to reach
    // outlines, name trees and form fields.
    for (const char* key : {"Extra", "Outlines", "Names", "AcroForm"}) {
        // An empty body, a dictionary followed by stray tokens, and a dictionary and array that
        // never close.
        for (const char* damaged : {"", "<< /A (x) /B >> ]] @@ garbage )(", "<< /Open [1 2"}) {
            SCOPED_TRACE(std::string(key) + " " + damaged);
            Outcome outcome;
            // If the call throws, the assertion leaves the test, so the comparison below never
            // reads an outcome whose flags were not set.
            ASSERT_NO_THROW(outcome = outcomeOf(key, damaged));
            EXPECT_TRUE(outcome == healthy);
        }
    }
}

TEST_F(GOVActionChecksTest, StoredExclusionLists) {
    // Stored without a version marker: every type is reported.
    govtest::GOVTStoredAction stored;
    GTable<int32_t> list;
    list.Append(3);
    stored.values.PutLongTable(1, list);
    // The check starts with type 3 excluded, so the count of 0 after loading shows that the list
    // was cleared and not just left unread.
    GOVCheckActions unversioned(list);
    unversioned.LoadParameters(stored.values);
    EXPECT_EQ(unversioned.GetExcluded().Count(), 0);

    // An empty list writes the marker 1 only; a list writes key 1 under 2.
    govtest::GOVTStoredAction empty;
    GOVCheckActions none;
    none.SaveIdentity(empty.values);
    EXPECT_EQ(govdoctest::StoredVersions(empty.values), std::vector<int32_t>{1});
    EXPECT_FALSE(empty.values.Has(1));
    govtest::GOVTStoredAction full;
    GOVCheckActions some(list);
    some.SaveIdentity(full.values);
    EXPECT_EQ(govdoctest::StoredVersions(full.values), std::vector<int32_t>{2});
    // Starts without an exclusion, so the 3 found below can have come from the stored values
    // alone.
    GOVCheckActions back;
    back.LoadIdentity(full.values);
    ASSERT_EQ(back.GetExcluded().Count(), 1);
    EXPECT_EQ(back.GetExcluded()[0], 3);

    // The type count's list: the integers before the first element that is
    // none; a single number is no list.
    govtest::GOVTStoredAction mixed;
    // Writes straight into the stored dictionary, since an array of mixed element types is wanted
    // here. The load below reads the array through this same dictionary.
    GADict dict = mixed.values.GetDict();
    GAArray array(dict.GetDoc(), kGADirect);
    array.Append(GANumber(dict.GetDoc(), 3, kGADirect));
    array.Append(GANumber(dict.GetDoc(), 5, kGADirect));
    array.Append(GAName(dict.GetDoc(), GBuffer("URI"), kGADirect));
    array.Append(GANumber(dict.GetDoc(), 7, kGADirect));
    dict.Put(mixed.values.KeyName(1), array);
    GOVCheckActionsByType byType;
    byType.LoadParameters(mixed.values);
    // From [3 5 /URI 7] the reading takes 3 and 5 and stops at the name; the 7 behind it is not
    // picked up again.
    ASSERT_EQ(byType.GetExcluded().Count(), 2);
    EXPECT_EQ(byType.GetExcluded()[1], 5);
    govtest::GOVTStoredAction single;
    single.values.PutLong(1, 3);
    // The same object still holds two entries from the load before, so 0 also shows that a load
    // replaces the earlier list.
    byType.LoadParameters(single.values);
    EXPECT_EQ(byType.GetExcluded().Count(), 0);
}

TEST_F(GOVActionChecksTest, AdditionalActionsByPlace) {
    struct {
        const char* name;
        std::vector<std::string> objects;
        // The document's list stands in brackets and gathers the catalog and the form fields; page
        // and annotation give a bare value each. In the second row /AA 5 and the empty /AA << >>
        // are reported as well: the presence of the key counts, not its content.
        std::vector<std::string> logged;
    } const cases[] = {
        {"a field whose only kid has AA; a loop in Kids",
         ActionObjects("/AcroForm << /Fields [5 0 R] >>", "", "",
                       {"<< /T (f) /Kids [6 0 R] >>", "<< /T (k) /Kids [5 0 R 6 0 R] /AA << /K " + std::string(kJS) +
                                                         " >> >>"}),
         {"[#4310489]"}},
        {"catalog, page and annotation",
         ActionObjects("/AA 5 /AcroForm << /Fields [5 0 R] >>", "/AA << >>", "/AA << >>", {"<< /T (f) >>"}),
         {"#4310487", "#4310488", "[#4310486]"}},
        {"fields without AA, a field that is its own kid",
         ActionObjects("/AcroForm << /Fields [5 0 R] >>", "", "", {"<< /T (f) /Kids [5 0 R] >>"}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GODocument> document = Open("aa.pdf", c.objects);
        // No LinkNew here, as the test reads the logged values and not the verdict.
        GOVCheckAdditionalActions check;
        govdoctest::RunVisitorOverPages(check, *document);
        std::vector<std::string> expected = c.logged;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(govdoctest::LoggedValues(check, "AALocation"), expected);
    }
}

// The places of PDF/A-2: additional actions of the catalog, pages, widgets
// and form fields, and the actions (A) of widgets and fields; the other
// annotations may carry actions. A widget merged with its field is
// reported as the annotation alone.
TEST_F(GOVActionChecksTest, AdditionalActionsOfFormsAndPages) {
    const std::string uri = "<< /S /URI /URI (u) >>";
    // Annotation and form field in one dictionary, as PDF allows for a field with a single widget.
    // `more` takes the actions or the link to a parent field.
    auto widget = [](const std::string& more) {
        return "<< /Type /Annot /Subtype /Widget /FT /Tx /T (w) /Rect [0 0 10 10] " + more + " >>";
    };
    struct {
        const char* name;
        std::vector<std::string> objects;
        // In the merged widget's row the additional actions give two values, one from the
        // annotation and one from the field, while its action A, in the second list, gives the
        // annotation's value alone. A link's additional actions give nothing in this mode, though
        // the test above expects a value for them.
        std::vector<std::string> additional;
        std::vector<std::string> actions;
    } const cases[] = {
        {"catalog and page; a link's own additional actions",
         ActionObjects("/AA << /WC " + uri + " >>", "/AA << /O " + uri + " >>", "/AA << /E " + uri + " >>"),
         {"#4310488", "[#4310486]"},
         {}},
        {"a link's action", ActionObjects("", "", "/A " + uri), {}, {}},
        {"a widget with both, merged with its field",
         {"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >>", govfixture::kPagesObject,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [4 0 R] >>",
          widget("/A " + uri + " /AA << /E " + uri + " >>")},
         {"#4310487", "[#4310489]"},
         {"#4310487"}},
        {"a field with an action above its widget",
         {"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>", govfixture::kPagesObject,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [4 0 R] >>", widget("/Parent 5 0 R"),
          "<< /T (f) /FT /Tx /Kids [4 0 R] /A " + uri + " >>"},
         {},
         {"#4310489"}},
        {"a widget without either",
         {"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >>", govfixture::kPagesObject,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [4 0 R] >>", widget("")},
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GODocument> document = Open("forms.pdf", c.objects);
        GOVCheckAdditionalActions check(GOVCheckAdditionalActions::kFormsAndPages);
        check.LinkNew();
        govdoctest::RunVisitorOverPages(check, *document);
        // Not sorted first, so the rows must be written in sorted order: "#" comes before "[",
        // which puts the bare values ahead of the bracketed list.
        EXPECT_EQ(govdoctest::LoggedValues(check, "AALocation"), c.additional);
        // The actions have a list of their own, apart from the additional ones. The pointer is
        // tested before it is handed on in the next line.
        ASSERT_NE(check.GetActionEntries(), nullptr);
        EXPECT_EQ(govdoctest::LoggedValues(check, "AALocation", check.GetActionEntries()), c.actions);
        // An entry in either list is enough to fail the check.
        EXPECT_EQ(check.HasFailed(), !c.additional.empty() || !c.actions.empty());
    }
    // Every place is stored as before, the places of PDF/A-2 as key 1
    // under 2.
    for (int32_t places : {GOVCheckAdditionalActions::kEverywhere, GOVCheckAdditionalActions::kFormsAndPages}) {
        SCOPED_TRACE(places);
        govtest::GOVTStoredAction stored;
        GOVCheckAdditionalActions(places).SaveIdentity(stored.values);
        EXPECT_EQ(govdoctest::StoredVersions(stored.values), std::vector<int32_t>{places == 0 ? 1 : 2});
        EXPECT_EQ(stored.values.Has(1), places != GOVCheckAdditionalActions::kEverywhere);
        // Begins with a different value from the one stored, so a load that did nothing would be
        // seen.
        GOVCheckAdditionalActions loaded(places == 0 ? 1 : 0);
        loaded.LoadIdentity(stored.values);
        EXPECT_EQ(loaded.GetPlaces(), places);
    }
}

// The search: the order of its finds, and loops in outlines and Next
// chains that end.
TEST_F(GOVActionChecksTest, JavaScriptSearch) {
    // The objects from 5 on are the JavaScript action, the outline root 6, its items 7 to 9, the
    // GoTo action 10 that is its own Next, and the fields 11 and 12. Item 9 leads back to 7 and to
    // the root, item 8 to itself, and field 11 lists itself as a kid.
    std::unique_ptr<GODocument> document = Open(
        "js.pdf",
        ActionObjects("/Names << /JavaScript << /Names [(a) 5 0 R] >> >> /AA << /WC << /S /GoTo /D [3 0 R /Fit] >> "
                      "/WS 5 0 R /DP << /S /URI /URI (u) /Next [1 (x) 5 0 R] >> >> /Outlines 6 0 R "
                      "/OpenAction << /S /GoTo /D [3 0 R /Fit] /Next 5 0 R >> /AcroForm << /Fields [11 0 R] >>",
                      "/AA << /O 5 0 R /C << /S /GoTo /D [3 0 R /Fit] >> >>",
                      "/AA << /E 10 0 R >> /A 5 0 R",
                      {kJS, "<< /Type /Outlines /First 7 0 R >>",
                       "<< /Title (parent) /A 5 0 R /First 8 0 R /Next 9 0 R >>",
                       "<< /Title (child) /A 5 0 R /Next 8 0 R >>",
                       "<< /Title (sibling) /A 5 0 R /Next 7 0 R /First 6 0 R >>",
                       "<< /S /GoTo /D [3 0 R /Fit] /Next 10 0 R >>",
                       "<< /Title (field) /Kids [12 0 R 11 0 R] >>",
                       "<< /Title (kid) /Parent 11 0 R /AA << /C 5 0 R /K << /S /GoTo /D [3 0 R /Fit] >> >> >>"}));
    ActionFinds finds;
    SearchDocumentJavaScript(document.get(), finds);
    // Name tree first, then the catalog's AA, the outlines, the open action and the fields. An
    // item's children come before its own action, hence child ahead of parent. WC is missing
    // because its GoTo leads to no script, while DP is found through its Next array, where the
    // number and the string are passed over. The field's C has no title in front, since its holder
    // is the AA dictionary.
    EXPECT_EQ(finds.finds, (std::vector<std::string>{"names:JavaScript", "WS", "DP", "child:A", "parent:A",
                                                     "sibling:A", "OpenAction", "C"}));
    ActionFinds page;
    // The document search reported neither the page's O nor the annotation's A; those are found by
    // the two calls for page and annotation.
    SearchPageJavaScript(document->GetPage(0).Get(), page);
    EXPECT_EQ(page.finds, std::vector<std::string>{"O"});
    ActionFinds annotation;
    SearchAnnotationJavaScript(document->GetPage(0)->GetAnnotations()[0], annotation);
    EXPECT_EQ(annotation.finds, std::vector<std::string>{"A"});  // 10 0 R is a GoTo whose Next is itself
    ActionFinds nothing;
    std::unique_ptr<GODocument> plain = Open("plain.pdf", ActionObjects("", "", ""));
    SearchDocumentJavaScript(plain.get(), nothing);
    EXPECT_TRUE(nothing.finds.empty());
}

TEST_F(GOVActionChecksTest, JavaScriptRemoval) {
    // Scripts and harmless actions stand side by side in each place, so the result shows both that
    // the scripts go and that their neighbours stay.
    std::unique_ptr<GODocument> document = Open(
        "rmjs.pdf", ActionObjects("/OpenAction << /S /GoTo /D [3 0 R /Fit] /Next << /S /JavaScript /JS (1) >> >> "
                                  "/AA << /WC << /S /GoTo /D [3 0 R /Fit] >> /WS 5 0 R /DP 5 0 R >>",
                                  "/AA << /O 5 0 R >>", "/AA << /E 5 0 R /X << /S /URI /URI (u) >> >> /A 5 0 R",
                                  {kJS}));
    GOVChangeRemoveJavascript fix;
    govdoctest::RunVisitorOverPages(fix, *document);
    EXPECT_EQ(govdoctest::Logged(fix).size(), 3u);  // document, page, annotation
    // The result is a status with 0 for success and not a count: the document without a script
    // below gives 0 too.
    EXPECT_EQ(fix.ChangeDocument(document.get()), 0);
    const std::string saved = Save(*document, "rmjs-out.pdf");
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    std::string check;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, check), 0) << check;
    const ovtest::Json json = govfixture::QpdfJson(saved);
    const ovtest::Json* catalog = govfixture::QpdfCatalog(json);
    ASSERT_NE(catalog, nullptr);
    // The open action is itself a GoTo, but a script follows in its Next; the whole entry goes,
    // not just the tail.
    EXPECT_EQ(catalog->Find("/OpenAction"), nullptr);
    // Resolved first, because /AA may be written as a reference in the saved file.
    const ovtest::Json* actions = govfixture::QpdfResolve(json, catalog->Find("/AA"));
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(govfixture::JsonText(*actions).find("/WS"), std::string::npos);
    EXPECT_NE(govfixture::JsonText(*actions).find("/WC"), std::string::npos);
    std::string text;
    ovtest::RunToolCapture({"qpdf", "--json=2", saved}, text);
    // Searches the text of the whole file, so it covers the page and the annotation as well. The
    // /URI looked for next is the annotation's X action, which had to survive, and it also shows
    // that the text is not empty.
    EXPECT_EQ(text.find("/JavaScript"), std::string::npos);
    EXPECT_NE(text.find("/URI"), std::string::npos);

    // A GoTo open action without JavaScript stays; nothing to report.
    std::unique_ptr<GODocument> plain =
        Open("plainjs.pdf", ActionObjects("/OpenAction << /S /GoTo /D [3 0 R /Fit] >>", "", ""));
    GOVChangeRemoveJavascript none;
    EXPECT_EQ(none.ChangeDocument(plain.get()), 0);
    GADict root;
    plain->GetGADoc().GetCatalog(root);
    // Here the GoTo leads to no script, so the entry that was removed above is kept.
    EXPECT_TRUE(root.Has(GName("OpenAction")));
}

// Corpus files with actions: the check by place finds the types qpdf shows
// at those places; after the removal of JavaScript qpdf shows none and
// finds no error.
TEST_F(GOVActionChecksTest, CorpusActionsAndJavaScript) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    for (const char* name : {"doc_actions.pdf", "issue15092.pdf", "160F-2019.pdf"}) {
        SCOPED_TRACE(name);
        const std::string file = ovtest::CorpusDir() + "/" + name;
        // qpdf: the type names of the action dictionaries under the keys
        // where actions hang.
        const ovtest::Json json = govfixture::QpdfJson(file);
        std::set<std::string> shown;
        // A std::function, since the lambda calls itself for arrays and Next. Loops in the file
        // end at the depth of 40, and reaching the same action repeatedly does no harm as `shown`
        // is a set.
        const std::function<void(const ovtest::Json*, bool, int)> walk = [&](const ovtest::Json* value, bool action,
                                                                             int depth) {
            value = govfixture::QpdfResolve(json, value);
            if (!value || depth > 40) return;
            if (value->kind == ovtest::Json::kArray) {
                for (const ovtest::Json& item : value->items) walk(&item, action, depth + 1);
                return;
            }
            if (value->kind != ovtest::Json::kObject) return;
            const ovtest::Json* s = value->Find("/S");
            if (action && s && s->kind == ovtest::Json::kString) {
                std::string type = s->text.substr(1);
                const ovtest::Json* n = value->Find("/N");
                // Mirrors the check's naming: a Named action goes by its N when that has a type
                // code of its own, otherwise by "Named".
                if (type == "Named" && n && GetActionTypeCode(GBuffer(n->text.substr(1).c_str())) != 0)
                    type = n->text.substr(1);
                shown.insert(type);
                walk(value->Find("/Next"), true, depth + 1);
            }
        };
        for (const auto& member : json.At("qpdf").items.at(1).members) {
            const ovtest::Json* value = member.second.Find("value");
            if (!value || value->kind != ovtest::Json::kObject) continue;
            for (const auto& entry : value->members) {
                // Looks at the direct entries of each numbered object, whatever kind of object it
                // is. /A and /OpenAction hold an action themselves, whereas /AA holds one more
                // level, a dictionary with an action for each trigger.
                if (entry.first == "/A" || entry.first == "/OpenAction") walk(&entry.second, true, 0);
                if (entry.first == "/AA") {
                    const ovtest::Json* actions = govfixture::QpdfResolve(json, &entry.second);
                    for (size_t i = 0; actions && i < actions->members.size(); ++i)
                        walk(&actions->members[i].second, true, 0);
                }
            }
        }
        std::unique_ptr<GODocument> document(new GODocument(GPathName(file.c_str())));
        GOVCheckActions check;
        govdoctest::RunVisitorOverPages(check, *document);
        std::set<std::string> found;
        for (std::string list : govdoctest::LoggedValues(check, "ActionTypes")) {
            list = list.substr(1, list.size() - 2);
            // Splits at the commas: in "GoTo,URI" the first comma is at 4, which gives "GoTo"; the
            // next piece starts at 5, finds no comma and runs to the end at 8, which gives "URI";
            // the start then moves to 9 and the loop ends.
            for (size_t start = 0, end; start < list.size(); start = end + 1) {
                end = list.find(',', start);
                if (end == std::string::npos) end = list.size();
                found.insert(list.substr(start, end - start));
            }
        }
        // Sets on both sides: the types have to agree, not how often or where they occur.
        EXPECT_EQ(found, shown);

        GOVChangeRemoveJavascript fix;
        govdoctest::RunVisitorOverPages(fix, *document);
        const std::string saved = Save(*document, "corpus-nojs.pdf");
        std::string checked;
        // qpdf returns 0 when it has neither errors nor warnings, so a warning about the saved
        // file fails the test too.
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, checked), 0) << checked;
        std::string text;
        ovtest::RunToolCapture({"qpdf", "--json=2", saved}, text);
        // The quotes are part of the search text: they match the complete name, not a longer
        // string that happens to contain it.
        EXPECT_EQ(text.find("\"/JavaScript\""), std::string::npos);
    }
}

TEST_F(GOVActionChecksTest, Registration) {
    // Names, identities and the last value are written out here, so a renamed check has to be
    // changed in this test as well. The spelling counts, as in "Remove Javascript" with a small s.
    govdoctest::ExpectPrototype(GOVCheckActions::kIdentity, "Check for action dictionaries", 0xe3fe0000u);
    govdoctest::ExpectPrototype(GOVCheckAdditionalActions::kIdentity, "Check for additional actions", 0xe3fe0000u);
    govdoctest::ExpectPrototype(GOVChangeRemoveJavascript::kIdentity, "Remove Javascript", 0xe3fe0000u);
    govdoctest::ExpectPrototype(GOVCheckActionsByType::kIdentity, "Check actions by type", 0xe3fe0000u);
    govdoctest::ExpectPrototype(GOVChangeRemoveActions::kIdentity, "Remove action dictionaries", 0xe3fe0000u);
}
