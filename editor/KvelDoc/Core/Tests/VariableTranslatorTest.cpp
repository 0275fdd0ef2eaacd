// The document model's variable translator: values from the editable
// document and its pages, names matched ignoring case, token options, and
// values that hold variable names.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "ContentClasses.h"
#include "EngineTypes.h"
#include "GAFileLayer.h"
#include "GOInitialize.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"
#include "VariableTranslator.h"

namespace variable_translator_test {

using KvelDoc::Document;
using KvelDoc::VariableTranslator;

// Tests variable substitution by two routes. Substitute calls the fixture's own translator with an
// explicit page number and count, while TranslateForDocument and the engine's Translate go through
// the process-wide instance that SetUp installs. Tests that need document values first call Open,
// which writes a small PDF and loads it. Text is converted to an engine string, changed in place
// and converted back for comparison.
GString Utf8(const std::string& text) { return GString(text.c_str(), GUTF8Encoding::Instance()); }
std::string Plain(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

class VariableTranslatorTest : public ::testing::Test {
protected:
    // A failed GOInitialize ends SetUp at the assertion, and the test body is then skipped.
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        GOVVariableTranslator::SetInstance(KvelDoc::NewVariableTranslator());
    }
    void TearDown() override {
        // Fixture members are destroyed only after TearDown, so without this reset the document
        // would outlive GOTerminate.
        fDocument.reset();
        // A plain engine translator replaces the document model's, so that one does not stay
        // installed after the test.
        GOVVariableTranslator::SetInstance(new GOVVariableTranslator);
        GOTerminate();
    }
    // A file of `pages` empty pages, titled in its information dictionary.
    Document& Open(int pages, const std::string& title) {
        // The entry at index i becomes object i + 1: catalog 1, page tree 2, information
        // dictionary 3, pages from 4 on. The page tree's slot stays empty until the kids are
        // known; two pages give "4 0 R 5 0 R ". The title goes in unescaped, so it must be valid
        // inside a PDF literal string.
        std::string kids;
        std::vector<std::string> bodies = {"<</Type/Catalog/Pages 2 0 R>>", "",
                                           "<</Title(" + title + ")>>"};
        for (int i = 0; i < pages; ++i) {
            kids += std::to_string(4 + i) + " 0 R ";
            bodies.push_back("<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>");
        }
        bodies[1] = "<</Type/Pages/Kids[" + kids + "]/Count " + std::to_string(pages) + ">>";
        const std::string path = fScratch.File("variables.pdf");
        {
            // The inner scope closes the stream, so the whole file is written before Document
            // opens it.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << ovtest::PdfOfBodies(bodies, "%PDF-1.7", "/Info 3 0 R");
        }
        // The fixture keeps ownership; the returned reference holds until the next Open or
        // TearDown.
        fDocument.reset(new Document(KvelSys::FileSpec(path), KvelDoc::OpenOptions()));
        return *fDocument;
    }
    std::string Substitute(Document* document, int32_t number, int32_t count, const std::string& text) {
        GString work = Utf8(text);
        fTranslator.SubstituteVariables(document, number, count, work);
        return Plain(work);
    }

    ovtest::ScratchDir fScratch;
    std::unique_ptr<Document> fDocument;
    // Separate from the installed instance, so tests using Substitute do not depend on which
    // translator is installed.
    VariableTranslator fTranslator;
};

}  // namespace variable_translator_test

using namespace variable_translator_test;

TEST_F(VariableTranslatorTest, PageVariablesMatchIgnoringCase) {
    // The word "page" outside the percent signs stays as it is.
    EXPECT_EQ(Substitute(nullptr, 3, 12, "page %page number% of %PAGE COUNT%"), "page 3 of 12");
}

TEST_F(VariableTranslatorTest, TextWithoutVariablesIsUnchanged) {
    for (const char* text : {"", "plain", "100% sure", "%", "%%", "%Page%Number%"})
        EXPECT_EQ(Substitute(nullptr, 3, 12, text), text);
}

TEST_F(VariableTranslatorTest, ValueHoldingTheNameIsNotScannedAgain) {
    Document& document = Open(1, "Tit");
    document.SetTitle(u"%Current Document Name%");
    // Both spellings are replaced by the title exactly as it was set, so the second bracket
    // changes case. Matching the inserted text against the same name again would never finish.
    EXPECT_EQ(Substitute(&document, 1, 1, "[%Current Document Name%][%current document name%]"),
              "[%Current Document Name%][%Current Document Name%]");
    // A value inserted for an earlier name is matched by a later one.
    document.SetTitle(u"%Page Count%");
    // The text goes from the document name to "%Page Count%" and then to 7, the count passed in,
    // although the file has one page.
    EXPECT_EQ(Substitute(&document, 1, 7, "%Current Document Name%"), "7");
}

TEST_F(VariableTranslatorTest, WithoutDocumentPageOneOfOneAndEmptyDocumentValues) {
    GString text = Utf8("%Page Number%/%Page Count%|%Current Document Name%|%Full Document Path%|%Document Title%|");
    // The last number is added to the page number only: 1 + 4 gives 5, while the count stays 1.
    // The three document values vanish, leaving the four bars.
    KvelDoc::TranslateForDocument(nullptr, nullptr, 4, text);
    EXPECT_EQ(Plain(text), "5/1||||");
    text = Utf8("%Page Number%");
    KvelDoc::TranslateForDocument(nullptr, nullptr, 0, text);
    EXPECT_EQ(Plain(text), "1");
}

TEST_F(VariableTranslatorTest, PaddedPageNumberIsNotOneOfTheNames) {
    // An unknown name keeps its percent signs instead of becoming empty.
    EXPECT_EQ(Substitute(nullptr, 3, 12, "%Padded Page Number%"), "%Padded Page Number%");
}

TEST_F(VariableTranslatorTest, OptionsOfTokensAreKept) {
    Document& document = Open(4, "Report");
    // The page number is found from the page's content, here that of the third of four pages.
    auto third = document.PagesBegin() + 2;
    GString text = Utf8("%Page Number;padding=3% of %Page Count;padding=2%, %Page Number;offset=-1%");
    KvelDoc::TranslateForDocument(&document, (*third)->GetContent().get(), 0, text);
    // Padding sets the minimum digits, so 3 becomes 003 and 4 becomes 04; the offset gives 3 - 1 =
    // 2.
    EXPECT_EQ(Plain(text), "003 of 04, 2");
    text = Utf8("%Page Number%");
    KvelDoc::TranslateForDocument(&document, (*third)->GetContent().get(), 10, text);
    // The call's own offset adds to the page's position: 3 + 10 = 13.
    EXPECT_EQ(Plain(text), "13");
}

TEST_F(VariableTranslatorTest, EngineDocumentFindsItsEditableDocument) {
    Document& document = Open(2, "Quarterly");
    const std::string path = document.GetFile().GetFullPathUtf8();
    GString text = Utf8("%Document Title%|%Current Document Name%|%Full Document Path%|%Page Number%/%Page Count%");
    GOVVariableTranslator::Instance()->Translate(document.GetEngineDocument(), 2, 2, text);
    // The document title comes from the information dictionary, whereas the current document name
    // is what GetTitle returns.
    EXPECT_EQ(Plain(text), "Quarterly|" + Plain(KvelColor::ToEngineString(document.GetTitle())) + "|" + path + "|2/2");
    // Keeps the comparison above from passing with an empty name on both sides.
    EXPECT_FALSE(document.GetTitle().empty());
    // An engine document no editable document has: empty document values.
    text = Utf8("[%Document Title%]");
    GOVVariableTranslator::Instance()->Translate(nullptr, 1, 1, text);
    EXPECT_EQ(Plain(text), "[]");
}

TEST_F(VariableTranslatorTest, TimesAndDatesAreTheEnginesTextsOfNow) {
    GString expected;
    GDate(true).FormatDate(expected, true, GString());
    EXPECT_EQ(Substitute(nullptr, 1, 1, "%UTC Date%"), Plain(expected));
    // The clock may move between calls, so the time is only checked to be non-empty and replaced.
    EXPECT_FALSE(Substitute(nullptr, 1, 1, "%Time%").empty());
    EXPECT_NE(Substitute(nullptr, 1, 1, "%Time%"), "%Time%");
}

TEST_F(VariableTranslatorTest, TranslateForDocumentNeedsTheDocumentModelsTranslator) {
    // With the plain engine translator installed, TranslateForDocument leaves the text untouched.
    GOVVariableTranslator::SetInstance(new GOVVariableTranslator);
    GString text = Utf8("%Page Number%");
    KvelDoc::TranslateForDocument(nullptr, nullptr, 0, text);
    EXPECT_EQ(Plain(text), "%Page Number%");
}
