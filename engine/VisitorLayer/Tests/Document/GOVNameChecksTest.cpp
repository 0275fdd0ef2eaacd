// The name encoding and name tree checks: font, colourant and structure
// type names against UTF-8, the structure tree's kinds of kids (qpdf's JSON
// as the oracle of the types the walk meets), stored versions, and the
// names dictionary's trees.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GADict.h"
#include "GException.h"
#include "GValue.h"
#include "GODocument.h"
#include "GOVCheckNameEncoding.h"
#include "GOVCheckNameTree.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVisitorTestSupport.h"
#include "GPathName.h"
#include "OvTestSupport.h"

namespace {

// Builds small PDFs object by object, runs a name check over them and compares the number of
// logged hits with a table. Page supplies the first four objects, and Hits walks the pages and
// returns what was logged. The number given to the encoding check picks the names it looks at: 0
// for fonts, 1 for separations, 2 for structure types. Further tests compare structure types with
// qpdf's reading of corpus files and pass the settings of both checks through stored values and
// the registry.
class GOVNameChecksTest : public govfixture::FixtureTest {
protected:
    // A one-page document: the page draws `content` with `resources`;
    // `catalog` is added to the catalog; `more` are objects 5 and on.
    std::unique_ptr<GODocument> Page(const std::string& name, const std::string& content, const std::string& resources,
                                     const std::string& catalog = "", const std::vector<std::string>& more = {}) {
        // An object's number is its place in this list: catalog 1, pages 2, page 3, content 4.
        // Another object put in here would shift `more` and break references such as 5 0 R in the
        // tests.
        std::vector<std::string> objects = {
            "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>", govfixture::kPagesObject,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << " + resources +
                " >> >>",
            govfixture::Stream("", content)};
        objects.insert(objects.end(), more.begin(), more.end());
        return Open(name, objects);
    }
    size_t Hits(GOVCheckNameEncoding& check, GODocument& document) {
        check.LinkNew();
        govdoctest::RunVisitorOverPages(check, document);
        // The failure flag must agree with the log both ways, so a row with the right count still
        // fails if a hit was logged without the check being marked failed.
        EXPECT_EQ(check.HasFailed(), !govdoctest::Logged(check).empty());
        return govdoctest::Logged(check).size();
    }
};

}  // namespace

TEST_F(GOVNameChecksTest, FontNames) {
    // #xx in a PDF name stands for one byte. Caf#E9 ends in a lone 0xE9, which opens a three-byte
    // UTF-8 sequence with nothing after it; C3 A9 is a complete character. The prefix ABCDEF+ does
    // not hide the bad byte.
    struct Case {
        const char* font;
        size_t hits;
    } const cases[] = {{"Caf#E9", 1}, {"Caf#C3#A9", 0}, {"Helvetica", 0}, {"ABCDEF+Caf#E9", 1}};
    int32_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        std::unique_ptr<GODocument> document =
            Page("font" + std::to_string(n++) + ".pdf", "BT /F1 12 Tf 0 0 Td (a) Tj ET",
                 "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /" + std::string(c.font) + " >> >>");
        GOVCheckNameEncoding check(0);
        EXPECT_EQ(Hits(check, *document), c.hits);
        GOVCheckNameEncoding others(1);
        EXPECT_EQ(Hits(others, *document), 0u);
    }
}

TEST_F(GOVNameChecksTest, SeparationNames) {
    // Two of the three colourants are invalid, A#E9 and C#FF, as 0xFF never occurs in UTF-8.
    // Objects 5 and 6 are the entries of `functions` in that order, so DeviceN gets the one with
    // three inputs.
    const std::string deviceN = "[/DeviceN [/A#E9 /B /C#FF] /DeviceCMYK 5 0 R]";
    const std::string separation = "[/Separation /Sp#E9 /DeviceGray 6 0 R]";
    const std::string spaces = "/ColorSpace << /N " + deviceN + " /I [/Indexed " + separation +
                               " 1 <00FF>] /G [/Separation /Gut /DeviceGray 6 0 R] >>";
    // Tint transforms of three inputs to CMYK and of one to gray.
    const std::vector<std::string> functions = {
        govfixture::Stream("/FunctionType 4 /Domain [0 1 0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{pop pop pop 0 0 0 1}"),
        "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>"};
    // Hits count painting uses times invalid names: a fill in N gives 2, fill and stroke 2 + 2 =
    // 4, and Indexed is followed to its Separation base for 1. The clip row sets the space but
    // paints nothing, hence 0.
    struct Case {
        const char* name;
        const char* content;
        size_t hits;
    } const cases[] = {
        {"DeviceN with two invalid names, filled", "/N cs 1 1 1 sc 0 0 10 10 re f", 2},
        {"filled and stroked", "/N cs 1 1 1 sc /N CS 1 1 1 SC 0 0 10 10 re B", 4},
        {"Indexed over Separation", "/I cs 0 sc 0 0 10 10 re f", 1},
        {"clip only", "/N cs 1 1 1 sc 0 0 10 10 re W n", 0},
        {"a valid separation", "/G cs 1 sc 0 0 10 10 re f", 0},
        {"text in the DeviceN space", "/N cs 1 1 1 sc BT /F1 9 Tf (a) Tj ET", 2},
    };
    int32_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GODocument> document =
            Page("sep" + std::to_string(n++) + ".pdf", c.content,
                 spaces + " /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>", "", functions);
        GOVCheckNameEncoding check(1);
        EXPECT_EQ(Hits(check, *document), c.hits);
    }
}

TEST_F(GOVNameChecksTest, StructureTypeNames) {
    const std::string tree = "/StructTreeRoot 5 0 R /MarkInfo << /Marked true >>";
    // The first case has two invalid types, in objects 7 and 8, yet expects 1: the tree gives one
    // hit, not one for each type. The MCR, integer and OBJR kids have no type name to test. In the
    // third case 6 and 7 are kids of each other, and the walk must still end.
    struct Case {
        const char* name;
        std::vector<std::string> more;
        size_t hits;
    } const cases[] = {
        {"MCR, integer and OBJR kids, two invalid types",
         {"<< /Type /StructTreeRoot /K [6 0 R 7 0 R] >>",
          "<< /Type /StructElem /S /Document /P 5 0 R /K [<< /Type /MCR /Pg 3 0 R /MCID 0 >> 0 "
          "<< /Type /OBJR /Obj 3 0 R >> 8 0 R] >>",
          "<< /Type /StructElem /S /Caf#E9 /P 5 0 R /K 1 >>", "<< /Type /StructElem /S /P#FF /P 6 0 R /K 2 >>"},
         1},
        {"valid UTF-8 types", {"<< /Type /StructTreeRoot /K 6 0 R >>", "<< /S /Caf#C3#A9 /K [7 0 R] >>", "<< /S /P >>"}, 0},
        {"an element whose kid leads back to it",
         {"<< /Type /StructTreeRoot /K 6 0 R >>", "<< /S /Sect /K [7 0 R] >>", "<< /S /P /K 6 0 R >>"}, 0},
        {"a K of another kind", {"<< /Type /StructTreeRoot /K (x) >>"}, 0},
    };
    int32_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GODocument> document = Page("struct" + std::to_string(n++) + ".pdf", "", "", tree, c.more);
        GOVCheckNameEncoding check(2);
        EXPECT_EQ(Hits(check, *document), c.hits);
        GOVCheckNameEncoding fonts(0);
        EXPECT_EQ(Hits(fonts, *document), 0u);
    }
}

TEST_F(GOVNameChecksTest, HostileStructureTrees) {
    // K leads back to the root, which has no type name: the object layer's
    // wrong-type error ends the test, without a hit.
    std::unique_ptr<GODocument> root =
        Page("rootloop.pdf", "", "", "/StructTreeRoot 5 0 R",
             {"<< /Type /StructTreeRoot /K [6 0 R] >>", "<< /S /Sect /K [5 0 R] >>"});
    GOVCheckNameEncoding check(2);
    check.EnableLogging(true);
    check.PrepareConfiguration();
    EXPECT_NO_THROW(root->Accept(check));
    check.FinishLogging();
    EXPECT_TRUE(govdoctest::Logged(check).empty());
    GAObject structure;
    // Object 5 is the root itself. Called directly, the function lets the exception out, which
    // shows that the walk above met the same error and did not pass it on.
    root->GetGADoc().GetObject(structure, 5);
    EXPECT_THROW(GOVCheckNameEncoding::HasInvalidStructureType(GADict(structure)), GException);
}

TEST_F(GOVNameChecksTest, StructureTypesAgreeWithQpdf) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    // Counts the files really compared, so that the test cannot pass by skipping each one.
    int32_t tagged = 0;
    for (const std::string& file : ovtest::CorpusPdfFiles()) {
        std::string text;
        if (ovtest::RunToolCapture({"qpdf", "--json=2", "--json-key=qpdf", file}, text) != 0) continue;
        if (text.find("\"/StructTreeRoot\"") == std::string::npos) continue;
        SCOPED_TRACE(file);
        // qpdf writes names that are not valid UTF-8 as "/#xx" escapes, others
        // as they are: a structure type with an escape above 0x7F in qpdf's
        // JSON is one the check must report.
        const ovtest::Json json = govfixture::QpdfJson(file);
        bool invalid = false;
        // In this JSON format "qpdf" is an array of two, a header and then the table of objects,
        // which at(1) takes. Streams have "stream" in place of "value" and drop out below.
        for (const auto& member : json.At("qpdf").items.at(1).members) {
            const ovtest::Json* value = member.second.Find("value");
            if (!value || value->kind != ovtest::Json::kObject) continue;
            // A structure element may lack /Type, so just a different one rules the object out.
            // Actions have an /S too, and asking for /P as well keeps them from being taken for
            // elements.
            const ovtest::Json* s = value->Find("/S");
            const ovtest::Json* type = value->Find("/Type");
            if (!s || s->kind != ovtest::Json::kString || (type && type->text != "/StructElem")) continue;
            if (!value->Find("/P")) continue;
            GBuffer bytes(s->text.substr(1).c_str());
            if (s->text.find('#') != std::string::npos || !GOVCheckNameEncoding::IsValidName(bytes)) invalid = true;
        }
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
        } catch (...) {
            continue;
        }
        ++tagged;
        GOVCheckNameEncoding check(2);
        check.LinkNew();
        govdoctest::RunVisitorOverPages(check, *document);
        // The log must be empty when qpdf shows no invalid type. The scan above covers the whole
        // object table, whether or not the tree leads to an element, so an invalid type found
        // there asks for nothing here.
        if (!invalid) {
            EXPECT_TRUE(govdoctest::Logged(check).empty());
        }
    }
    EXPECT_GT(tagged, 0);
}

TEST_F(GOVNameChecksTest, StoredVersionsAndTexts) {
    for (const int32_t type : {0, 1, 2}) {
        govtest::GOVTStoredAction stored;
        GOVCheckNameEncoding check(type);
        check.SaveIdentity(stored.values);
        // Type 2 is stored as version 2, types 0 and 1 as version 1.
        EXPECT_EQ(govdoctest::StoredVersions(stored.values), std::vector<int32_t>{type == 2 ? 2 : 1}) << type;
        std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(GOVCheckNameEncoding::kIdentity));
        ASSERT_NE(loaded, nullptr);
        loaded->LoadIdentity(stored.values);
        EXPECT_EQ(static_cast<GOVCheckNameEncoding*>(loaded.get())->GetNameType(), type);
    }
    const char* const families[] = {"font names", "separation names", "structure type names"};
    // Runs one past the last type: 3 must give an empty description. The condition type < 3 keeps
    // families[3] from being read.
    for (int32_t type = 0; type <= 3; ++type) {
        GString description;
        GOVCheckNameEncoding(type).GetDescription(description);
        EXPECT_EQ(govdoctest::UTF8(description), type < 3 ? std::string("Check encoding of ") + families[type] : "");
    }
    // A named value of another type reads as font names.
    GOVCheckNameEncoding check(2);
    check.SetParameter(GBuffer("NameType"), GValue(true));
    check.ApplyParameters();
    EXPECT_EQ(check.GetNameType(), 0);
    govdoctest::ExpectPrototype(GOVCheckNameEncoding::kIdentity, "Check encoding of name objects", 0xe3fe3000u);
    govdoctest::ExpectPrototype(GOVCheckNameTree::kIdentity, "Check presence of name tree", 0x2000000u);
}

TEST_F(GOVNameChecksTest, NameTrees) {
    // A hit means that the entry is present, whatever it holds: an empty Names array counts, and
    // so does object 5, whose kids loop. An empty tree name is no wildcard: it matches just the
    // entry whose key is the empty name, written as a bare slash.
    struct Case {
        const char* tree;
        const char* catalog;
        size_t hits;
    } const cases[] = {
        {"EmbeddedFiles", "/Names << /EmbeddedFiles << /Names [] >> >>", 1},
        {"EmbeddedFiles", "/Names << /Dests << /Names [] >> >>", 0},
        {"EmbeddedFiles", "", 0},
        {"EmbeddedFiles", "/Names (x)", 0},
        {"EmbeddedFiles", "/Names << /EmbeddedFiles 5 0 R >>", 1},
        {"", "/Names << /EmbeddedFiles << /Names [] >> >>", 0},
        {"", "/Names << / << /Names [] >> >>", 1},
    };
    int32_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tree) + " in " + c.catalog);
        // Object 5 is a name tree whose kids lead back to it.
        std::unique_ptr<GODocument> document =
            Page("tree" + std::to_string(n++) + ".pdf", "", "", c.catalog, {"<< /Kids [5 0 R] >>"});
        GOVCheckNameTree check{GString(c.tree)};
        check.LinkNew();
        govdoctest::RunVisitorOverPages(check, *document);
        EXPECT_EQ(govdoctest::Logged(check).size(), c.hits);
        EXPECT_EQ(check.HasFailed(), c.hits > 0);
    }
    // Stored as the name's text; a named value of another type is the
    // empty name.
    govtest::GOVTStoredAction stored;
    GOVCheckNameTree dests{GString("Dests")};
    dests.SaveIdentity(stored.values);
    std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(GOVCheckNameTree::kIdentity));
    ASSERT_NE(loaded, nullptr);
    loaded->LoadIdentity(stored.values);
    EXPECT_EQ(govdoctest::UTF8(static_cast<GOVCheckNameTree*>(loaded.get())->GetTreeName()), "Dests");
    GString description;
    loaded->GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(description), "Check presence of Dests name tree");
    // The check still holds Dests here, so the empty result shows that a value of the wrong type
    // clears the name and is not just ignored.
    dests.SetParameter(GBuffer("NameTreeName"), GValue(int32_t(3)));
    dests.ApplyParameters();
    EXPECT_TRUE(dests.GetTreeName().IsEmpty());
}
