// What earlier versions left behind still reads right: the report records of
// the output-intent, PDF/X version key and PDF version checks as they were
// stored (their values in fields 16 and 17, the object's area in field 9)
// give their report lines, and the output-intent settings of every stored
// version give the hits, with the texts of their report lines, that the
// settings ask for.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GABool.h"
#include "GCColorManipulation.h"
#include "GICCProfileReader.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOOutputIntent.h"
#include "GOPDFXSupport.h"
#include "GOVChangeDocumentInfo.h"
#include "GOVChangePDFVersion.h"
#include "GOVCheckBinding.h"
#include "GOVCheckDocDataFormat.h"
#include "GOVCheckMetadataConsistent.h"
#include "GOVCheckPDFVersion.h"
#include "GOVCheckPDFXOutputIntent.h"
#include "GOVCheckPDFXVersionKey.h"
#include "GOVDocumentSupport.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GOVisitorTestSupport.h"
#include "GPathName.h"
#include "ICCProfileInfo.h"
#include "XAReportRecordCursor.h"

using govdoctest::DocumentTest;
using govdoctest::Logged;
using govdoctest::Pending;
using govdoctest::RunVisitor;
using govdoctest::Text;

namespace {

// Collects report output as strings instead of showing it. Text passed to WriteLine gets a "line "
// prefix and text passed to WriteMessage does not, so WriteMessage(301002, "x", 0) is kept as
// "301002 x". An expected string without the prefix therefore also proves which of the two calls
// was made.
class GOVPXORInterpreter : public GODBInterpreter {
public:
    void WriteLine(int32_t severity, const GString& text, int32_t, int32_t) override {
        lines.push_back("line " + std::to_string(severity) + " " + govdoctest::UTF8(text));
    }
    void WriteMessage(int32_t severity, const GString& text, int32_t) override {
        lines.push_back(std::to_string(severity) + " " + govdoctest::UTF8(text));
    }
    std::vector<std::string> lines;
};

// Both profiles come from the machine's installed colour files, so a test has to look for them on
// disk before it relies on them.
const char kGOVPXORCMYK2[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";  // prtr v2
const char kGOVPXORCMYK4[] = "/usr/share/color/icc/ghostscript/ps_cmyk.icc";       // prtr v4

class GOVPDFXOldRecordsTest : public DocumentTest {
public:
    // A record as an earlier version stored it: level, the object's area in
    // field 9, and the values in fields 16 and 17 when given.
    GADict Record(int32_t level, const GAObject& first, const GAObject& second, const GAObject& third = GAObject()) {
        // Field numbers become dictionary keys through the cursor's own encoding, so the records
        // built here stay in step with the class that reads them.
        auto key = [](int32_t field) { return GName(XAReportRecordCursor::EncodeKey(field)); };
        GADict record(Doc(), kGADirect);
        record.Put(key(7), GANumber(Doc(), level, kGADirect));
        GAArray area(Doc(), kGADirect);
        // The area is an array of nine elements: the name "1", six zeros, then 612 and 792. The
        // report lines must come out right with this array sitting in front of the value fields.
        area.Append(GAName(Doc(), GBuffer("1"), kGADirect));
        for (double n : {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 612.0, 792.0}) area.Append(GANumber(Doc(), n, kGADirect));
        record.Put(key(9), area);
        // An invalid object leaves its field out altogether, which is not the same as storing an
        // empty string. The cases "profile unnamed" (field 16 holds "") and "profile without its
        // field" (no field 16) rely on that difference.
        if (first.IsValid()) record.Put(key(16), first);
        if (second.IsValid()) record.Put(key(17), second);
        if (third.IsValid()) record.Put(key(18), third);
        return record;
    }
    // These three helpers return the common object type, so that numbers, booleans and strings fit
    // the same function signature in the case tables. The objects are direct ones made in the
    // fixture's document.
    GAObject Number(int32_t n) { return GANumber(Doc(), n, kGADirect); }
    GAObject Bool(bool b) { return GABool(Doc(), b, kGADirect); }
    GAObject String(const char* text) { return GAString(Doc(), Text(text), kGADirect); }
    void AddIntent(GODocument& document, const char* identifier, const GAObject& profile = GAObject(),
                   const char* subtype = "GTS_PDFX") {
        GOOutputIntent* intent = document.AddOutputIntent();
        intent->SetSubtype(GString(subtype));
        intent->SetOutputConditionIdentifier(GString(identifier));
        // An identifier other than "Custom" is entered under the ICC registry name, so that
        // "FOGRA27" counts as a registered characterization. "Custom" gets no registry name and
        // has to be described by its profile.
        if (std::string(identifier) != "Custom") intent->SetRegistryName(Text(GCColorManipulation::GetICCRegistryName()));
        if (profile.IsValid()) intent->SetDestOutputProfile(profile);
    }
};

// Looks the row up by identifier together with the ICC registry name, the same pair AddIntent
// writes. A caller must check for a negative result before using it as a row.
int32_t GOVPXORRow(const char* identifier) {
    return GCColorManipulation::Instance().FindOutputCondition(GString(identifier),
                                                               Text(GCColorManipulation::GetICCRegistryName()));
}

}  // namespace

TEST_F(GOVPDFXOldRecordsTest, StoredRecordsGiveTheirReportLines) {
    // The visitor and the field values are kept as factories, so a case builds its own visitor and
    // creates its objects in the fixture's document at the moment it runs.
    struct Case {
        const char* name;
        std::function<GOVisitorBase*()> make;
        int32_t level;
        std::function<GAObject(GOVPDFXOldRecordsTest&)> first, second;
        const char* line;  // empty: no line
    };
    // The check is set up with code 1 and no reference texts, yet a record with 2 in field 17 must
    // report PDF/X-3:2002. The words of the line thus come from the record and not from the
    // settings of the visitor that prints it.
    auto oi = [] { return new GOVCheckPDFXOutputIntent(1, false, false, GString(), GString(), GString(), {}); };
    auto key = [] { return new GOVCheckPDFXVersionKey(1); };
    // The arguments 7 and 2 differ from the 3 and 5 stored by the "less than" case, so the
    // expected "Acrobat version is less than 4.0" can't come from the visitor's own settings.
    auto version = [] { return new GOVCheckPDFVersion(7, 2); };
    // Returns an invalid object, which Record takes as "leave this field out".
    auto nothing = [](GOVPDFXOldRecordsTest&) { return GAObject(); };
    // The outer lambda returns another one that runs later, so n must be captured by value; a
    // reference to the parameter would dangle once the outer call returns.
    auto number = [](int32_t n) { return [n](GOVPDFXOldRecordsTest& t) { return t.Number(n); }; };
    // Just the pointer is captured, so the argument must outlive the table. The string literals
    // used below do.
    auto text = [](const char* s) { return [s](GOVPDFXOldRecordsTest& t) { return t.String(s); }; };
    // For the output-intent records, field 17 picks the wording: 1 for PDF/X-1a, 2 for
    // PDF/X-3:2002, 3 for a profile, 4 for a characterization, and a missing field reads like 1.
    // Field 16 supplies the name where the wording has one. Level 13 goes with the number 301001
    // and level 14 with 301002.
    const std::vector<Case> cases = {
        {"PDF/X-3 intent", oi, 14, nothing, number(2), "301002 Output intent does not conform to PDF/X-3:2002 standard"},
        {"profile named", oi, 13, text("Coated FOGRA39"), number(3),
         "301001 Output intent does not use Coated FOGRA39 as ICC profile"},
        {"profile unnamed", oi, 14, text(""), number(3), "301002 Output intent uses an ICC profile"},
        {"profile without its field", oi, 14, nothing, number(3), "301002 Output intent uses an ICC profile"},
        {"characterization named", oi, 13, text("FOGRA39"), number(4),
         "301001 Output intent does not use FOGRA39 as characterization"},
        {"characterization unnamed", oi, 14, nothing, number(4), "301002 Output intent uses a characterization"},
        {"PDF/X-1a intent", oi, 14, nothing, number(1), "301002 Output intent does not conform to PDF/X-1a standard"},
        {"no kind", oi, 14, text("x"), nothing, "301002 Output intent does not conform to PDF/X-1a standard"},
        {"version key", key, 14, text("PDF/X-3:2002"), nothing, "301002 PDF/X version is not PDF/X-3:2002"},
        {"version key, warning", key, 13, nothing, nothing, "301001 PDF/X version is not "},
        {"PDF version, more than by default", version, 14, number(7), nothing, "301002 PDF version is more than 1.3"},
        {"Acrobat version, less than", version, 13, number(3), number(5), "301001 Acrobat version is less than 4.0"},
        {"PDF version outside the table", version, 14, number(13), number(2), ""},
        {"PDF version without its field", version, 14, nothing, number(2), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new interpreter for each case starts with no lines, so output of one case can't
        // satisfy the next.
        GOVPXORInterpreter interpreter;
        // The current interpreter is global state. The previous one is kept because this one lives
        // on the stack of a single loop pass and must be taken out again before the pass ends, or
        // the global would point to a dead object.
        GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
        std::unique_ptr<GOVisitorBase> check(c.make());
        XAReportRecordCursor cursor;
        cursor.SetRecord(Record(c.level, c.first(*this), c.second(*this)), Doc());
        bool warning = false;
        // The macro catches an exception and records a failure, so control still reaches the line
        // that puts the previous interpreter back. The result variable is declared outside because
        // the statement runs in a block of the macro.
        EXPECT_NO_THROW(warning = check->WriteRecordReport(cursor));
        GODBInterpreter::ExchangeCurrent(previous);
        // An empty expected text stands for a record that can't be worded, such as 13 in field 16
        // for the PDF version check. It must print nothing and return false, without throwing.
        if (*c.line == 0) {
            EXPECT_TRUE(interpreter.lines.empty());
            EXPECT_FALSE(warning);
            continue;
        }
        EXPECT_EQ(interpreter.lines, std::vector<std::string>({c.line}));
        // The return value tells whether the record is a warning: true for level 13, false for
        // level 14.
        EXPECT_EQ(warning, c.level == 13);
    }
}

// The binding and data-format checks and the document information and PDF
// version fixes read the values of a stored record from fields 16 to 18,
// past the object's area in field 9.
TEST_F(GOVPDFXOldRecordsTest, DocumentRecordsGiveTheirReportLinesFromTheirValueFields) {
    // Like the case type of the test above, with a third value for field 18 and the expected
    // return value written out per case.
    struct Case {
        const char* name;
        std::function<GOVisitorBase*()> make;
        int32_t level;
        std::function<GAObject(GOVPDFXOldRecordsTest&)> first, second, third;
        const char* line;
        bool result;
    };
    auto nothing = [](GOVPDFXOldRecordsTest&) { return GAObject(); };
    auto number = [](int32_t n) { return [n](GOVPDFXOldRecordsTest& t) { return t.Number(n); }; };
    auto text = [](const char* s) { return [s](GOVPDFXOldRecordsTest& t) { return t.String(s); }; };
    // The boolean goes to field 18, where it separates the two wordings of the document
    // information fix: false with "New title" gives "Changed document title to New title", true
    // with an empty text gives "Removed document author".
    auto flag = [](bool b) { return [b](GOVPDFXOldRecordsTest& t) { return t.Bool(b); }; };
    // Built with 1, while the "binding right" case stores 2. The printed side must follow the
    // stored number.
    auto binding = [] { return new GOVCheckBinding(1); };
    auto format = [] { return new GOVCheckDocDataFormat(1); };
    auto info = [] { return new GOVChangeDocumentInfo(); };
    auto version = [] { return new GOVChangePDFVersion(); };
    // Field 16 chooses the subject or the value: 1 and 2 are left and right for the binding, ASCII
    // and binary for the format, while 1 and 3 are title and author for the information fix. The
    // two fixes report under 301000 even at level 13, where the checks use 301001. For the version
    // fix, 1 and 6 give Acrobat 7.0 and PDF version 1.6.
    const std::vector<Case> cases = {
        {"binding right", binding, 13, number(2), nothing, nothing, "301001 Document binding is right", true},
        {"binding left", binding, 14, number(1), nothing, nothing, "301002 Document binding is left", false},
        {"format ASCII", format, 14, number(1), nothing, nothing, "301002 Document format is ASCII", false},
        {"format binary", format, 13, number(2), nothing, nothing, "301001 Document format is binary", true},
        {"title changed", info, 13, number(1), text("New title"), flag(false), "301000 Changed document title to New title",
         true},
        {"author removed", info, 13, number(3), text(""), flag(true), "301000 Removed document author", true},
        {"version 1.6", version, 13, number(1), number(6), nothing, "301000 Changed Acrobat version to 7.0 ( PDF version 1.6)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GOVPXORInterpreter interpreter;
        GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
        std::unique_ptr<GOVisitorBase> visitor(c.make());
        XAReportRecordCursor cursor;
        cursor.SetRecord(Record(c.level, c.first(*this), c.second(*this), c.third(*this)), Doc());
        bool result = false;
        EXPECT_NO_THROW(result = visitor->WriteRecordReport(cursor));
        GODBInterpreter::ExchangeCurrent(previous);
        // Comparing the whole vector also fails on a second message, or on text sent through
        // WriteLine, which would carry the "line " prefix.
        EXPECT_EQ(interpreter.lines, std::vector<std::string>({c.line}));
        EXPECT_EQ(result, c.result);
    }
}

// Each stored version of the output-intent settings, as that version wrote
// it: what it loads into, and the hit it gives with the texts its report
// line shows.
TEST_F(GOVPDFXOldRecordsTest, EveryStoredVersionOfTheOutputIntentSettingsGivesItsHits) {
    // Both files are needed together. Without them the cases marked needsProfiles are passed over,
    // and the cases for versions 1 to 5 still run.
    const bool haveProfiles = std::filesystem::exists(kGOVPXORCMYK2) && std::filesystem::exists(kGOVPXORCMYK4);
    const std::string icc = GCColorManipulation::GetICCRegistryName();
    // The row is looked up rather than written as a number, so the expectations follow the
    // characterization table if its order changes. The assertion stops the test here, since a
    // negative row would make the index comparisons meaningless.
    const int32_t fogra39 = GOVPXORRow("FOGRA39");
    ASSERT_GE(fogra39, 0);
    GOPDFXSupport::ICCProfileInfo reference;
    if (haveProfiles) {
        // The braces matter: with round brackets this would declare a function taking a GPathName
        // instead of creating a reader.
        GICCProfileReader reader{GPathName(kGOVPXORCMYK2)};
        reference.Fill(&reader);
    }
    // One stored version: the values to write, the document to run on, the settings expected after
    // loading, and the expected hit. An outcome of 0 means no hit, and the texts after it are then
    // not looked at.
    struct Case {
        const char* name;
        int32_t version;
        std::function<void(GOValueDict&)> store;
        std::function<void(GOVPDFXOldRecordsTest&, GODocument&)> make;
        bool needsProfiles;
        int32_t code, index;
        bool checkRegistration, checkProfile, storeProfile;
        int32_t outcome, message;
        const char* pdfxVersion;  // the standard the line names, "none" when it names none
        const char* referenceStandard;
    };
    // The texts shared by versions 3 to 5. The expected index must be found from the identifier
    // and registry name stored here, as these versions give no usable row number.
    auto texts = [&](GOValueDict& v) {
        v.PutString(8, GString("FOGRA39"));
        v.PutString(9, GString("FOGRA39"));
        v.PutString(10, GString());
        v.PutString(11, Text(icc));
        v.PutString(12, GString("CMYK"));
    };
    // A registered intent that differs from the FOGRA39 reference, so checking the registration
    // gives outcome 16. The empty document below gives outcome 1 instead, the missing intent,
    // whose line names the standard.
    auto fogra27 = [](GOVPDFXOldRecordsTest& t, GODocument& d) { t.AddIntent(d, "FOGRA27"); };
    auto empty = [](GOVPDFXOldRecordsTest&, GODocument&) {};
    // Key 7 changes its type along the versions. In versions 2 and 3 it is a boolean, where false
    // loads as code 1 and true as code 0; from version 4 on it is a number and is the code itself.
    // The storeProfile flag is expected true up to version 5 and false from version 6.
    const std::vector<Case> cases = {
        // The first version kept only the characterization row.
        {"1: the row only", 1, [&](GOValueDict& v) { v.PutLong(4, fogra39); }, empty, false, 0, fogra39, false, false,
         true, 1, 4310791, "PDF/X-1a:2001", "FOGRA39"},
        // Version 2 adds the two flags and "PDF/X-1a" as a boolean; its row
        // is the reference the line names.
        {"2: flags and the row", 2,
         [&](GOValueDict& v) {
             v.PutLong(4, fogra39);
             v.PutBool(5, true);
             v.PutBool(6, false);
             v.PutBool(7, false);
         },
         fogra27, false, 1, fogra39, true, false, true, 16, 4310806, "none", "FOGRA39"},
        // Version 3 names the characterization by its texts; key 4 is no
        // longer read.
        {"3: the texts", 3,
         [&](GOValueDict& v) {
             // A row that must have no effect: the expected index is the FOGRA39 row found from
             // the texts, although 3 is stored here.
             v.PutLong(4, 3);
             v.PutBool(5, true);
             v.PutBool(6, false);
             // True in this boolean form of key 7 must load as code 0, the counterpart of the
             // false in the version 2 case, which loads as code 1.
             v.PutBool(7, true);
             texts(v);
         },
         fogra27, false, 0, fogra39, true, false, true, 16, 4310806, "none", "FOGRA39"},
        {"4: the standard code", 4,
         [&](GOValueDict& v) {
             v.PutBool(5, true);
             v.PutBool(6, false);
             // Stored as a number from this version on, and loaded unchanged: 3 gives code 3, and
             // the line for the missing intent names PDF/X-3:2003.
             v.PutLong(7, 3);
             texts(v);
         },
         empty, false, 3, fogra39, true, false, true, 1, 4310791, "PDF/X-3:2003", "FOGRA39"},
        {"5: the same, the profile kept with the action", 5,
         [&](GOValueDict& v) {
             v.PutBool(5, true);
             v.PutBool(6, false);
             v.PutLong(7, 2);
             texts(v);
         },
         fogra27, false, 2, fogra39, true, false, true, 16, 4310806, "none", "FOGRA39"},
        // Versions 6 and 7 carry the reference profile's facts.
        {"6: the profile facts", 6,
         [&](GOValueDict& v) {
             v.PutBool(5, false);
             v.PutBool(6, true);
             v.PutLong(7, 4);
             // The empty identifier leaves no characterization to find, hence the expected index
             // of -1. The comparison rests on the profile facts saved next.
             v.PutString(8, GString());
             reference.Save(v, 13);
         },
         [](GOVPDFXOldRecordsTest& t, GODocument& d) {
             // The document embeds the version 4 profile while the stored facts describe the
             // version 2 one, so the profile check must give outcome 17.
             t.AddIntent(d, "Custom", govfixture::StreamOfFile(d.GetGADoc(), kGOVPXORCMYK4));
         },
         true, 4, -1, false, true, false, 17, 4310807, "none", ""},
        {"7: a PDF/A code", 7,
         [&](GOValueDict& v) {
             v.PutBool(5, false);
             v.PutBool(6, true);
             v.PutLong(7, 7);
             v.PutString(8, GString());
             reference.Save(v, 13);
         },
         [](GOVPDFXOldRecordsTest& t, GODocument& d) {
             // Here the embedded profile is the one the stored facts were taken from, and the
             // intent has the PDF/A subtype to go with code 7. Nothing differs, so no hit is
             // expected.
             t.AddIntent(d, "Custom", govfixture::StreamOfFile(d.GetGADoc(), kGOVPXORCMYK2), "GTS_PDFA1");
         },
         true, 7, -1, false, true, false, 0, 0, "none", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsProfiles && !haveProfiles) continue;
        govtest::GOVTStoredAction holder;
        GOVDocumentSupport::StoreVersion(holder.values, c.version);
        c.store(holder.values);
        // Creating the check through the registry gives it the defaults of the class, so a setting
        // that an early version didn't store can't be supplied by constructor arguments in this
        // test.
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVCheckPDFXOutputIntent::kIdentity));
        // The cast to a reference throws if the registry returns another type, so the test can't
        // go on with a null pointer. The unique_ptr keeps ownership, and this name is just a view
        // of the same object.
        auto& check = dynamic_cast<GOVCheckPDFXOutputIntent&>(*made);
        check.LoadParameters(holder.values);
        const GOVPDFXOutputIntentSettings& s = check.GetSettings();
        EXPECT_EQ(s.code, c.code);
        EXPECT_EQ(s.index, c.index);
        EXPECT_EQ(s.checkRegistration, c.checkRegistration);
        EXPECT_EQ(s.checkProfile, c.checkProfile);
        EXPECT_EQ(s.storeProfile, c.storeProfile);
        // Earlier versions store no profile facts, so there is nothing to compare for them. A case
        // that gets here has passed the profile test above, which means the reference was filled.
        if (c.version >= 6) {
            EXPECT_TRUE(s.profile == reference);
        }

        GODocument document(true);
        c.make(*this, document);
        check.LinkNew();
        RunVisitor(check, document);
        EXPECT_EQ(check.GetOutcome(), c.outcome);
        EXPECT_EQ(check.GetLastMessage(), c.message);
        // Without a hit there is no configuration whose texts could be read.
        if (c.outcome == 0) continue;
        EXPECT_EQ(Pending(check.GetLastConfiguration(), "PDFXVersion"),
                  c.outcome == 1 ? std::string(c.pdfxVersion) : std::string("none"));
        // Outcome 16 is the characterization mismatch, and its line has to name the expected one,
        // not the one found: FOGRA39, although the document holds FOGRA27.
        if (c.outcome == 16) {
            EXPECT_EQ(Pending(check.GetLastConfiguration(), "ReferenceStandard"), c.referenceStandard);
        }
        // Outcome 17 is the profile mismatch. The expected name is the description read from the
        // reference file, so the test doesn't depend on the wording inside an installed profile.
        if (c.outcome == 17) {
            EXPECT_EQ(Pending(check.GetLastConfiguration(), "ReferenceICCProfile"),
                      govdoctest::UTF8(reference.description));
        }
    }
}

// The consistency check's first stored version had no author setting:
// several authors were allowed.
TEST_F(GOVPDFXOldRecordsTest, TheFirstStoredConsistencyCheckAllowsSeveralAuthors) {
    // The information entry and the first creator agree on "Ann". The second creator, "Bob", is
    // thus the one difference, and whether it counts depends on the author setting alone.
    PutInfo("Author", "Ann");
    PutPacket(
        "<dc:creator xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><rdf:Seq><rdf:li>Ann</rdf:li><rdf:li>Bob</rdf:li>"
        "</rdf:Seq></dc:creator>");
    for (int32_t version : {1, 2}) {
        SCOPED_TRACE(version);
        govtest::GOVTStoredAction holder;
        GOVDocumentSupport::StoreVersion(holder.values, version);
        holder.values.PutBool(1, false);
        holder.values.PutLong(2, 0);
        // Key 3 is the author setting, which version 1 didn't have. Stored as false in version 2,
        // it makes several authors a problem.
        if (version == 2) holder.values.PutBool(3, false);
        // The constructor arguments differ from the stored values (true against false, 2 against
        // 0, and for version 2 true against false), so a value that loading failed to take over
        // would show in the result.
        GOVCheckMetadataConsistent check(true, 2, version == 2);
        check.LoadParameters(holder.values);
        check.LinkNew();
        RunVisitor(check, *fDocument);
        EXPECT_EQ(check.HasFailed(), version == 2);
        std::vector<std::string> hits;
        // The log also holds an "Instances=0" entry. Dropping it leaves the author texts, and
        // makes the list empty when the check found nothing.
        for (const std::string& value : Logged(check, check.GetProblemConfiguration(4)))
            if (value != "Instances=0") hits.push_back(value);
        EXPECT_EQ(hits, version == 2 ? std::vector<std::string>({"Author=Ann", "Creators=Ann,Bob"})
                                     : std::vector<std::string>());
    }
}
