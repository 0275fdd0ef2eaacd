// The document information check and selection and the trapped flag check
// and selection over documents whose information dictionary and XMP
// metadata hold the fields in each way the rules distinguish, their stored
// settings and their report lines.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GName.h"
#include "GODocument.h"
#include "GOVCheckInfoString.h"
#include "GOVCheckTrappedFlag.h"
#include "GOVDocInfoMatch.h"
#include "GOVDocumentSupport.h"
#include "GOVDocumentTestSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByDocInfo.h"
#include "GOVSelectByTrappedFlag.h"
#include "GOValueDict.h"
#include "GOVisitorTestSupport.h"
#include "XAReportRecordCursor.h"

using govdoctest::DocumentTest;
using govdoctest::Logged;
using govdoctest::Pending;
using govdoctest::RunVisitor;
using govdoctest::Text;
using govdoctest::UTF8;

namespace {

// Tests the information and trapped state visitors over documents whose Info dictionary and XMP
// are filled case by case. Most tests walk a table: Renew gives a bare document, a row's function
// fills it, and Info or Trapped runs the check and returns its hits as short strings. Those two
// helpers also leave the words of the check's configuration in fixture fields, which have to be
// read after the call and before the next one. Further tests store and load settings in their
// versions, print report lines from hand-made records and compare the registered prototypes.
std::string GOVDICAlt(const char* name, const std::string& text) {
    return std::string("<") + name + "><rdf:Alt><rdf:li xml:lang=\"x-default\">" + text + "</rdf:li></rdf:Alt></" +
           name + ">";
}

// A metadata date far ahead, so that the XMP is the more recent location.
const char kGOVDICRecent[] = "<xmp:MetadataDate>2030-01-01T00:00:00Z</xmp:MetadataDate>";

// The using declarations make the two helpers public. The tables' functions get the fixture by
// reference, and a test class derived from it could not reach protected base members through such
// a reference.
class GOVDocumentInfoChecksTest : public DocumentTest {
public:
    using DocumentTest::PutInfo;
    using DocumentTest::PutPacket;
    // The base class makes its document first; Renew then deletes it and puts a bare one in its
    // place.
    void SetUp() override {
        DocumentTest::SetUp();
        Renew();
    }
    // A new document whose Info holds nothing of its own.
    void Renew() {
        // The fixture owns the document through a raw pointer, so a pointer to the old one must
        // not be used after Renew.
        delete fDocument;
        fDocument = new GODocument(true);
        GADict info;
        Doc().GetOrCreateInfo(info);
        // Takes out these four entries, so that a case such as "no Producer" really starts without
        // one.
        for (const char* key : {"CreationDate", "ModDate", "Producer", "Creator"}) info.Remove(GName(key));
    }
    // Writes a PDF name, the type the PDF standard gives Trapped in the Info dictionary. PutInfo
    // serves for the string cases, and the trapped tests need both.
    void PutInfoName(const char* key, const char* name) {
        GADict info;
        Doc().GetOrCreateInfo(info);
        info.Put(GName(key), GAName(Doc(), GBuffer(name), kGADirect));
    }
    // The hits of the check, main configuration first, without the
    // instance markers: "main:name=value" or "inconsistent:name=value",
    // and "main" or "inconsistent" for a hit without values.
    template <class Check>
    std::vector<std::string> Hits(Check& check) {
        std::vector<std::string> out;
        auto collect = [&](const char* label, GrRecordConfiguration* configuration) {
            // A check may have no configuration on one side; that side then adds nothing.
            if (!configuration) return;
            const std::vector<std::string> values = Logged(check, configuration);
            bool any = false;
            for (const std::string& value : values)
                if (value != "Instances=0") {
                    out.push_back(std::string(label) + ":" + value);
                    any = true;
                }
            // A hit without values logs just its marker. So {"Instances=0"} becomes "main",
            // {"Instances=0", "ReferenceInfo=x"} becomes "main:ReferenceInfo=x", and an empty log
            // adds nothing.
            if (!any && !values.empty()) out.push_back(label);
        };
        collect("main", check.GetMainConfiguration());
        collect("inconsistent", check.GetInconsistencyConfiguration());
        return out;
    }
    // Takes the check by value, so linking and running affect a copy and the caller's object keeps
    // its state.
    std::vector<std::string> Info(GOVCheckInfoString check) {
        check.LinkNew();
        RunVisitor(check, *fDocument);
        const std::vector<std::string> hits = Hits(check);
        // Holds for each case that comes through here: the check has failed exactly when one of
        // its two configurations has a hit.
        EXPECT_EQ(check.HasFailed(), !hits.empty());
        // Read while the copy still exists and kept in the fixture, because the caller cannot
        // reach the copy's configuration. These words are there even when the check has no hit.
        fComparator = Pending(check.GetMainConfiguration(), "Comparator");
        fInfoType = Pending(check.GetMainConfiguration(), "InfoType");
        fReference = Pending(check.GetMainConfiguration(), "ReferenceInfo");
        return hits;
    }
    // The counterpart of Info for the trapped check, built here from the wanted code and the
    // location to read.
    std::vector<std::string> Trapped(int32_t flag, int32_t readFrom) {
        GOVCheckTrappedFlag check(flag, readFrom);
        check.LinkNew();
        RunVisitor(check, *fDocument);
        const std::vector<std::string> hits = Hits(check);
        EXPECT_EQ(check.HasFailed(), !hits.empty());
        fTrappedWord = Pending(check.GetMainConfiguration(), "TrappedFlag");
        return hits;
    }

    // What the last call of Info or Trapped left; the next call overwrites it.
    std::string fComparator, fInfoType, fReference, fTrappedWord;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(GOVDocumentInfoChecksTest, CompareTextSplitsIntoWords) {
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    // Commas split, so the three in "a,,b," give four words, two of them empty, and an empty text
    // still gives one. Blanks and tabs around a word are dropped. Quotes keep a comma inside a
    // word, a doubled quote stands for one quote character, and a quote left open runs to the end
    // of the text.
    const Case cases[] = {
        {"", {""}},
        {"alpha, \"beta, gamma\"", {"alpha", "beta, gamma"}},
        {" PDFWriter \t", {"PDFWriter"}},
        {"a,,b,", {"a", "", "b", ""}},
        {"say \"\"hi\"\"", {"say \"hi\""}},
        {"\"open, never closed", {"open, never closed"}},
        {"\"x\"\"y\", z", {"x\"y", "z"}},
    };
    for (const Case& c : cases) {
        GOVDocInfoMatch match(Text(c.text), false);
        std::vector<std::string> words;
        for (int32_t i = 0; i < match.WordCount(); ++i) words.push_back(UTF8(match.WordAt(i)));
        EXPECT_EQ(words, c.words) << c.text;
    }
}

TEST_F(GOVDocumentInfoChecksTest, InformationFieldsAgainstTheCompareText) {
    struct Case {
        const char* name;
        // Fills the bare document for the row.
        std::function<void(GOVDocumentInfoChecksTest&)> make;
        // A function instead of a finished check, so that the object is built when its row runs.
        std::function<GOVCheckInfoString()> check;
        Strings hits;
        const char* comparator;  // the configuration's Comparator
        const char* reference;   // the configuration's ReferenceInfo
    };
    using T = GOVDocumentInfoChecksTest;
    auto producer = [](const char* text) { return [text](T& t) { t.PutInfo("Producer", text); }; };
    auto nothing = [](T&) {};
    // The check takes field, operation, exact match, compare text and location. Fields run 1
    // title, 2 subject, 3 author, 4 keywords, 5 producer, 6 creator; operations 1 equals, 2 does
    // not equal, 3 contains, 4 does not contain; locations 0 the more recent, 1 XMP, 2 Info, 3
    // both, 4 either. Equality with an empty text is a test for emptiness and has a comparator
    // word of its own: "#4309492" instead of "#4309494".
    const std::vector<Case> cases = {
        {"no Producer, the default check", nothing, [] { return GOVCheckInfoString(5, 1, false, GString(), 0); },
         {"main"}, "#4309492", "none"},
        {"a Producer, the default check", producer("Maker"), [] { return GOVCheckInfoString(5, 1, false, GString(), 0); },
         {}, "#4309492", "none"},
        {"does not equal the empty text", producer("Maker"),
         [] { return GOVCheckInfoString(5, 2, false, GString(), 0); }, {"main"}, "#4309493", "none"},
        {"lower-case word with blanks, case ignored", producer("Acrobat PDFWriter"),
         [] { return GOVCheckInfoString(5, 3, false, Text(" pdfwriter "), 0); }, {"main:ReferenceInfo=pdfwriter"},
         "#4309496", "none"},
        {"lower-case word with blanks, exact", producer("Acrobat PDFWriter"),
         [] { return GOVCheckInfoString(5, 3, true, Text(" pdfwriter "), 0); }, {}, "#4309496", "none"},
        {"equals compares the whole value", producer("Acrobat PDFWriter"),
         [] { return GOVCheckInfoString(5, 1, false, Text("PDFWriter"), 0); }, {}, "#4309494", "none"},
        {"equals with another letter case", producer("Acrobat PDFWriter"),
         [] { return GOVCheckInfoString(5, 1, false, Text("acrobat pdfwriter"), 0); },
         {"main:ReferenceInfo=Acrobat PDFWriter"}, "#4309494", "none"},
        {"two of three words", [](T& t) { t.PutInfo("Title", "alpha and gamma"); },
         [] { return GOVCheckInfoString(1, 3, false, Text("alpha,beta,gamma"), 0); },
         {"main:ReferenceInfo=[alpha,gamma]"}, "#4309496", "none"},
        {"does not contain carries the compare text", [](T& t) { t.PutInfo("Title", "alpha"); },
         [] { return GOVCheckInfoString(1, 4, false, Text("beta"), 0); }, {"main"}, "#4309497", "beta"},
        {"a quoted comma keeps one word", [](T& t) { t.PutInfo("Subject", "x, y"); },
         [] { return GOVCheckInfoString(2, 3, true, Text("z,\"x, y\""), 0); }, {"main:ReferenceInfo=x, y"}, "#4309496",
         "none"},
        {"both locations disagree",
         [](T& t) {
             // Under location 3 differing titles are reported as inconsistent, and the comparison
             // itself adds no hit to the main configuration.
             t.PutInfo("Title", "Info title");
             t.PutPacket(GOVDICAlt("dc:title", "XMP title"));
         },
         [] { return GOVCheckInfoString(1, 1, false, GString(), 3); }, {"inconsistent:InfoType=#4302017"}, "#4309492",
         "none"},
        {"both locations agree",
         [](T& t) {
             // Both places agree, so the comparison counts. Letter case is ignored, and the hit
             // carries the document's "Same", not the "same" it was compared with.
             t.PutInfo("Title", "Same");
             t.PutPacket(GOVDICAlt("dc:title", "Same"));
         },
         [] { return GOVCheckInfoString(1, 1, false, Text("same"), 3); }, {"main:ReferenceInfo=Same"}, "#4309494",
         "none"},
        {"any location: the XMP value equals",
         [](T& t) {
             // The Info value does not match but the XMP value does, and for location 4 one match
             // is enough. The hit names the value that matched.
             t.PutInfo("Title", "Other");
             t.PutPacket(GOVDICAlt("dc:title", "Wanted"));
         },
         [] { return GOVCheckInfoString(1, 1, true, Text("Wanted"), 4); }, {"main:ReferenceInfo=Wanted"}, "#4309494",
         "none"},
        {"keywords from the subject array joined with commas",
         [](T& t) { t.PutPacket("<dc:subject><rdf:Bag><rdf:li>a</rdf:li><rdf:li>b</rdf:li></rdf:Bag></dc:subject>"); },
         [] { return GOVCheckInfoString(4, 1, true, Text("a,b"), 1); }, {"main:ReferenceInfo=a,b"}, "#4309494",
         "none"},
        {"the XMP location alone ignores the Info value", [](T& t) { t.PutInfo("Author", "Anne"); },
         [] { return GOVCheckInfoString(3, 1, false, GString(), 1); }, {"main"}, "#4309492", "none"},
        {"an operation outside the table never holds", nothing,
         [] { return GOVCheckInfoString(5, 7, false, GString(), 0); }, {}, "#4309493", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each row, since fields put by an earlier row would otherwise still
        // be there.
        Renew();
        c.make(*this);
        // Must come before the two expectations below, because Info is what fills fComparator and
        // fReference.
        EXPECT_EQ(Info(c.check()), c.hits);
        EXPECT_EQ(fComparator, c.comparator);
        EXPECT_EQ(fReference, c.reference);
    }
}

// Identity 1160 is the fixed test for "PDFWriter" in the Producer, whatever
// the letter case and whatever it was stored with.
TEST_F(GOVDocumentInfoChecksTest, ProducedByPDFWriterInAnyLetterCase) {
    PutInfo("Producer", "made with pdfWRITER 3.0");
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVCheckInfoString::kProducerIdentity));
    // A borrowed pointer: the object still belongs to made, which has to outlive it. The cast
    // gives null if the identity is registered for another class.
    auto* check = dynamic_cast<GOVCheckInfoString*>(made.get());
    ASSERT_TRUE(check);
    // The stored operation, letter case setting, text and location all differ from the fixed test,
    // so a setting taken over by mistake would change the result below.
    GOVCheckInfoString stored(5, 2, true, Text("other"), 2);
    GOValueDict values = GOValueDict{GADict(Doc(), kGADirect)};
    stored.SaveParameters(values);
    check->LoadParameters(values);
    // For a contains test the hit carries the word searched for, "PDFWriter", not the document's
    // spelling "pdfWRITER".
    EXPECT_EQ(Info(*check), Strings({"main:ReferenceInfo=PDFWriter"}));
    EXPECT_EQ(fComparator, "#4309496");
    EXPECT_EQ(fInfoType, "#4302014");
    GString name;
    check->GetDescription(name);
    EXPECT_EQ(UTF8(name), "Check if document is produced by PDFWriter");
    // In this shorter constructor the field is the second argument: 2 names the subject.
    GOVCheckInfoString(0, 2, GString("x"), false).GetDescription(name);
    EXPECT_EQ(UTF8(name), "Check document subject");
}

TEST_F(GOVDocumentInfoChecksTest, StoredFormOfEachVersion) {
    // What the class writes: both copies of the text, the field twice, the
    // version table of the location.
    GOVCheckInfoString current(3, 4, true, Text("w"), 0);
    GOValueDict stored = GOValueDict{GADict(Doc(), kGADirect)};
    current.SaveIdentity(stored);
    int32_t number = 0;
    GString text;
    // The field number 3 goes under both key 1 and key 4. Key 5 is written but empty, and the
    // compare text is found under key 7.
    EXPECT_TRUE(stored.GetLong(1, number) && number == 3);
    EXPECT_TRUE(stored.GetLong(4, number) && number == 3);
    EXPECT_TRUE(stored.GetString(5, text) && text.IsEmpty());
    EXPECT_TRUE(stored.GetString(7, text) && UTF8(text) == "w");
    // Location 0 is stored as version 2. A setting with location 4, as in the next block, needs
    // version 3, the version from which the location is read.
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>({2}));
    GOValueDict other = GOValueDict{GADict(Doc(), kGADirect)};
    GOVCheckInfoString(3, 4, true, Text("w"), 4).SaveIdentity(other);
    EXPECT_EQ(govdoctest::StoredVersions(other), std::vector<int32_t>({3}));

    struct Case {
        const char* name;
        std::function<void(GOValueDict&)> store;
        // What the loaded check must report for field, operation and location.
        int32_t infoType, operation, readFrom;
        const char* compare;
    };
    auto version = [](GOValueDict& v, int32_t n) { GOVDocumentSupport::StoreVersion(v, n); };
    // The rows use key 1 for the old index, 2 for the old text, 4 for the field, 6 for the
    // operation, 7 for the text and 8 for the location. Which of them count depends on the
    // version.
    const std::vector<Case> cases = {
        {"1: the old index alone, no comparator",
         [&](GOValueDict& v) {
             // The old index follows a numbering of its own, so 4 becomes field 6. Version 1 has
             // no comparator, which leaves operation 0, and the text comes from key 2.
             version(v, 1);
             v.PutLong(1, 4);
             v.PutString(2, Text("t"));
         },
         6, 0, 0, "t"},
        {"1: an old index outside the table names no field",
         [&](GOValueDict& v) {
             version(v, 1);
             v.PutLong(1, 99);
         },
         0, 0, 0, ""},
        {"2: a stored InfoType 99 follows the old index",
         [&](GOValueDict& v) {
             // Field 99 is outside the table, so the old index 2 decides. Operation 9 is outside
             // too and becomes 1. The text under key 7 wins over the one under key 2, and the
             // location 4 is ignored in this version.
             version(v, 2);
             v.PutLong(1, 2);
             v.PutLong(4, 99);
             v.PutLong(6, 9);
             v.PutString(2, Text("old"));
             v.PutString(7, Text("new"));
             v.PutLong(8, 4);
         },
         2, 1, 0, "new"},
        {"3: the location is read",
         [&](GOValueDict& v) {
             // Here the valid field 5 under key 4 wins over the old index 0, and the location 4 is
             // read. The text under key 7 is empty, so the one under key 2 is used.
             version(v, 3);
             v.PutLong(1, 0);
             v.PutLong(4, 5);
             v.PutLong(6, 3);
             v.PutString(2, Text("p"));
             v.PutString(7, GString());
             v.PutLong(8, 4);
         },
         5, 3, 4, "p"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GOValueDict values = GOValueDict{GADict(Doc(), kGADirect)};
        c.store(values);
        // Starts with field 1, which no row expects, so the field can match only if loading has
        // set it.
        GOVCheckInfoString loaded(1, 1, false, GString(), 0);
        loaded.LoadParameters(values);
        EXPECT_EQ(loaded.GetInfoType(), c.infoType);
        EXPECT_EQ(loaded.GetOperation(), c.operation);
        EXPECT_EQ(loaded.GetReadFrom(), c.readFrom);
        EXPECT_EQ(UTF8(loaded.GetCompareString()), c.compare);
    }

    // The selection: version 1 when the location is the current value and
    // the letter case is ignored, 2 when it is matched.
    GOValueDict select = GOValueDict{GADict(Doc(), kGADirect)};
    GOVSelectByDocInfo(2, 5, Text("x"), false, 0).SaveIdentity(select);
    EXPECT_EQ(govdoctest::StoredVersions(select), std::vector<int32_t>({1}));
    GOValueDict exact = GOValueDict{GADict(Doc(), kGADirect)};
    GOVSelectByDocInfo(2, 5, Text("x"), true, 0).SaveIdentity(exact);
    EXPECT_EQ(govdoctest::StoredVersions(exact), std::vector<int32_t>({2}));
    // Each starting value differs from the stored one. Location 3 in particular has to go back to
    // 0.
    GOVSelectByDocInfo back(1, 1, GString(), false, 3);
    back.LoadParameters(exact);
    EXPECT_EQ(back.GetInfoType(), 2);
    EXPECT_EQ(back.GetOperation(), 5);
    EXPECT_TRUE(back.GetExactMatch());
    EXPECT_EQ(back.GetReadFrom(), 0);
}

// A field outside the table, as an old setting can leave it, compares the
// empty text and is reported under an empty name.
TEST_F(GOVDocumentInfoChecksTest, AFieldOutsideTheTableNamesNothing) {
    GOValueDict values = GOValueDict{GADict(Doc(), kGADirect)};
    GOVDocumentSupport::StoreVersion(values, 2);
    // Neither the old index nor the field is in the table, so there is nothing to fall back on and
    // the field becomes 0.
    values.PutLong(1, 99);
    values.PutLong(4, 99);
    values.PutLong(6, 1);
    GOVCheckInfoString check(5, 1, false, GString(), 0);
    check.LoadParameters(values);
    EXPECT_EQ(check.GetInfoType(), 0);
    // No text is stored and operation 1 is equality, so the empty value of the unnamed field meets
    // an empty compare text and the check reports it.
    EXPECT_EQ(Info(check), Strings({"main"}));
    EXPECT_EQ(fInfoType, "");
    // The selection numbers its operations differently from the check: 3 is empty, 4 contains, 5
    // does not contain. Field 99 gives an empty value, which does not contain "x" but does pass as
    // empty.
    EXPECT_FALSE(GOVSelectByDocInfo(99, 4, Text("x"), false, 0).SelectDocument(fDocument));
    EXPECT_TRUE(GOVSelectByDocInfo(99, 3, Text("x"), false, 0).SelectDocument(fDocument));
}

// A million commas give a million and one empty words, split once; they
// match only an empty value.
TEST_F(GOVDocumentInfoChecksTest, AMillionCommas) {
    const GString commas(std::string(1000000, ','), GUTF8Encoding::Instance());
    GOVDocInfoMatch match(commas, false);
    // One word more than there are commas, as in the small cases of the splitting test.
    EXPECT_EQ(match.WordCount(), 1000001);
    PutInfo("Producer", "Maker");
    // "Maker" is not empty, so none of the empty words matches it: contains gives no hit, and does
    // not contain gives one in the next line.
    EXPECT_EQ(Info(GOVCheckInfoString(5, 3, false, commas, 0)), Strings());
    EXPECT_EQ(Info(GOVCheckInfoString(5, 4, false, commas, 0)), Strings({"main"}));
    // No title was put into this document, so the value is empty and an empty word matches it.
    EXPECT_TRUE(GOVSelectByDocInfo(1, 4, commas, false, 0).SelectDocument(fDocument));
}

TEST_F(GOVDocumentInfoChecksTest, SelectionByComparator) {
    PutInfo("Title", "Report 2020");
    struct Case {
        // Operations here are 1 equals, 2 does not equal, 3 is empty, 4 contains, 5 does not
        // contain.
        int32_t infoType, operation;
        const char* compare;
        bool exact;
        int32_t readFrom;
        bool selected;
    };
    // The title stands in the Info dictionary alone. Contains "2020" therefore fails when the XMP
    // is read (1) or both places have to hold it (3), and succeeds when either will do (4).
    // "Report" does not equal the whole title "Report 2020", so operation 2 selects. Operation 9
    // is outside the table and selects nothing.
    const Case cases[] = {
        {1, 3, "Report 2020", false, 0, false}, {2, 3, "anything", false, 0, true}, {1, 1, "report 2020", false, 0, true},
        {1, 1, "report 2020", true, 0, false},  {1, 2, "Report", false, 2, true},   {1, 4, "x, 2020", false, 0, true},
        {1, 5, "x, 2020", false, 0, false},     {1, 4, "2020", false, 1, false},     {1, 4, "2020", false, 4, true},
        {1, 4, "2020", false, 3, false},        {1, 9, "", false, 0, false},
    };
    for (const Case& c : cases) {
        GOVSelectByDocInfo select(c.infoType, c.operation, Text(c.compare), c.exact, c.readFrom);
        // Has to run before SelectObject, which looks at no object of its own and repeats the
        // answer found here.
        EXPECT_EQ(select.SelectDocument(fDocument), c.selected) << c.operation << " " << c.compare << " " << c.readFrom;
        // Every object after the document gets its answer.
        EXPECT_EQ(select.SelectObject(nullptr), c.selected);
    }
    GString description;
    // The test for emptiness ignores the compare text, so "x" does not appear in the sentence.
    GOVSelectByDocInfo(1, 3, Text("x"), false, 0).GetDescription(description);
    EXPECT_EQ(UTF8(description), "Select if the title document info field is empty");
    GOVSelectByDocInfo(6, 5, Text("Word"), false, 0).GetDescription(description);
    EXPECT_EQ(UTF8(description), "Select if the creator document info field does not contain \"Word\"");
    // Operation 0 has no sentence. The string still holds the previous one, so the empty result
    // shows that it is cleared.
    GOVSelectByDocInfo(6, 0, Text("Word"), false, 0).GetDescription(description);
    EXPECT_EQ(UTF8(description), "");
}

TEST_F(GOVDocumentInfoChecksTest, ReportLinesOfStoredRecords) {
    // Records are keyed by encoded field numbers, not by readable names.
    auto key = [](int32_t field) { return GName(XAReportRecordCursor::EncodeKey(field)); };
    struct Case {
        // Level 13 prints with the number 301001 and counts as a warning, level 14 prints with
        // 301002. The value first is the field of the check 1159; an operation of -1 means that
        // the record has none.
        int32_t identity, level, first, operation;
        const char* compare;  // null: no field 18
        const char* line;
    };
    // With compare text the line quotes it. With an empty or absent text, operations 3 and 2 read
    // as "is empty" and "is not empty", and without an operation the line says "is incorrect".
    // Identity 1160 has a fixed sentence that names no field.
    const Case cases[] = {
        {1159, 14, 5, 1, "Maker", "301002 Document producer equals: Maker"},
        {1159, 13, 1, 4, "x", "301001 Document title does not contain: x"},
        {1159, 14, 4, 3, "", "301002 Document keywords is empty"},
        {1159, 14, 4, 2, nullptr, "301002 Document keywords is not empty"},
        {1159, 14, 3, -1, nullptr, "301002 Document author is incorrect"},
        {1160, 14, 0, -1, nullptr, "301002 Document is produced by Adobe PDFWriter"},
    };
    for (const Case& c : cases) {
        govdoctest::LineCollector lines;
        // Output goes to the current interpreter, so the collector takes that place while the
        // report is written. The previous one is kept to be put back, because the collector is
        // local to this pass of the loop.
        GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&lines);
        std::unique_ptr<GOVisitorBase> check(GOVRegistry::Create(c.identity));
        ASSERT_TRUE(check);
        GADict record(Doc(), kGADirect);
        record.Put(key(7), GANumber(Doc(), c.level, kGADirect));
        record.Put(key(16), GANumber(Doc(), c.first, kGADirect));
        // Left out completely for -1, since a missing operation is a case of its own and not the
        // same as a stored number.
        if (c.operation >= 0) record.Put(key(17), GANumber(Doc(), c.operation, kGADirect));
        if (c.compare) record.Put(key(18), GAString(Doc(), Text(c.compare), kGADirect));
        XAReportRecordCursor cursor;
        cursor.SetRecord(record, Doc());
        const bool warning = check->WriteRecordReport(cursor);
        GODBInterpreter::ExchangeCurrent(previous);
        EXPECT_EQ(lines.lines, std::vector<std::string>({c.line}));
        // The return value tells warnings from the rest: true for level 13, false for level 14.
        EXPECT_EQ(warning, c.level == 13);
    }
}

TEST_F(GOVDocumentInfoChecksTest, TrappedValueFromEachLocation) {
    struct Case {
        const char* name;
        std::function<void(GOVDocumentInfoChecksTest&)> make;
        int32_t flag, readFrom;
        Strings hits;
    };
    using T = GOVDocumentInfoChecksTest;
    // The late metadata date makes the XMP the more recent location, so the current value is its
    // False even though the Info dictionary says True.
    auto infoTrueXmpFalse = [](T& t) {
        t.PutInfoName("Trapped", "True");
        t.PutPacket(std::string(kGOVDICRecent) + "<pdf:Trapped>False</pdf:Trapped>");
    };
    // The same two values swapped, for the rows that accept either location.
    auto infoFalseXmpTrue = [](T& t) {
        t.PutInfoName("Trapped", "False");
        t.PutPacket(std::string(kGOVDICRecent) + "<pdf:Trapped>True</pdf:Trapped>");
    };
    // Rows give the code wanted, 1 unknown, 2 True, 3 False, and the location. When both locations
    // are asked and disagree, the result is inconsistent for code 2 as well as for code 3,
    // whichever place holds it. A string "true" in the Info dictionary counts as unknown, not as
    // True.
    const std::vector<Case> cases = {
        {"nothing anywhere is unknown", [](T&) {}, 1, 0, {"main"}},
        {"Info True, XMP False, current value", infoTrueXmpFalse, 3, 0, {"main"}},
        {"the same, the Info value", infoTrueXmpFalse, 2, 2, {"main"}},
        {"the same, both locations", infoTrueXmpFalse, 3, 3, {"inconsistent"}},
        {"the same, both locations, the other code", infoTrueXmpFalse, 2, 3, {"inconsistent"}},
        {"lower-case string true is unknown", [](T& t) { t.PutInfo("Trapped", "true"); }, 1, 2, {"main"}},
        {"lower-case string true is not True", [](T& t) { t.PutInfo("Trapped", "true"); }, 2, 2, {}},
        {"either location, Info False and XMP True", infoFalseXmpTrue, 2, 4, {"main"}},
        {"either location, neither holds it", infoFalseXmpTrue, 1, 4, {}},
        {"both agree", [](T& t) {
             t.PutInfoName("Trapped", "True");
             t.PutPacket("<pdf:Trapped>True</pdf:Trapped>");
         }, 2, 3, {"main"}},
        {"a location outside the table", infoTrueXmpFalse, 3, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        c.make(*this);
        // Comes first because this call fills fTrappedWord.
        EXPECT_EQ(Trapped(c.flag, c.readFrom), c.hits);
        // The word follows the code asked for, not the value found, and is there without a hit as
        // well: code 2 gives "#4309440".
        EXPECT_EQ(fTrappedWord, "#" + std::to_string(4309438 + c.flag));
    }
}

TEST_F(GOVDocumentInfoChecksTest, TrappedSelectionAndStoredForms) {
    // The bare document has no trapped state in either place, which counts as unknown.
    EXPECT_TRUE(GOVSelectByTrappedFlag(1, 0).SelectDocument(fDocument));
    // The document keeps which location is the more recent once asked.
    Renew();
    // From here the Info dictionary says True and the more recent XMP says False, the state the
    // whole table below relies on.
    PutInfoName("Trapped", "True");
    PutPacket(std::string(kGOVDICRecent) + "<pdf:Trapped>False</pdf:Trapped>");
    struct Case {
        int32_t condition, readFrom;
        bool selected;
    };
    // Location 0 follows the later XMP, so code 3 is selected and 2 is not. With both locations
    // neither code is, as they disagree; with either location both are. Code 1 fails there because
    // each place holds a known value.
    const Case cases[] = {{3, 0, true}, {2, 0, false}, {2, 2, true}, {3, 1, true}, {2, 3, false},
                          {3, 3, false}, {2, 4, true},  {3, 4, true},  {1, 4, false}};
    for (const Case& c : cases) {
        GOVSelectByTrappedFlag select(c.condition, c.readFrom);
        EXPECT_EQ(select.SelectDocument(fDocument), c.selected) << c.condition << " " << c.readFrom;
        EXPECT_EQ(select.SelectObject(nullptr), c.selected);
    }
    // A location outside the table keeps the previous answer.
    GOVSelectByTrappedFlag odd(3, 9);
    // This instance has given no answer before, so the one it keeps is its initial false.
    EXPECT_FALSE(odd.SelectDocument(fDocument));

    GString description;
    GOVSelectByTrappedFlag(3, 0).GetDescription(description);
    EXPECT_EQ(UTF8(description), "Select if trapped flag is set to not trapped");
    // Code 4 is outside the table; the sentence left by the call before must be cleared.
    GOVSelectByTrappedFlag(4, 0).GetDescription(description);
    EXPECT_EQ(UTF8(description), "");

    GOValueDict check = GOValueDict{GADict(Doc(), kGADirect)};
    GOVCheckTrappedFlag(2, 0).SaveIdentity(check);
    // The check writes version 2 for location 0 and version 3 once a location is named. The
    // selection below does the same one number lower, with 1 and 2.
    EXPECT_EQ(govdoctest::StoredVersions(check), std::vector<int32_t>({2}));
    GOValueDict checkFrom = GOValueDict{GADict(Doc(), kGADirect)};
    GOVCheckTrappedFlag(2, 4).SaveIdentity(checkFrom);
    EXPECT_EQ(govdoctest::StoredVersions(checkFrom), std::vector<int32_t>({3}));
    // Starts with another code and another location than the stored 2 and 4, so both must come
    // from the load.
    GOVCheckTrappedFlag loaded(3, 1);
    loaded.LoadParameters(checkFrom);
    EXPECT_EQ(loaded.GetTrappedCode(), 2);
    EXPECT_EQ(loaded.GetReadFrom(), 4);
    // The object now holds location 4, and loading the form without a location has to set it back
    // to 0.
    loaded.LoadParameters(check);
    EXPECT_EQ(loaded.GetReadFrom(), 0);
    GOValueDict select = GOValueDict{GADict(Doc(), kGADirect)};
    GOVSelectByTrappedFlag(2, 0).SaveIdentity(select);
    EXPECT_EQ(govdoctest::StoredVersions(select), std::vector<int32_t>({1}));
    GOValueDict selectFrom = GOValueDict{GADict(Doc(), kGADirect)};
    GOVSelectByTrappedFlag(2, 3).SaveIdentity(selectFrom);
    EXPECT_EQ(govdoctest::StoredVersions(selectFrom), std::vector<int32_t>({2}));
    GOVSelectByTrappedFlag back(1, 0);
    back.LoadParameters(selectFrom);
    EXPECT_EQ(back.GetTrappedCode(), 2);
    EXPECT_EQ(back.GetReadFrom(), 3);

    // The report lines of stored records name the code.
    auto key = [](int32_t field) { return GName(XAReportRecordCursor::EncodeKey(field)); };
    for (int32_t code = 0; code <= 3; ++code) {
        // A new collector for each code, so lines from an earlier pass cannot satisfy the
        // expectation.
        govdoctest::LineCollector lines;
        GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&lines);
        GADict record(Doc(), kGADirect);
        record.Put(key(7), GANumber(Doc(), 14, kGADirect));
        record.Put(key(16), GANumber(Doc(), code, kGADirect));
        XAReportRecordCursor cursor;
        cursor.SetRecord(record, Doc());
        // The check is built for code 3, yet the line follows the code in the record: the wording
        // must come from what was stored, not from the object that prints it.
        GOVCheckTrappedFlag(3, 0).WriteRecordReport(cursor);
        GODBInterpreter::ExchangeCurrent(previous);
        // Indexed by the code. Entry 0 is null and is not read, because code 0 prints no line and
        // takes the other branch below.
        const char* expected[] = {nullptr, "301002 Document trapped flag is Unknown",
                                  "301002 Document trapped flag is \"True\"", "301002 Document trapped flag is \"False\""};
        if (code == 0)
            EXPECT_TRUE(lines.lines.empty());
        else
            EXPECT_EQ(lines.lines, std::vector<std::string>({expected[code]}));
    }
}

TEST_F(GOVDocumentInfoChecksTest, PrototypesUnderTheirIdentities) {
    // Identity, description and flag word of a registered prototype have to match together.
    govdoctest::ExpectPrototype(1159, "Check document info", 0xe3fe0000u);
    govdoctest::ExpectPrototype(1160, "Check if document is produced by PDFWriter", 0xe3fe0000u);
    govdoctest::ExpectPrototype(3100, "Select by document info", 0x100000u);
    govdoctest::ExpectPrototype(3125, "Check document trapped flag", 0xe3fe0000u);
    govdoctest::ExpectPrototype(3109, "Select by trapped flag", 0xe3fe0000u);
    // Find gives a pointer to the registered prototype, which stays with the registry; Create,
    // used above, gives an object the caller has to own.
    auto* check = dynamic_cast<const GOVCheckTrappedFlag*>(GOVRegistry::Find(3125));
    ASSERT_TRUE(check);
    // The settings a new visitor starts from: code 3 here, and for the information check field 5
    // with operation 1, the values the first rows of the field table call the default check.
    EXPECT_EQ(check->GetTrappedCode(), 3);
    auto* info = dynamic_cast<const GOVCheckInfoString*>(GOVRegistry::Find(1159));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetInfoType(), 5);
    EXPECT_EQ(info->GetOperation(), 1);
}
