// The checks of the tagged PDF/A levels over small files: the tagged-document
// marks, the structure types and their role map, the natural language of
// text and the form of language tags; hostile trees among them (circles in
// /K, /P, role maps, outlines and the parent tree, trees deeper than a
// call per level would survive).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GODocument.h"
#include "GOVCheckNaturalLanguage.h"
#include "GOVCheckStructureTypes.h"
#include "GOVCheckTaggedStructure.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVStructureTree.h"
#include "GOValueDict.h"

using govdoctest::Logged;
using govdoctest::RunVisitor;

namespace {

// Builds each small file from object bodies written as text, runs one check over the opened
// document and counts what it logged. The tests are mostly tables: a row gives the catalog's
// entries, the objects from 4 on and the number of hits expected under each configuration of the
// check. A new row therefore has to keep its references in step with the position of its bodies.
class GOVLogicalStructureChecksTest : public govfixture::FixtureTest {
public:
    // A file of one page whose catalog has the extra entries and whose
    // further objects (from 4 on) are given.
    std::unique_ptr<GODocument> File(const std::string& catalog, const std::vector<std::string>& more = {},
                                     const std::string& page = govfixture::kPageObject) {
        // The position in the list gives the object number: the catalog is 1, the pages node 2 and
        // the page 3. The first body of `more` is therefore object 4, which is why the cases refer
        // to 4 0 R for it.
        std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R " + catalog + " >>",
                                           govfixture::kPagesObject, page};
        bodies.insert(bodies.end(), more.begin(), more.end());
        return Open("structure.pdf", bodies);
    }
    // Counts hits rather than logged values: a hit logs one "Instances=0" beside its other values,
    // so two hits with several properties each still count as 2. The text must match exactly.
    static int32_t Count(GOVisitorBase& visitor, GrRecordConfiguration* configuration) {
        const std::vector<std::string> values = Logged(visitor, configuration);
        return static_cast<int32_t>(std::count(values.begin(), values.end(), std::string("Instances=0")));
    }
};

TEST_F(GOVLogicalStructureChecksTest, TaggedDocumentsAreMarkedAndHaveAStructureTree) {
    // `marked` and `tree` are the hits expected under the two configurations, and they are
    // independent: "Marked false" with an empty tree dictionary gives 1 and 0. Only the boolean
    // true counts as marked, so the text (true) is a hit. An array holding a good tree root is not
    // looked into, and a reference to the absent object 9 counts as no tree.
    const struct {
        const char* name;
        std::string catalog;
        std::vector<std::string> more;
        int32_t marked, tree;
    } cases[] = {
        {"marked, with a tree",
         "/MarkInfo << /Marked true >> /StructTreeRoot 4 0 R",
         {"<< /Type /StructTreeRoot >>"},
         0,
         0},
        {"an indirect MarkInfo",
         "/MarkInfo 4 0 R /StructTreeRoot 5 0 R",
         {"<< /Marked true >>", "<< /Type /StructTreeRoot >>"},
         0,
         0},
        {"neither", "", {}, 1, 1},
        {"Marked false", "/MarkInfo << /Marked false >> /StructTreeRoot << >>", {}, 1, 0},
        {"Marked as a text", "/MarkInfo << /Marked (true) >> /StructTreeRoot << >>", {}, 1, 0},
        {"MarkInfo without Marked", "/MarkInfo << /Suspects false >> /StructTreeRoot << >>", {}, 1, 0},
        {"MarkInfo no dictionary", "/MarkInfo true /StructTreeRoot << >>", {}, 1, 0},
        {"a tree that is no dictionary",
         "/MarkInfo << /Marked true >> /StructTreeRoot [4 0 R]",
         {"<< /Type /StructTreeRoot >>"},
         0,
         1},
        {"a tree that is missing", "/MarkInfo << /Marked true >> /StructTreeRoot 9 0 R", {}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GODocument> document = File(c.catalog, c.more);
        GOVCheckTaggedStructure check;
        // The configurations read below belong to this one check, so each case makes its own and
        // no hit of an earlier case can be counted again.
        check.LinkNew();
        RunVisitor(check, *document);
        EXPECT_EQ(Count(check, check.GetMarkedConfiguration()), c.marked);
        EXPECT_EQ(Count(check, check.GetTreeConfiguration()), c.tree);
        // The overall result has to agree with the log: the check fails when at least one of its
        // two configurations has a hit and passes when neither has.
        EXPECT_EQ(check.HasFailed(), c.marked + c.tree > 0);
    }
    govdoctest::ExpectPrototype(4795, "Check that the document is tagged and has a structure tree", 0u);
}

TEST_F(GOVLogicalStructureChecksTest, StructureTypesAreStandardOrMappedToOne) {
    const std::string tree = "/StructTreeRoot 4 0 R";
    // `level` picks the set of standard types, and a type is reported as unmapped or as circular,
    // not as both. A role map is followed step by step: Chapter to Section to Sect ends at a
    // standard type and gives no hit, while Chapter to Section alone gives one unmapped hit, since
    // Section is not standard. Chapter to Segment and back to Chapter gives one circular hit.
    const struct {
        const char* name;
        std::vector<std::string> more;
        int32_t level;
        int32_t unmapped, circular;
    } cases[] = {
        {"standard types", {"<< /K 5 0 R >>", "<< /S /Document /K [6 0 R] >>", "<< /S /P /K 0 >>"}, 0, 0, 0},
        {"an unmapped type", {"<< /K [5 0 R] >>", "<< /S /Chapter >>"}, 0, 1, 0},
        {"a mapped type", {"<< /K [5 0 R] /RoleMap << /Chapter /Sect >> >>", "<< /S /Chapter >>"}, 2, 0, 0},
        {"a chain to a standard type",
         {"<< /K [5 0 R] /RoleMap << /Chapter /Section /Section /Sect >> >>", "<< /S /Chapter >>"},
         0,
         0,
         0},
        {"a chain that ends unmapped",
         {"<< /K [5 0 R] /RoleMap << /Chapter /Section >> >>", "<< /S /Chapter >>"},
         0,
         1,
         0},
        {"a map to a text", {"<< /K [5 0 R] /RoleMap << /Chapter (Sect) >> >>", "<< /S /Chapter >>"}, 0, 1, 0},
        {"a role map that is no dictionary",
         {"<< /K [5 0 R] /RoleMap [/Chapter /Sect] >>", "<< /S /Chapter >>"},
         0,
         1,
         0},
        {"a circle",
         {"<< /K [5 0 R] /RoleMap << /Chapter /Segment /Segment /Chapter >> >>", "<< /S /Chapter >>"},
         0,
         0,
         1},
        {"a type mapped to itself",
         {"<< /K [5 0 R] /RoleMap << /Chapter /Chapter >> >>", "<< /S /Chapter >>"},
         2,
         0,
         1},
        // A standard type stays standard, whatever the map says of it.
        {"a remapped standard type", {"<< /K [5 0 R] /RoleMap << /P /Chapter >> >>", "<< /S /P >>"}, 2, 0, 0},
        // The table row groups came with PDF 1.5.
        {"TBody in PDF/A-1", {"<< /K [5 0 R] >>", "<< /S /Table /K [6 0 R] >>", "<< /S /TBody >>"}, 0, 1, 0},
        {"TBody in PDF/A-2", {"<< /K [5 0 R] >>", "<< /S /Table /K [6 0 R] >>", "<< /S /TBody >>"}, 2, 0, 0},
        {"Annot outside 0 to 4 is PDF/A-1", {"<< /K [5 0 R] >>", "<< /S /Annot >>"}, 9, 1, 0},
        {"one report per type",
         {"<< /K [5 0 R 6 0 R 7 0 R] >>", "<< /S /Chapter >>", "<< /S /Chapter >>", "<< /S /Verse >>"},
         0,
         2,
         0},
        {"direct kids and content references",
         {"<< /K << /S /Div /K [<< /Type /MCR /MCID 0 >> << /S /Aside >> << /Type /OBJR /Obj 3 0 R >> 3] >> >>"},
         0,
         1,
         0},
        {"kids that point back",
         {"<< /K [5 0 R] >>", "<< /S /Chapter /K [6 0 R] >>", "<< /S /Div /K [5 0 R 4 0 R] >>"},
         0,
         1,
         0},
        {"an element without a type", {"<< /K [5 0 R] >>", "<< /K 0 >>"}, 0, 0, 0},
        {"broken kids", {"<< /K [(text) 7 /Name null 9 0 R] >>"}, 0, 0, 0},
    };
    // The row "one report per type" has three elements but expects 2, since Chapter occurs twice
    // and Verse once. In "kids that point back" the walk must end although object 6 names both its
    // parent 5 and the root 4 as kids. Kids that are texts, numbers, names, null or dangling
    // references are passed over without a hit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GODocument> document = File(tree, c.more);
        GOVCheckStructureTypes check(c.level);
        check.LinkNew();
        RunVisitor(check, *document);
        EXPECT_EQ(Count(check, check.GetUnmappedConfiguration()), c.unmapped);
        EXPECT_EQ(Count(check, check.GetCircularConfiguration()), c.circular);
        // Circular maps fail the check just as unmapped types do, so the sum of both counts
        // decides.
        EXPECT_EQ(check.HasFailed(), c.unmapped + c.circular > 0);
    }
    // No tree, nothing to judge: the tagged-document check reports that.
    std::unique_ptr<GODocument> untagged = File("");
    // This document has an empty catalog addition, so there is no structure tree root to start
    // from and the check has to pass without a walk.
    GOVCheckStructureTypes check(0);
    check.LinkNew();
    RunVisitor(check, *untagged);
    EXPECT_FALSE(check.HasFailed());

    // The level is saved from a check made with 2 and loaded into one made with 0. The different
    // start is what shows that the value came from the stored dictionary and not from the
    // constructor.
    GOValueDict stored{GADict(Doc(), kGADirect)};
    GOVCheckStructureTypes(2).SaveIdentity(stored);
    GOVCheckStructureTypes loaded(0);
    loaded.LoadParameters(stored);
    EXPECT_EQ(loaded.GetPDFALevel(), 2);
    govdoctest::ExpectPrototype(4796, "Check that structure types are standard or mapped to a standard type", 0u);
}

// A tree as deep as it has objects: each element the only kid of the one
// before, the last of an unmapped type, and each pointing back to its parent.
TEST_F(GOVLogicalStructureChecksTest, DeepTreesAreWalkedWithoutACallPerLevel) {
    // The number of nested elements. A walk that called itself for each level would need 60000
    // frames at once, so lowering this much would let such a walk pass unnoticed.
    constexpr int32_t kDepth = 60000;
    std::vector<std::string> more = {"<< /Type /StructTreeRoot /K 5 0 R >>"};
    for (int32_t i = 0; i < kDepth; ++i) {
        // Object 4 is the tree root, so element i is object 5 + i: the first is 5 and the last is
        // 60004. The parent is the number before and the kid the number after, which makes the
        // first element's /P the root itself.
        const int32_t number = 5 + i;
        const std::string type = i + 1 == kDepth ? "/Verse" : "/Div";
        // The last element has the number 0 as its kid, which is content and not another element.
        // It ends the chain and also gives the language check below its one piece of text.
        const std::string kid = i + 1 == kDepth ? "0" : std::to_string(number + 1) + " 0 R";
        more.push_back("<< /S " + type + " /P " + std::to_string(number - 1) + " 0 R /K " + kid + " >>");
    }
    std::unique_ptr<GODocument> document = File("/StructTreeRoot 4 0 R", more);
    GOVCheckStructureTypes types(0);
    types.LinkNew();
    RunVisitor(types, *document);
    // Only the last element has a type that is neither standard nor mapped, so the single hit
    // shows that the walk reached the bottom.
    EXPECT_EQ(Count(types, types.GetUnmappedConfiguration()), 1);
    // The deepest element reaches the catalog's language through every
    // parent; without one its text has none.
    GADict root;
    // An assertion that ends the test, since the walk below has nothing to start from without a
    // root.
    ASSERT_TRUE(GOVStructureTree::GetRoot(*document, root));
    int32_t elements = 0;
    // Starts as true so that the expectation below also fails when the walk never meets the Verse
    // element.
    bool deepestHasLanguage = true;
    GOVStructureTree::Walk(root, [&](const GOVStructureTree::Element& element) {
        ++elements;
        // Asking from the deepest element is the costly case: the search for a language climbs
        // through all the /P entries above it, and so has to be a loop as well.
        if (element.type == "Verse") deepestHasLanguage = GOVStructureTree::HasLanguage(element.dict);
        return true;
    });
    // An exact count shows that no element is skipped and none is visited twice, although each
    // also points back to the one before it.
    EXPECT_EQ(elements, kDepth);
    EXPECT_FALSE(deepestHasLanguage);
    GOVCheckNaturalLanguage language(0);
    language.LinkNew();
    RunVisitor(language, *document);
    // The Div elements hold only other elements and need no language; the Verse element holds
    // content and finds none above it, which leaves one hit.
    EXPECT_EQ(Count(language, language.GetMissingConfiguration()), 1);
}

TEST_F(GOVLogicalStructureChecksTest, TextHasANaturalLanguage) {
    // These pieces fix the object numbers of the cases: 4 is the structure tree root, 6 the page's
    // annotation, 7 the outline root and 8 its first item. Cases that do not use a number fill it
    // with an empty dictionary, as the annotation cases do with 4 and 5, because leaving it out
    // would shift the objects after it.
    const std::string tagged = "/MarkInfo << /Marked true >> /StructTreeRoot 4 0 R ";
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [6 0 R] >>";
    const std::string link = "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /Contents (A link) >>";
    const std::string title = "<< /Title (First) /Parent 7 0 R >>";
    // `missing` counts text without a language and `invalid` counts malformed tags. For the
    // annotation with /StructParent 3 the check looks up key 3 in the parent tree, goes through
    // the kid 8 to /Nums [3 5 0 R] and takes the language (en) of element 5, so nothing is
    // missing. With a parent tree whose kid is itself the key is not found, the search ends and
    // the annotation is reported once.
    const struct {
        const char* name;
        std::string catalog;
        std::vector<std::string> more;
        std::string page;
        int32_t level;
        int32_t missing, invalid;
    } cases[] = {
        {"the catalog's language covers all",
         tagged + "/Lang (en-US) /Outlines 7 0 R",
         {"<< /K [5 0 R] >>", "<< /S /P /K 0 >>", link, "<< /First 8 0 R >>", title},
         page,
         0,
         0,
         0},
        {"an element with content and no language",
         tagged,
         {"<< /K [5 0 R] >>", "<< /S /P /K 0 >>"},
         govfixture::kPageObject,
         0,
         1,
         0},
        {"a language above it",
         tagged,
         {"<< /K [5 0 R] >>", "<< /S /Sect /Lang (de) /K [6 0 R] >>", "<< /S /P /K 0 >>"},
         govfixture::kPageObject,
         0,
         0,
         0},
        {"an element without content",
         tagged,
         {"<< /K [5 0 R] >>", "<< /S /Sect >>"},
         govfixture::kPageObject,
         0,
         0,
         0},
        {"an element's Alt text",
         tagged,
         {"<< /K [5 0 R] >>", "<< /S /Sect /Alt (A section) >>"},
         govfixture::kPageObject,
         2,
         1,
         0},
        {"a figure without text",
         tagged,
         {"<< /K [5 0 R] /RoleMap << /Picture /Figure >> >>", "<< /S /Picture /K 0 >>"},
         govfixture::kPageObject,
         0,
         0,
         0},
        {"one report per type",
         tagged,
         {"<< /K [5 0 R 6 0 R 7 0 R] >>", "<< /S /P /K 0 >>", "<< /S /P /K 1 >>", "<< /S /H1 /K 2 >>"},
         govfixture::kPageObject,
         0,
         2,
         0},
        {"an annotation's Contents", "", {"<< >>", "<< >>", link}, page, 0, 1, 0},
        {"an empty Contents", "", {"<< >>", "<< >>", "<< /Subtype /Text /Contents () >>"}, page, 0, 0, 0},
        {"a Contents with its language escape",
         "",
         {"<< >>", "<< >>", "<< /Subtype /Text /Contents <FEFF001B0065006E001B0048> >>"},
         page,
         0,
         0,
         0},
        {"an annotation of an element with a language",
         tagged,
         {"<< /K [5 0 R] /ParentTree << /Kids [8 0 R] >> >>", "<< /S /Link /Lang (en) >>",
          "<< /Subtype /Link /Contents (A link) /StructParent 3 >>", "<< >>", "<< /Nums [3 5 0 R] >>"},
         page,
         0,
         0,
         0},
        {"an outline title",
         "/Outlines 7 0 R",
         {"<< >>", "<< >>", "<< >>", "<< /First 8 0 R >>", title},
         govfixture::kPageObject,
         0,
         1,
         0},
        {"outline items in a circle",
         "/Outlines 7 0 R",
         {"<< >>", "<< >>", "<< >>", "<< /First 8 0 R >>", "<< /Title (One) /Next 9 0 R /First 8 0 R >>",
          "<< /Title (Two) /Next 8 0 R >>"},
         govfixture::kPageObject,
         0,
         2,
         0},
        {"a parent tree in a circle",
         tagged,
         {"<< /K [5 0 R] /ParentTree 8 0 R >>", "<< /S /Link >>",
          "<< /Subtype /Link /Contents (A link) /StructParent 3 >>", "<< >>", "<< /Kids [8 0 R] >>"},
         page,
         0,
         1,
         0},
        {"parents in a circle",
         tagged,
         {"<< /K [5 0 R] /ParentTree << /Nums [3 5 0 R] >> >>", "<< /S /Link /P 8 0 R >>",
          "<< /Subtype /Link /Contents (A link) /StructParent 3 >>", "<< >>", "<< /P 5 0 R >>"},
         page,
         0,
         1,
         0},
        {"an invalid catalog tag", "/Lang (en_US)", {}, govfixture::kPageObject, 0, 0, 1},
        {"a tag as a name", "/Lang /en", {}, govfixture::kPageObject, 2, 0, 1},
        {"an invalid element tag",
         tagged + "/Lang (en)",
         {"<< /K [5 0 R] >>", "<< /S /P /Lang (english-) >>"},
         govfixture::kPageObject,
         0,
         0,
         1},
        {"digits in PDF/A-1", "/Lang (es-419)", {}, govfixture::kPageObject, 0, 0, 1},
        {"digits in PDF/A-2", "/Lang (es-419)", {}, govfixture::kPageObject, 2, 0, 0},
        {"empty in PDF/A-1", "/Lang ()", {}, govfixture::kPageObject, 1, 0, 1},
        {"empty in PDF/A-2", "/Lang ()", {}, govfixture::kPageObject, 3, 0, 0},
        {"a UTF-16 tag", "/Lang <FEFF00660072002D00430041>", {}, govfixture::kPageObject, 0, 0, 0},
    };
    // Two outline items that point at each other give 2 hits, one for each title, so an item
    // already seen is not reported again. Elements are reported once per type: two P and one H1
    // with content give 2. A type mapped to Figure is no hit for its content alone, while an Alt
    // text makes even an element without content need a language.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GODocument> document = File(c.catalog, c.more, c.page);
        GOVCheckNaturalLanguage check(c.level);
        check.LinkNew();
        RunVisitor(check, *document);
        EXPECT_EQ(Count(check, check.GetMissingConfiguration()), c.missing);
        // Levels 0 and 1 take the stricter form of a tag, levels 2 and 3 the wider one: (es-419)
        // is a hit at 0 and none at 2, an empty tag is a hit at 1 and none at 3. A tag written as
        // a name is a hit even where its letters would do.
        EXPECT_EQ(Count(check, check.GetInvalidConfiguration()), c.invalid);
        EXPECT_EQ(check.HasFailed(), c.missing + c.invalid > 0);
    }
    // The hit names what lacks the language; a title's line break would
    // break the listing's line.
    std::unique_ptr<GODocument> titled =
        File("/Outlines 4 0 R", {"<< /First 5 0 R >>", "<< /Title (Two\rlines) /Parent 4 0 R >>"});
    GOVCheckNaturalLanguage named(0);
    named.LinkNew();
    RunVisitor(named, *titled);
    // The logged values themselves are needed here, since the count of hits says nothing of how
    // the owner is named.
    const std::vector<std::string> values = Logged(named, named.GetMissingConfiguration());
    // The whole value has to match: the kind of owner, then the title in quotes with its line
    // break turned into one blank. On failure all logged values are printed.
    EXPECT_NE(std::find(values.begin(), values.end(), "LanguageOwner=outline item \"Two lines\""), values.end())
        << ::testing::PrintToString(values);

    // Level 2 is stored and then loaded over level 0, so the final level can only come from the
    // dictionary.
    GOValueDict stored{GADict(Doc(), kGADirect)};
    GOVCheckNaturalLanguage(2).SaveIdentity(stored);
    GOVCheckNaturalLanguage loaded(0);
    loaded.LoadParameters(stored);
    EXPECT_EQ(loaded.GetPDFALevel(), 2);
    govdoctest::ExpectPrototype(4797, "Check the natural language of text and language tags", 0u);
}

TEST_F(GOVLogicalStructureChecksTest, LanguageTagsOfEachStandard) {
    // The two results are for the PDF/A-1 form and for the later one, and they part only for
    // "es-419", with its digits, and for the empty tag. Both forms refuse an empty part ("en-",
    // "en--US"), a first part of seven letters, a later part of nine, an underscore, a blank and
    // letters outside ASCII. A first part of one letter passes as i or x but not as q.
    const struct {
        const char* tag;
        bool pdfa1, pdfa2;
    } cases[] = {
        {"en", true, true},         {"en-US", true, true},
        {"EN-us", true, true},      {"fr-CA-quebec", true, true},
        {"i-klingon", true, true},  {"x-private", true, true},
        {"deu", true, true},        {"es-419", false, true},
        {"zh-Hant-TW", true, true}, {"", false, true},
        {"en_US", false, false},    {"en-", false, false},
        {"-en", false, false},      {"en--US", false, false},
        {"english", false, false},  {"q", false, false},
        {"e1", false, false},       {"en-abcdefghi", false, false},
        {"en US", false, false},    {"\xC3\xA9n", false, false},
    };
    for (const auto& c : cases) {
        // The second argument chooses the rule: true asks for PDF/A-1. The tag is printed on
        // failure because this loop sets no trace.
        EXPECT_EQ(GOVCheckNaturalLanguage::IsLanguageTag(c.tag, true), c.pdfa1) << c.tag;
        EXPECT_EQ(GOVCheckNaturalLanguage::IsLanguageTag(c.tag, false), c.pdfa2) << c.tag;
    }
}

}  // namespace
