// The PDF/X version key check with its selection, and the PDF version
// check and selection: the problems each document's keys give, the
// reference versions and relations, and the stored versions.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOVCheckPDFVersion.h"
#include "GOVCheckPDFXVersionKey.h"
#include "GOVDocumentTestSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByPDFVersion.h"
#include "GOVSelectPDFXVersionKey.h"
#include "GOValueDict.h"
#include "GOVisitorTestSupport.h"
#include "GValue.h"
#include "GrValueComparator.h"

using govdoctest::DocumentTest;
using govdoctest::Logged;
using govdoctest::Pending;
using govdoctest::RunVisitor;

namespace {

// A printf format: the single %s takes the version text, so any percent sign added to this string
// would have to be doubled.
const char kGOVPVCPDFX[] =
    "<pdfxid:GTS_PDFXVersion xmlns:pdfxid=\"http://www.npes.org/pdfx/ns/id/\">%s</pdfxid:GTS_PDFXVersion>";

std::string GOVPVCPDFXPacket(const char* version) {
    // snprintf cuts the text at 255 characters. The element takes up roughly half of that, which
    // leaves ample room for the short version names used here.
    char body[256];
    std::snprintf(body, sizeof(body), kGOVPVCPDFX, version);
    return body;
}

class GOVPDFVersionChecksTest : public DocumentTest {
public:
    using DocumentTest::PutInfo;
    using DocumentTest::PutPacket;
    // Writes the value as big-endian UTF-16: the byte order mark FE FF, then a zero byte before
    // each character. "PDF/X-4" has 7 characters and becomes 16 bytes. This holds for ASCII input
    // only.
    void PutUTF16Info(const char* key, const std::string& ascii) {
        std::string bytes("\xFE\xFF", 2);
        for (char c : ascii) {
            bytes += '\0';
            bytes += c;
        }
        GADict info;
        Doc().GetOrCreateInfo(info);
        // The length is passed explicitly because the bytes contain zeros, at which a C string
        // would end.
        info.Put(GName(key), GAString(Doc(), GBuffer(bytes.data(), static_cast<int32_t>(bytes.size())), kGADirect));
    }
    // The messages the check recorded, in slot order, with their values.
    std::vector<std::string> Reported(GOVCheckPDFXVersionKey& check) {
        // Each entry is the slot number, a colon and the logged pair, as in
        // "1:PDFXVersion=PDF/X-3". A slot that recorded nothing adds no entry, so an empty result
        // means no message at all.
        std::vector<std::string> out;
        for (int32_t slot = 0; slot < 5; ++slot)
            for (const std::string& value : Logged(check, check.GetConfiguration(slot)))
                out.push_back(std::to_string(slot) + ":" + value);
        return out;
    }
};

}  // namespace

// The bits tell the kind of problem and the slots the message. Bit 1 covers the version key and
// uses slot 0 when it is missing and slot 1 when it is wrong; bits 2, 4 and 8 go with slots 2, 3
// and 4.
TEST_F(GOVPDFVersionChecksTest, VersionKeyProblemsOfEachStandard) {
    struct Case {
        const char* name;
        int32_t code;
        std::function<void(GOVPDFVersionChecksTest&)> make;
        int32_t bits;
        std::vector<std::string> reported;
    };
    const std::vector<Case> cases = {
        {"X-1a:2001 takes its conformance text as version", 0,
         [](GOVPDFVersionChecksTest& t) {
             t.PutInfo("GTS_PDFXVersion", "PDF/X-1a:2001");
             t.PutInfo("GTS_PDFXConformance", "PDF/X-1a:2001");
         },
         1, {"1:Instances=0", "1:PDFXVersion=PDF/X-1a:2001"}},
        {"X-1a:2001 with both keys right", 0,
         [](GOVPDFVersionChecksTest& t) {
             // The version key for this standard has no "a", unlike the conformance key. That is
             // why the case above, with "PDF/X-1a:2001" in both, is reported as a wrong version.
             t.PutInfo("GTS_PDFXVersion", "PDF/X-1:2001");
             t.PutInfo("GTS_PDFXConformance", "PDF/X-1a:2001");
         },
         0, {}},
        {"no key at all", 2, [](GOVPDFVersionChecksTest&) {}, 1, {"0:Instances=0"}},
        {"X-4 with a UTF-16 Info key", 4,
         [](GOVPDFVersionChecksTest& t) {
             // The XMP version is right, so the only problem left is the Info key's UTF-16 form,
             // reported as bit 8 in slot 4.
             t.PutPacket(GOVPVCPDFXPacket("PDF/X-4"));
             t.PutUTF16Info("GTS_PDFXVersion", "PDF/X-4");
         },
         8, {"4:Instances=0"}},
        {"X-4 wrong XMP and a UTF-16 Info key", 4,
         [](GOVPDFVersionChecksTest& t) {
             // The wrong XMP version is reported alone: the result is 1 and not 9, although the
             // Info key has the same UTF-16 form as in the case above.
             t.PutPacket(GOVPVCPDFXPacket("PDF/X-3"));
             t.PutUTF16Info("GTS_PDFXVersion", "PDF/X-4");
         },
         1, {"1:Instances=0", "1:PDFXVersion=PDF/X-3"}},
        {"X-4p with a conformance key", 5,
         [](GOVPDFVersionChecksTest& t) {
             // The version is right here; the mere presence of a conformance key is the problem,
             // even though its text names the same standard.
             t.PutPacket(GOVPVCPDFXPacket("PDF/X-4p"));
             t.PutInfo("GTS_PDFXConformance", "PDF/X-4p");
         },
         4, {"3:Instances=0"}},
        {"A-1 conformance U", 6,
         [](GOVPDFVersionChecksTest& t) {
             // The part number matches PDF/A-1, but this standard takes only conformance A or B,
             // so U raises the conformance bit and no version bit.
             t.PutPacket("<pdfaid:part>1</pdfaid:part><pdfaid:conformance>U</pdfaid:conformance>");
         },
         2, {"2:Instances=0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys are written into the document itself, so every case needs a new one; otherwise
        // the Info keys of one case would still be there in the next. The replacement must come
        // before make, which writes to fDocument.
        delete fDocument;
        fDocument = new GODocument(true);
        c.make(*this);
        GOVCheckPDFXVersionKey check(c.code);
        check.LinkNew();
        RunVisitor(check, *fDocument);
        GOVSelectPDFXVersionKey select(c.code);
        // The selection and the check must agree: any problem bit selects the document and fails
        // the check, and 0 does neither.
        EXPECT_EQ(select.SelectDocument(fDocument), c.bits != 0);
        EXPECT_EQ(check.GetLastBits(), c.bits);
        EXPECT_EQ(Reported(check), c.reported);
        EXPECT_EQ(check.HasFailed(), c.bits != 0);
    }
}

TEST_F(GOVPDFVersionChecksTest, VersionKeyMessagesNameTheTargets) {
    GOVCheckPDFXVersionKey pdfa(6);
    // Logging is switched on before the configuration is prepared, and the target texts are then
    // read as pending values without visiting a document.
    pdfa.EnableLogging(true);
    pdfa.PrepareConfiguration();
    EXPECT_EQ(Pending(pdfa.GetConfiguration(2), "PDFXTargetVersion"), "PDF/A-1");
    EXPECT_EQ(Pending(pdfa.GetConfiguration(2), "PDFXTargetConformance"), "A or B");
    GOVCheckPDFXVersionKey x1a(2);
    x1a.EnableLogging(true);
    x1a.PrepareConfiguration();
    EXPECT_EQ(Pending(x1a.GetConfiguration(0), "PDFXTargetVersion"), "PDF/X-1a:2003");
    GOVCheckPDFXVersionKey x2(7);
    x2.EnableLogging(true);
    x2.PrepareConfiguration();
    // Code 7 allows no conformance key, so the message says "none" where PDF/A-1 lists the
    // accepted letters.
    EXPECT_EQ(Pending(x2.GetConfiguration(2), "PDFXTargetConformance"), "none");
}

TEST_F(GOVPDFVersionChecksTest, VersionKeyCheckKeepsItsCodeInItsSelection) {
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVCheckPDFXVersionKey::kIdentity));
    auto* check = dynamic_cast<GOVCheckPDFXVersionKey*>(made.get());
    ASSERT_TRUE(check);
    EXPECT_EQ(check->GetVersionCode(), 0);
    GString name;
    check->GetName(name);
    EXPECT_EQ(name, GString("Check PDF/X version key"));
    for (int32_t code : {0, 3, 4, 7}) {
        SCOPED_TRACE(code);
        GOVCheckPDFXVersionKey source(code);
        govtest::GOVTStoredAction holder;
        source.SaveIdentity(holder.values);
        // The stored version depends on the code: 0 to 3 are saved as version 1, and 4 and above
        // as version 2. The loop takes both sides of that border, 3 and 4, and the two ends.
        EXPECT_EQ(govdoctest::StoredVersions(holder.values), std::vector<int32_t>({code <= 3 ? 1 : 2}));
        // The target starts at code 1, which the loop doesn't use, so a matching code can only
        // come from the stored values.
        GOVCheckPDFXVersionKey loaded(1);
        loaded.LoadIdentity(holder.values);
        EXPECT_EQ(loaded.GetVersionCode(), code);
        std::unique_ptr<GOVisitorBase> clone(loaded.Clone());
        EXPECT_EQ(static_cast<GOVCheckPDFXVersionKey&>(*clone).GetVersionCode(), code);
    }
    // The named value lives with the selection.
    GOVCheckPDFXVersionKey check5(5);
    GOVisitorBase* selection = check5.GetSelection();
    ASSERT_TRUE(selection);
    // The value is set on the selection and not on the check. After ApplyParameters the check
    // reports 3 in place of its constructor's 5, so it holds no stale copy of its own.
    selection->SetParameter(GBuffer("Version"), GValue(int32_t(3)));
    check5.ApplyParameters();
    EXPECT_EQ(check5.GetVersionCode(), 3);
}

TEST_F(GOVPDFVersionChecksTest, ReferenceVersionsAndRelations) {
    struct Row {
        int32_t version;
        int32_t minor;
        const char* type;
        const char* number;
    };
    // The code picks both the product and the number: 3 is Acrobat 4.0, which stands for PDF 1.3,
    // the same minor version as code 7. Codes 0 and 15 lie outside the table and fall back to
    // minor version 3 and the type Acrobat with an empty number.
    for (const Row& r : {Row{1, 1, "Acrobat", "2.1"}, Row{3, 3, "Acrobat", "4.0"}, Row{4, 4, "Acrobat", "5.0"},
                         Row{7, 3, "PDF", "1.3"}, Row{9, 5, "PDF", "1.5"}, Row{10, 5, "Acrobat", "6.0"},
                         Row{13, 7, "PDF", "1.7"}, Row{14, 7, "Acrobat", "8.0"}, Row{0, 3, "Acrobat", ""},
                         Row{15, 3, "Acrobat", ""}}) {
        SCOPED_TRACE(r.version);
        EXPECT_EQ(GOVSelectByPDFVersion::MinorOfVersion(r.version), r.minor);
        EXPECT_EQ(GOVSelectByPDFVersion::VersionTypeText(r.version), GString(r.type));
        EXPECT_EQ(GOVSelectByPDFVersion::VersionNumberText(r.version), GString(r.number));
    }
    // Converting twice must give back the operator, because the check and its selection hold
    // opposite relations: 5 in the check is 1 in the selection, and 4 is 3. An unknown operator
    // passes through unchanged.
    for (int32_t op : {1, 2, 3, 4, 5, 6})
        EXPECT_EQ(GOVSelectByPDFVersion::ConvertOperator(GOVSelectByPDFVersion::ConvertOperator(op)), op);
    EXPECT_EQ(GOVSelectByPDFVersion::ConvertOperator(9), 9);
    // PDF 2.0 is above every version of the table.
    for (int32_t minor = 1; minor <= 7; ++minor) EXPECT_TRUE(GOVSelectByPDFVersion::Compare(2, 0, 6, minor));
    // Operator 7 doesn't exist and gives false, even for equal versions.
    EXPECT_FALSE(GOVSelectByPDFVersion::Compare(1, 3, 7, 3));
    EXPECT_TRUE(GOVSelectByPDFVersion::Compare(1, 3, 3, 3));
    EXPECT_TRUE(GOVSelectByPDFVersion::Compare(1, 2, 1, 3));
}

TEST_F(GOVPDFVersionChecksTest, PDFVersionCheckReportsAboveOnePointThree) {
    for (int32_t minor : {4, 3}) {
        SCOPED_TRACE(minor);
        // Both rounds use the same document and change only its version, while the check and
        // selection are created anew each time.
        fDocument->SetVersion(1, minor);
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVCheckPDFVersion::kIdentity));
        auto* check = dynamic_cast<GOVCheckPDFVersion*>(made.get());
        ASSERT_TRUE(check);
        // The registered check starts with code 7 and operator 2, which accepts 1.3 itself and
        // reports 1.4.
        EXPECT_EQ(check->GetVersionCode(), 7);
        EXPECT_EQ(check->GetComparison(), 2);
        check->LinkNew();
        RunVisitor(*check, *fDocument);
        if (minor == 4) {
            EXPECT_EQ(Logged(*check), std::vector<std::string>({"Instances=0", "Comparator=?", "ReferenceVersion=1.3",
                                                                "VersionType=PDF"}));
            EXPECT_TRUE(check->HasFailed());
        } else {
            EXPECT_FALSE(check->HasFailed());
        }
        std::unique_ptr<GOVisitorBase> select(GOVRegistry::Create(GOVSelectByPDFVersion::kIdentity));
        ASSERT_TRUE(dynamic_cast<GOVSelectByPDFVersion*>(select.get()));
        // The registered selection accepts 1.3 and refuses 1.4, the reverse of what the check
        // reports, so its default differs from the selection inside the check.
        EXPECT_EQ(static_cast<GOVSelectByPDFVersion&>(*select).SelectDocument(fDocument), minor == 3);
    }
}

TEST_F(GOVPDFVersionChecksTest, PDFVersionNamesStoredVersionsAndEdits) {
    struct Case {
        int32_t version;
        int32_t checkStored;
        int32_t selectStored;
        const char* description;
    };
    // The stored version rises with the reference version, and the check's number is one above the
    // selection's for the same code: code 9 gives 3 and 2.
    for (const Case& c : {Case{3, 2, 1, "Check compatibility with Acrobat 4.0"},
                          Case{9, 3, 2, "Check compatibility with PDF version 1.5"},
                          Case{12, 4, 3, "Check compatibility with Acrobat 7.0"},
                          Case{13, 5, 4, "Check compatibility with PDF version 1.7"}}) {
        SCOPED_TRACE(c.version);
        GOVCheckPDFVersion check(c.version, 5);
        GString text;
        check.GetDescription(text);
        EXPECT_EQ(text, GString(c.description));
        govtest::GOVTStoredAction checkHolder, selectHolder;
        check.SaveIdentity(checkHolder.values);
        EXPECT_EQ(govdoctest::StoredVersions(checkHolder.values), std::vector<int32_t>({c.checkStored}));
        GOVSelectByPDFVersion select(c.version, 1);
        select.SaveIdentity(selectHolder.values);
        EXPECT_EQ(govdoctest::StoredVersions(selectHolder.values), std::vector<int32_t>({c.selectStored}));
        // Code 7 and operator 2 differ from every stored pair, so the values read back below must
        // come from the holder.
        GOVCheckPDFVersion loaded(7, 2);
        loaded.LoadIdentity(checkHolder.values);
        EXPECT_EQ(loaded.GetVersionCode(), c.version);
        EXPECT_EQ(loaded.GetComparison(), 5);
        auto* selection = dynamic_cast<GOVSelectByPDFVersion*>(loaded.GetSelection());
        ASSERT_TRUE(selection);
        EXPECT_EQ(selection->GetVersionCode(), c.version);
        // The check keeps operator 5 as stored, while its selection gets the opposite, 1, and so
        // picks the documents that break the required relation.
        EXPECT_EQ(selection->GetComparison(), 1);
    }
    GString text;
    // Unlike the check's description, this one gives only the kind of version: 9 is a PDF code and
    // 10 an Acrobat code.
    GOVSelectByPDFVersion(9, 1).GetDescription(text);
    EXPECT_EQ(text, GString("Select by PDF version"));
    GOVSelectByPDFVersion(10, 1).GetDescription(text);
    EXPECT_EQ(text, GString("Select by Acrobat version"));
    // An edit of the named values reaches the selection.
    GOVCheckPDFVersion check(7, 2);
    check.SetParameter(GBuffer("Operator"), GValue(int32_t(4)));
    // ApplyParameters carries the edit over to the selection, where operator 4 arrives converted
    // to 3.
    check.ApplyParameters();
    EXPECT_EQ(static_cast<GOVSelectByPDFVersion*>(check.GetSelection())->GetComparison(), 3);
    // Version 1.3 equals the reference of code 7, so the selection's operator 3 holds and the
    // check fails. With the original operator 2 the same document passes, which makes the failure
    // proof that the edit took effect.
    fDocument->SetVersion(1, 3);
    check.LinkNew();
    RunVisitor(check, *fDocument);
    EXPECT_TRUE(check.HasFailed());
}
