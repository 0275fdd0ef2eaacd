// The check that reports the current selection with the user's message:
// which selected objects it reports under which of its three record
// configurations, the texts of those configurations, its stored form and
// its parameters.
#include "GOVCheckLogSelection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GAException.h"
#include "GANumber.h"
#include "GOAnnotation.h"
#include "GOContext.h"
#include "GODBInterpreter.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOImage.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GOPath.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GOVisitorTestSupport.h"
#include "GStringTable.h"
#include "GValue.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "GrReportDatabase.h"
#include "XAReportRecordCursor.h"

namespace {

using govdoctest::Logged;
using govdoctest::StoredVersions;
using govdoctest::Text;
using govdoctest::UTF8;

// Three pages; the third holds two paths and an image, the second an
// annotation.
std::vector<std::string> GOVLSTBodies() {
    // The stroked line and the filled rectangle are the two paths, and the Do is the image. The
    // tests count on this: 3 hits for paths and images together, 2 for paths alone.
    const std::string content = "0 0 m 10 10 l S 20 20 10 10 re f q 10 0 0 10 50 50 cm /Im1 Do Q";
    // Object numbers follow from the position in this list: pages 3 to 5, content 6, image 7,
    // annotation 8. A body inserted in between would break the references.
    return {"<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [8 0 R] >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 6 0 R "
            "/Resources << /XObject << /Im1 7 0 R >> >> >>",
            govfixture::Stream("", content),
            govfixture::Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                               "/BitsPerComponent 8",
                               std::string(1, '\x80')),
            "<< /Type /Annot /Subtype /Square /Rect [10 10 20 20] >>"};
}

// Takes the page from the top of the context's page stack and not from the object, so it gives an
// answer only during a walk. It returns the zero-based index, or -1 when no page is on the stack.
int32_t GOVLSTPageOf(GOObject*) {
    const GTable<GOPage*>& pages = GOContext::PageStack();
    GOPage* page = pages.IsEmpty() ? nullptr : pages[pages.Count() - 1];
    return page ? page->GetIndex() : -1;
}

// Lets a test choose the selected objects with a function, runs the check behind that selection,
// and then counts the hits under each record configuration. A test usually builds the check with
// WithMessages, calls Run, and reads the results with Hits and TextOf afterwards.
class GOVCheckLogSelectionTest : public govfixture::FixtureTest {
protected:
    // Walks the document with the selection and then the check, as a
    // chain does: document, every page with its content and annotations.
    void Run(GOVCheckLogSelection& check, std::function<bool(GOObject*)> pick) {
        fDocument2 = Open("log.pdf", GOVLSTBodies());
        govfixture::PickSelect select(pick);
        // Logging and the configurations are set up before the first visit, so that they are in
        // place when the first selected object is reported.
        check.EnableLogging(true);
        check.PrepareConfiguration();
        std::vector<GOVisitorBase*> chain = {&select, &check};
        {
            GOContextScope scope(fDocument2.get());
            // The selection goes before the check at each stage, because the check reports the
            // state the selection has just set.
            for (GOVisitorBase* step : chain) step->VisitDocument(fDocument2.get());
            for (int32_t p = 0; p < fDocument2->GetPageCount(); ++p) {
                GSharedObject<GOPage> page = fDocument2->GetPage(p);
                // The selection finishes the whole page before the check starts on it. The check
                // can therefore tell, when it comes to the content, that the page itself is
                // selected too.
                for (GOVisitorBase* step : chain) page->Accept(*step);
            }
            for (GOVisitorBase* step : chain) step->EndDocument(fDocument2.get());
        }
        // Logging is closed once the walk is over and before any test counts the hits.
        check.FinishLogging();
    }
    // Counts the logged values that begin with "Instances="; rfind with position 0 is a prefix
    // test. Other values logged for the same configuration are not counted.
    static size_t Hits(GOVCheckLogSelection& check, GrRecordConfiguration* configuration) {
        size_t hits = 0;
        for (const std::string& value : Logged(check, configuration)) hits += value.rfind("Instances=", 0) == 0;
        return hits;
    }
    // A missing configuration gives "?", which differs from an empty text. A test that expects ""
    // thereby also shows that the configuration exists.
    static std::string TextOf(GrRecordConfiguration* configuration, const char* language) {
        return configuration ? UTF8(configuration->GetContext()->GetStoredText(GBuffer(language))) : "?";
    }
    // The position of a message is its language: 0 is enUS, 1 is frFR and 7 is nlNL. A shorter
    // list leaves the remaining languages empty.
    static GOVCheckLogSelection WithMessages(const std::vector<std::string>& messages, bool prefix) {
        GOVCheckLogSelection check;
        std::vector<GString> texts;
        for (const std::string& message : messages) texts.push_back(Text(message));
        check.SetMessageTexts(texts);
        check.SetReportObjectType(prefix);
        return check;
    }

    // Keeps the document alive after the walk, while the test reads the log and the report
    // database. A second Run in the same test replaces it.
    std::unique_ptr<GODocument> fDocument2;
};

TEST_F(GOVCheckLogSelectionTest, ReportsEachSelectedElementWithThePlainMessage) {
    GOVCheckLogSelection check = WithMessages({"Look here", "Regardez"}, true);
    Run(check, [](GOObject* object) {
        return dynamic_cast<GOPath*>(object) || dynamic_cast<GOImage*>(object);
    });
    EXPECT_EQ(Hits(check, check.GetPlainConfiguration()), 3u);
    EXPECT_EQ(Hits(check, check.GetPageConfiguration()), 0u);
    // The prefix is switched on, yet this text has none: it goes only into the page and document
    // configurations.
    EXPECT_EQ(TextOf(check.GetPlainConfiguration(), "enUS"), "Look here");
    EXPECT_EQ(TextOf(check.GetPlainConfiguration(), "frFR"), "Regardez");
    // All three lie on the third page.
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    ASSERT_NE(database, nullptr);
    // The sizes are asserted, not just expected, because the next steps index into the slices and
    // pages.
    ASSERT_EQ(database->GetDocSliceCount(), 1);
    GTable<int32_t> pages;
    database->GetDocSlice(0)->CollectPageIndices(pages);
    ASSERT_EQ(pages.Count(), 1);
    // Page indices start at 0, so 2 is the third page, and it appears once although three objects
    // were reported on it.
    EXPECT_EQ(pages[0], 2);
}

TEST_F(GOVCheckLogSelectionTest, APageIsReportedWithThePagePrefix) {
    GOVCheckLogSelection check = WithMessages({"Check this page", "Vérifiez"}, true);
    Run(check, [](GOObject* object) {
        GOPage* page = dynamic_cast<GOPage*>(object);
        return page && page->GetIndex() == 1;
    });
    EXPECT_EQ(Hits(check, check.GetPageConfiguration()), 1u);
    EXPECT_EQ(Hits(check, check.GetPlainConfiguration()), 0u);
    // With the prefix on, page and plain texts differ, so each needs a configuration of its own.
    EXPECT_NE(check.GetPageConfiguration(), check.GetPlainConfiguration());
    EXPECT_EQ(TextOf(check.GetPageConfiguration(), "enUS"), "Page: Check this page");
    // The document text is prepared as well, although no document was selected in this run.
    EXPECT_EQ(TextOf(check.GetDocumentConfiguration(), "enUS"), "Document: Check this page");
    // No French texts are loaded: the prefixed French text is empty rather
    // than English.
    EXPECT_EQ(TextOf(check.GetPageConfiguration(), "frFR"), "");
}

TEST_F(GOVCheckLogSelectionTest, ASelectedPageWithSelectedContentIsReportedOnce) {
    GOVCheckLogSelection check = WithMessages({"Once"}, true);
    // Picks the third page and its content. Both would lead to a report for the page, but only one
    // hit may come out, and none under the plain configuration.
    Run(check, [](GOObject* object) {
        if (auto* page = dynamic_cast<GOPage*>(object)) return page->GetIndex() == 2;
        return dynamic_cast<GOPageContent*>(object) != nullptr && GOVLSTPageOf(object) == 2;
    });
    EXPECT_EQ(Hits(check, check.GetPageConfiguration()), 1u);
    EXPECT_EQ(Hits(check, check.GetPlainConfiguration()), 0u);

    // Content selected without its page is reported under the page's texts.
    GOVCheckLogSelection alone = WithMessages({"Content"}, true);
    Run(alone, [](GOObject* object) {
        return dynamic_cast<GOPageContent*>(object) != nullptr && GOVLSTPageOf(object) == 2;
    });
    EXPECT_EQ(Hits(alone, alone.GetPageConfiguration()), 1u);
}

TEST_F(GOVCheckLogSelectionTest, WithoutThePrefixPageAndDocumentCarryThePlainMessage) {
    GOVCheckLogSelection check = WithMessages({"Plain"}, false);
    Run(check, [](GOObject* object) {
        return dynamic_cast<GODocument*>(object) || dynamic_cast<GOPage*>(object);
    });
    // All three getters give the same configuration here, so the hits for document and pages add
    // up in one count.
    EXPECT_EQ(check.GetPageConfiguration(), check.GetPlainConfiguration());
    EXPECT_EQ(check.GetDocumentConfiguration(), check.GetPlainConfiguration());
    EXPECT_EQ(Hits(check, check.GetPlainConfiguration()), 4u);  // the document and three pages
    EXPECT_EQ(TextOf(check.GetPlainConfiguration(), "enUS"), "Plain");
}

TEST_F(GOVCheckLogSelectionTest, AnnotationsAreNotReported) {
    GOVCheckLogSelection check = WithMessages({"Anything"}, false);
    // The second page's square annotation is picked, so the zero does not come from an empty
    // selection. With the prefix off the three configurations are one, and this single count
    // covers them all.
    Run(check, [](GOObject* object) { return dynamic_cast<GOAnnotation*>(object) != nullptr; });
    EXPECT_EQ(Hits(check, check.GetPlainConfiguration()), 0u);
}

TEST_F(GOVCheckLogSelectionTest, OnlyTheDutchMessageGivesOnlyDutchTexts) {
    // Seven empty entries put the text at index 7, the place of nlNL. One filled message is enough
    // for the check to be ready.
    GOVCheckLogSelection check = WithMessages({"", "", "", "", "", "", "", "Kijk hier"}, false);
    GString message;
    EXPECT_TRUE(check.IsReady(message));
    Run(check, [](GOObject* object) { return dynamic_cast<GOPath*>(object) != nullptr; });
    EXPECT_EQ(Hits(check, check.GetPlainConfiguration()), 2u);
    // The other languages stay empty and do not fall back on the Dutch text.
    for (const char* language : {"enUS", "frFR", "deDE", "esES", "jaJA", "itIT", "zhCN"})
        EXPECT_EQ(TextOf(check.GetPlainConfiguration(), language), "") << language;
    EXPECT_EQ(TextOf(check.GetPlainConfiguration(), "nlNL"), "Kijk hier");
}

TEST_F(GOVCheckLogSelectionTest, AllMessagesEmptyIsNotReady) {
    GOVCheckLogSelection check;
    GString message;
    // A new check has no messages, so it is not ready and explains why in the string it was given.
    // The %1 is still unfilled at this point.
    EXPECT_FALSE(check.IsReady(message));
    EXPECT_EQ(UTF8(message), "Line %1: No log text");
    EXPECT_EQ(UTF8(GStringTable::GetString(410566)), "Line %1: No log text");
}

TEST_F(GOVCheckLogSelectionTest, StoredVersionFollowsThePrefix) {
    // Key 100 is written only when the prefix is on, and that raises the version from 1 to 2.
    // Without it the action stays in the older form.
    struct {
        bool prefix;
        int32_t version;
    } const cases[] = {{false, 1}, {true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        // The gap between the second and the eighth message shows that empty ones are stored too:
        // keys 0 to 7 are all present, and "H" comes back at index 7 instead of moving up.
        GOVCheckLogSelection check = WithMessages({"A", "B", "", "", "", "", "", "H"}, c.prefix);
        govtest::GOVTStoredAction stored;
        check.SaveIdentity(stored.values);
        EXPECT_EQ(StoredVersions(stored.values), std::vector<int32_t>({c.version}));
        EXPECT_EQ(stored.values.Has(100), c.prefix);
        for (int32_t key = 0; key < 8; ++key) EXPECT_TRUE(stored.values.Has(key)) << key;
        // Created through the registry, so the test also covers that the identity leads to this
        // class.
        std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(GOVCheckLogSelection::kIdentity));
        ASSERT_NE(loaded, nullptr);
        loaded->LoadIdentity(stored.values);
        auto* back = dynamic_cast<GOVCheckLogSelection*>(loaded.get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetReportObjectType(), c.prefix);
        EXPECT_EQ(UTF8(back->GetMessages()[1]), "B");
        EXPECT_EQ(UTF8(back->GetMessages()[7]), "H");
        EXPECT_EQ(UTF8(back->GetMessages()[2]), "");
    }
    // A version 1 action that carries key 100 still loads with the prefix off.
    govtest::GOVTStoredAction old;
    // No version entry is written, and the action is then read as version 1. The missing keys 1 to
    // 7 do not stop it from loading.
    old.values.PutString(0, Text("Old"));
    old.values.PutBool(100, true);
    GOVCheckLogSelection loaded;
    loaded.LoadIdentity(old.values);
    EXPECT_FALSE(loaded.GetReportObjectType());
    EXPECT_EQ(UTF8(loaded.GetMessages()[0]), "Old");
    // A newer stored form only is refused.
    govtest::GOVTStoredAction newer;
    GTable<int32_t> versions;
    // Version 3 is the only one listed, so there is no older form to fall back on and loading
    // throws.
    versions.Append(3);
    newer.values.PutLongTable(GOVisitorBase::kKeyVersions, versions);
    GOVCheckLogSelection refused;
    EXPECT_THROW(refused.LoadIdentity(newer.values), GAExWrongObjectType);
}

TEST_F(GOVCheckLogSelectionTest, ParametersAndLanguageCodes) {
    GOVCheckLogSelection check;
    EXPECT_EQ(check.GetIdentityCode(), 2079);
    GString name;
    check.GetName(name);
    EXPECT_EQ(UTF8(name), "Log selection");
    // A table of another length keeps eight entries: the first eight, or
    // the given ones and empty ones after them.
    GTable<GString> many;
    // Of "m0" to "m19" only "m0" to "m7" are kept, so the last entry is "m7".
    for (int32_t i = 0; i < 20; ++i) many.Append(Text("m" + std::to_string(i)));
    check.SetParameter(GBuffer("ReportString"), GValue(many));
    check.SetParameter(GBuffer("SelectedLanguage"), GValue(int32_t(7)));
    check.SetParameter(GBuffer("ReportLoggedObjectType"), GValue(true));
    check.ApplyParameters();
    ASSERT_EQ(check.GetMessages().Count(), 8);
    EXPECT_EQ(UTF8(check.GetMessages()[7]), "m7");
    EXPECT_EQ(check.GetSelectedLanguage(), 7);
    EXPECT_TRUE(check.GetReportObjectType());
    GTable<GString> few;
    few.Append(Text("only"));
    // The new table replaces the old one as a whole: index 1 becomes empty and does not keep "m1"
    // from the first round.
    check.SetParameter(GBuffer("ReportString"), GValue(few));
    check.SetParameter(GBuffer("SelectedLanguage"), GValue(true));  // another type: ignored
    check.ApplyParameters();
    ASSERT_EQ(check.GetMessages().Count(), 8);
    EXPECT_EQ(UTF8(check.GetMessages()[0]), "only");
    EXPECT_EQ(UTF8(check.GetMessages()[1]), "");
    EXPECT_EQ(check.GetSelectedLanguage(), 7);

    // This order ties together the message positions, the stored keys 0 to 7 and the selected
    // language. Moving a code would attach stored messages to another language.
    const char* const codes[] = {"enUS", "frFR", "deDE", "esES", "jaJA", "itIT", "zhCN", "nlNL"};
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(check.LanguageIndex(GBuffer(codes[i])), i);
        EXPECT_EQ(check.LanguageCode(i), GBuffer(codes[i]));
    }
    // An unknown code gives -1, and the comparison is case-sensitive, so "enus" is unknown as
    // well.
    EXPECT_EQ(check.LanguageIndex(GBuffer("ptBR")), -1);
    EXPECT_EQ(check.LanguageIndex(GBuffer("enus")), -1);
    // An index on either side of 0 to 7 gives an empty code.
    EXPECT_EQ(check.LanguageCode(8), GBuffer());
    EXPECT_EQ(check.LanguageCode(-1), GBuffer());
}

// A stored record becomes one line: "Warning" for category 13, "Error"
// otherwise, with the message of the current language.
TEST_F(GOVCheckLogSelectionTest, StoredRecordsBecomeOneLineEach) {
    GOVCheckLogSelection check = WithMessages({"Look here", "Regardez"}, false);
    auto key = [](int32_t field) { return GName(XAReportRecordCursor::EncodeKey(field)); };
    // The return value goes with the category: true for 13, false for 14.
    const struct {
        int32_t level;
        const char* line;
        bool result;
    } cases[] = {{13, "301001 Look here", true}, {14, "301002 Look here", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        govdoctest::LineCollector lines;
        // The collector takes the place of the current interpreter for this call. It is a local
        // object, so the previous one is put back before the collector goes out of scope.
        GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&lines);
        GADict record(Doc(), kGADirect);
        // Field 7 of the record holds the category that decides between the two kinds of line.
        record.Put(key(7), GANumber(Doc(), c.level, kGADirect));
        XAReportRecordCursor cursor;
        cursor.SetRecord(record, Doc());
        const bool result = check.WriteRecordReport(cursor);
        GODBInterpreter::ExchangeCurrent(previous);
        EXPECT_EQ(result, c.result);
        // Comparing the whole list also checks that one record gives exactly one line.
        EXPECT_EQ(lines.lines, std::vector<std::string>({c.line}));
    }
}

}  // namespace
