// Signature fields and the signing save end to end: a key made by openssl
// at test time, a file signed by our save and checked by pdfsig, by
// openssl cms over its byte ranges and by our own verification; one changed
// byte breaks all three; an incremental update shows in the coverage; and
// the placeholders are only ever filled with what fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocDigSignatureMessage.h"
#include "GADocSaveParams.h"
#include "GAName.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GException.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GODigitalSignatureSupportImp.h"
#include "GODocument.h"
#include "GODocumentImp.h"
#include "GOInitialize.h"
#include "GOInteractiveFormField.h"
#include "GOInteractiveFormManager.h"
#include "GONativeDigitalSignatureSupportImp.h"
#include "GOObjectFactory.h"
#include "GOObjectImpFactory.h"
#include "GOPage.h"
#include "GOSaveTarget.h"
#include "GOSignatureField.h"
#include "GPair.h"
#include "GPathName.h"
#include "GReceiver.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "LoadPKCS12File.h"
#include "OvTestSupport.h"

namespace {

// Records the ids of the signature messages in the order they arrive. It listens from its
// construction on, so it has to exist before the action under test begins.
class GODSTSignals : public GReceiver<GADocDigSignatureMessage> {
public:
    GODSTSignals() {
        for (int32_t id = 744; id <= 750; ++id) Connect(id);
    }
    // Disconnects while `ids` still exists, so no message can reach a receiver that is already
    // partly destroyed.
    ~GODSTSignals() override { DisconnectAll(); }
    void Receive(int32_t id, const GADocDigSignatureMessage&) override { ids.push_back(id); }
    std::vector<int32_t> ids;
};

// The document's change signals around a save.
class GODSTChanges : public GReceiver<GODocument*> {
public:
    GODSTChanges() {
        Connect(GODocument::kWillChange);
        Connect(GODocument::kDidChange);
    }
    ~GODSTChanges() override { DisconnectAll(); }
    void Receive(int32_t id, GODocument* const&) override { ids.push_back(id); }
    std::vector<int32_t> ids;
};

// Collects the texts a save reports. The vector belongs to the caller and must outlive the save
// that uses this reporter.
class GODSTReporter : public GOSaveReporter {
public:
    explicit GODSTReporter(std::vector<std::string>* texts) : fTexts(texts) {}
    void Report(const GString& text) override { fTexts->push_back(text.ToStdString(GUTF8Encoding::Instance())); }

private:
    std::vector<std::string>* fTexts;
};

// Binary mode keeps each byte as given, since signed offsets would no longer match after a newline
// conversion. An existing file is replaced, and the stream is closed on return, ready for the
// tools.
void GODSTWrite(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Offset and length of the first range, then offset and length of the second. The numbers count
// only when `ok` is true, which needs all four to have been read.
struct GODSTRanges {
    long long r[4] = {0, 0, 0, 0};
    bool ok = false;
};

GODSTRanges GODSTReadRanges(const std::string& file) {
    GODSTRanges out;
    // The last "/ByteRange" in the file is taken. This is a plain text search, so it works only
    // while the signature dictionary is written uncompressed.
    const size_t at = file.rfind("/ByteRange");
    if (at == std::string::npos) return out;
    const size_t open = file.find('[', at);
    if (open == std::string::npos) return out;
    // Blanks before the closing bracket don't matter, because reading stops after the fourth
    // number: "[0 840 3242 1187    ]" gives 0, 840, 3242 and 1187.
    out.ok = std::sscanf(file.c_str() + open + 1, "%lld %lld %lld %lld", &out.r[0], &out.r[1], &out.r[2], &out.r[3]) == 4;
    return out;
}

// Holds no document of its own. The tests pass files between the helpers, so signing and checking
// start from what is on disk.
class GODigitalSignatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override {
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    bool Tools() const {
        return ovtest::HaveTool("openssl") && ovtest::HaveTool("pdfsig") && ovtest::HaveTool("qpdf");
    }
    // A key and self-signed 2048-bit RSA certificate in a PKCS#12 file.
    std::string MakeIdentity(const ovtest::ScratchDir& scratch) {
        // The key file is written without a passphrase, so openssl never stops to ask for one.
        // Only the PKCS#12 file has a password, "secret", which the signing tests must give.
        const std::string key = scratch.File("key.pem");
        const std::string cert = scratch.File("cert.pem");
        const std::string p12 = scratch.File("id.p12");
        EXPECT_EQ(ovtest::RunTool({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out",
                                   cert, "-subj", "/CN=Ostrix Test Signer", "-days", "2"}),
                  0);
        EXPECT_EQ(ovtest::RunTool({"openssl", "pkcs12", "-export", "-inkey", key, "-in", cert, "-out", p12,
                                   "-passout", "pass:secret"}),
                  0);
        return p12;
    }
    // A one-page file with a signature field whose widget is on the page.
    void MakeFieldFile(const std::string& path) {
        {
            GODocument document(true);
            document.EnsureCatalog();
            document.GetImp()->InsertNewPage(0, GRectBase<double>(0, 0, 300, 300));
            document.GetGADoc().Save(GADocSaveParams(0, GPathName(path.c_str()), 0, 0));
        }
        GODocument document{GPathName(path.c_str())};
        const int32_t rect[4] = {10, 10, 110, 60};
        GOObjectFactory::GetObjectImpFactory()->GetDigitalSignatureSupport()->AddSignatureField(
            document.GetGADoc(), GString("Signature1"), 0, rect, GADict());
        document.GetGADoc().Save(GADocSaveParams(0, GPathName(path.c_str()), 0, 0));
    }
    // Gives null unless the document has exactly one signature field, so callers test the result.
    // The cast relies on the "Sig" filter. The pointer is not owned and is for use only while the
    // document is open.
    GOSignatureField* FindField(GODocument& document) {
        GOInteractiveFormManager* manager =
            GOObjectFactory::GetInstance()->GetInteractiveFormManager(document.GetGADoc());
        std::unique_ptr<GTable<GOInteractiveFormManager::FieldRef>> fields(manager->GetFields(GBuffer("Sig"), 2));
        return fields->Count() == 1 ? static_cast<GOSignatureField*>((*fields)[0].Get()) : nullptr;
    }
    // Signs `source` into `target` with our signing save.
    std::vector<int32_t> Sign(const std::string& source, const std::string& target, const std::string& p12,
                              const char* field, const char* password, std::vector<std::string>& reports) {
        // Made before the document is opened, so messages sent at any point of the signing are
        // recorded.
        GODSTSignals signals;
        GODocument document{GPathName(source.c_str())};
        GOSaveTarget saveTarget;
        saveTarget.SetKeyFile(GPathName(p12.c_str()), GBuffer(password));
        saveTarget.SetFieldName(GString(field));
        saveTarget.SetReporter(GSmartPtr<GOSaveReporter>(new GODSTReporter(&reports)));
        document.SetSaveTarget(saveTarget);
        // Made after the document is open and its target set, so that the first and last ids
        // recorded belong to the save.
        GODSTChanges changes;
        // Called on the GODocument, which holds the save target; the unsigned files are written
        // through its GADoc instead. The save uses the target up, as the next line checks, so a
        // second signing would need a new one.
        document.Save(GADocSaveParams(0, GPathName(target.c_str()), 0, 0));
        EXPECT_FALSE(document.HasSaveTarget());
        // 307 before, 308 after, with the write's own pair inside.
        EXPECT_FALSE(changes.ids.empty());
        // A failed expectation doesn't end the function, and front() of an empty vector is
        // undefined, hence the second test.
        if (!changes.ids.empty()) {
            EXPECT_EQ(changes.ids.front(), GODocument::kWillChange);
            EXPECT_EQ(changes.ids.back(), GODocument::kDidChange);
        }
        return signals.ids;
    }
    // The verdicts of pdfsig, openssl cms over the ranges and our own.
    void Verdicts(const std::string& path, bool& pdfsig, bool& cms, bool& ours, int32_t& coverage,
                  size_t* derLength = nullptr) {
        std::string report;
        ovtest::RunToolCapture({"pdfsig", path}, report);
        // The text decides, not the exit status, which is ignored.
        pdfsig = report.find("Signature is Valid") != std::string::npos;
        const std::string file = ovtest::ReadFileBytes(path);
        const GODSTRanges ranges = GODSTReadRanges(file);
        cms = false;
        // The gap must hold more than its two delimiters and the second range must start inside
        // the file; otherwise the openssl verdict stays false and nothing is cut out.
        if (ranges.ok && ranges.r[1] + 2 < ranges.r[2] && ranges.r[2] <= static_cast<long long>(file.size())) {
            // Drops the "<" and ">" around the digits. With ranges 0 840 3242 1187 the gap is 2402
            // bytes, so 2400 digits are taken from offset 841, which make 1200 bytes.
            const std::string hex = file.substr(ranges.r[1] + 1, ranges.r[2] - ranges.r[1] - 2);
            std::string der;
            for (size_t i = 0; i + 1 < hex.size(); i += 2) der.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
            // The DER value's own length, without the placeholder's zeros.
            if (der.size() > 4 && static_cast<unsigned char>(der[1]) == 0x82) {
                der.resize(4 + ((static_cast<unsigned char>(der[2]) << 8) | static_cast<unsigned char>(der[3])));
                if (derLength) *derLength = der.size();
            }
            ovtest::ScratchDir scratch;
            GODSTWrite(scratch.File("sig.der"), der);
            // The signed data is the two ranges joined, without the "Contents" string between
            // them.
            GODSTWrite(scratch.File("data.bin"),
                       file.substr(0, ranges.r[1]) + file.substr(ranges.r[2], ranges.r[3]));
            // The certificate is self-signed, so "-noverify" leaves out the check of its chain;
            // the signature itself is still checked. "-binary" prevents a conversion of line ends,
            // which would change the digest.
            cms = ovtest::RunTool({"openssl", "cms", "-verify", "-binary", "-inform", "DER", "-in",
                                   scratch.File("sig.der"), "-content", scratch.File("data.bin"), "-noverify", "-out",
                                   scratch.File("out.bin")}) == 0;
        }
        GODocument document{GPathName(path.c_str())};
        GOSignatureField* field = FindField(document);
        ours = field && field->Verify();
        coverage = field ? field->CheckCoverage() : -1;
    }
};

}  // namespace

TEST_F(GODigitalSignatureTest, ASignedFileVerifiesAndOneChangedByteBreaksIt) {
    if (!Tools()) GTEST_SKIP() << "needs openssl, pdfsig and qpdf";
    ovtest::ScratchDir scratch;
    const std::string p12 = MakeIdentity(scratch);
    const std::string base = scratch.File("base.pdf");
    const std::string signedFile = scratch.File("signed.pdf");
    MakeFieldFile(base);
    std::vector<std::string> reports;
    const std::vector<int32_t> ids = Sign(base, signedFile, p12, "Signature1", "secret", reports);
    // A first signing sends these two ids and none of the others from 746 to 750.
    EXPECT_EQ(ids, (std::vector<int32_t>{744, 745}));
    // The message is evaluated only when the expectation fails, and then the vector has a first
    // element.
    EXPECT_TRUE(reports.empty()) << reports.front();
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", signedFile}), 0);

    bool pdfsig = false, cms = false, ours = false;
    int32_t coverage = -1;
    size_t der = 0;
    Verdicts(signedFile, pdfsig, cms, ours, coverage, &der);
    EXPECT_TRUE(pdfsig);
    EXPECT_TRUE(cms);
    EXPECT_TRUE(ours);
    // CheckCoverage gives 1 when the signature reaches the end of the file, 2 when it is valid but
    // a later revision follows, and 0 once the signed bytes have been changed.
    EXPECT_EQ(coverage, 1);
    EXPECT_GT(der, 0u);
    EXPECT_LT(der, static_cast<size_t>(GONativeDigitalSignatureSupportImp::kContentsBytes));
    std::printf("detached PKCS#7 of a 2048-bit RSA key: %zu bytes (placeholder %d)\n", der,
                GONativeDigitalSignatureSupportImp::kContentsBytes);
    {
        // The ranges: from 0, around exactly the "Contents" string, to the end.
        const std::string file = ovtest::ReadFileBytes(signedFile);
        const GODSTRanges ranges = GODSTReadRanges(file);
        ASSERT_TRUE(ranges.ok);
        EXPECT_EQ(ranges.r[0], 0);
        // The first range ends just before this byte and the second starts just after the ">", so
        // both delimiters are left out of the signed data.
        EXPECT_EQ(file[ranges.r[1]], '<');
        EXPECT_EQ(file[ranges.r[2] - 1], '>');
        EXPECT_EQ(ranges.r[2] + ranges.r[3], static_cast<long long>(file.size()));
    }

    // One byte of the signing time (inside a signed range) changed.
    std::string file = ovtest::ReadFileBytes(signedFile);
    const GODSTRanges ranges = GODSTReadRanges(file);
    // Looks in the second range first, then backwards from the end of the first, so the byte
    // changed is a signed one and not part of the signature value.
    size_t time = file.find("D:20", ranges.r[2]);
    if (time == std::string::npos) time = file.rfind("D:20", ranges.r[1]);
    ASSERT_NE(time, std::string::npos) << file.substr(ranges.r[1] > 400 ? ranges.r[1] - 400 : 0, 400);
    // Changes the digit after "D:20" to another digit: 2 becomes 3, 9 becomes 8. The length stays
    // the same, so the ranges still point to the right places and only the digest can fail.
    file[time + 4] = file[time + 4] == '9' ? '8' : static_cast<char>(file[time + 4] + 1);
    const std::string tampered = scratch.File("tampered.pdf");
    GODSTWrite(tampered, file);
    Verdicts(tampered, pdfsig, cms, ours, coverage);
    EXPECT_FALSE(pdfsig);
    EXPECT_FALSE(cms);
    EXPECT_FALSE(ours);
    EXPECT_EQ(coverage, 0);

    // An incremental update written by our save: still valid, no longer
    // covering the last revision.
    const std::string updated = scratch.File("updated.pdf");
    {
        GODocument document{GPathName(signedFile.c_str())};
        GADict info;
        // Gives the update something to write. An incremental save appends, so the signed bytes
        // stay as they were and their digest still matches.
        document.GetGADoc().GetOrCreateInfo(info);
        info.Put(GName("Title"), GAString(document.GetGADoc(), GString("later"), kGADirect));
        GADocSaveParams params(GADocSaveParams::kIncremental, GPathName(updated.c_str()), 0, 0);
        document.GetGADoc().Save(params);
    }
    Verdicts(updated, pdfsig, cms, ours, coverage);
    EXPECT_TRUE(ours);
    EXPECT_EQ(coverage, 2);
}

TEST_F(GODigitalSignatureTest, FailuresAreReportedAndTheFileStaysUnsigned) {
    if (!Tools()) GTEST_SKIP() << "needs openssl, pdfsig and qpdf";
    ovtest::ScratchDir scratch;
    const std::string p12 = MakeIdentity(scratch);
    const std::string base = scratch.File("base.pdf");
    MakeFieldFile(base);
    std::vector<std::string> reports;
    // No such field: the text of 1130600, a plain save, no 745.
    std::vector<int32_t> ids = Sign(base, scratch.File("nofield.pdf"), p12, "Missing", "secret", reports);
    // Not even 744 is sent, so the missing field is noticed before any signature value is
    // prepared.
    EXPECT_TRUE(ids.empty());
    // Has to be an assertion, because the next line reads the first element.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "could not find signature with name \"Missing\"");
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", scratch.File("nofield.pdf")}), 0);
    // A wrong password: reported, saved unsigned.
    reports.clear();
    ids = Sign(base, scratch.File("badkey.pdf"), p12, "Signature1", "wrong", reports);
    // Only 745 is ruled out here. The test leaves open whether 744 was sent before the key turned
    // out to be unusable.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 745), 0);
    EXPECT_EQ(reports.size(), 1u);
    // The wrong password doesn't stop the save: it still leaves a file that qpdf accepts.
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", scratch.File("badkey.pdf")}), 0);
}

TEST_F(GODigitalSignatureTest, ResigningRemovingAndPlaceholders) {
    if (!Tools()) GTEST_SKIP() << "needs openssl, pdfsig and qpdf";
    ovtest::ScratchDir scratch;
    const std::string p12 = MakeIdentity(scratch);
    const std::string base = scratch.File("base.pdf");
    const std::string signedFile = scratch.File("signed.pdf");
    MakeFieldFile(base);
    std::vector<std::string> reports;
    Sign(base, signedFile, p12, "Signature1", "secret", reports);
    const GPair<GX509Certificate, GPrivateKey> identity = LoadPKCS12File(GPathName(p12.c_str()), GBuffer("secret"));
    {
        GODocument document{GPathName(signedFile.c_str())};
        GOSignatureField* field = FindField(document);
        ASSERT_NE(field, nullptr);
        GODSTSignals signals;
        // Changes the open document only. It is never saved, so the signed file can be copied
        // unchanged further down.
        GONativeDigitalSignatureSupportImp::PrepareSignatureValue(field, identity.first);
        // The field already has a value from the first signing, and 749 and 750 come before 744.
        // Signing an empty field sends neither of them.
        EXPECT_EQ(signals.ids, (std::vector<int32_t>{749, 750, 744}));
        // Removing the only signature field removes the form.
        GOObjectFactory::GetObjectImpFactory()->GetDigitalSignatureSupport()->RemoveSignatureField(
            document.GetGADoc(), GString("Signature1"));
        EXPECT_EQ(signals.ids.back(), 748);
        GADict catalog;
        document.GetGADoc().GetCatalog(catalog);
        EXPECT_FALSE(catalog.Has(GName("AcroForm")));
        GSharedObject<GOPage> page = document.GetPage(0);
        // The widget was the page's only annotation, so the "Annots" entry goes as well instead of
        // staying behind as an empty array.
        EXPECT_FALSE(page->GetDict().Has(GName("Annots")));
    }
    // The placeholders take what fits and nothing else.
    const std::string copy = scratch.File("copy.pdf");
    GODSTWrite(copy, ovtest::ReadFileBytes(signedFile));
    GADoc doc{GPathName(copy.c_str())};
    GONativeDigitalSignatureSupportImp::Placeholder place;
    // Any spot inside the file will do: the functions write raw bytes at this offset, and the copy
    // needn't remain a readable PDF.
    place.offset = 20;
    place.length = 34;
    const std::string before = ovtest::ReadFileBytes(copy);
    // "[0 5000000000 5000008000 7000000000]" takes 36 characters and the placeholder has 34. The
    // call must refuse before it writes, which the comparison with `before` shows.
    EXPECT_FALSE(GONativeDigitalSignatureSupportImp::WriteByteRange(doc, place, 0, 5000000000LL, 5000008000LL,
                                                                    7000000000LL));
    EXPECT_EQ(ovtest::ReadFileBytes(copy), before);
    EXPECT_TRUE(GONativeDigitalSignatureSupportImp::WriteByteRange(doc, place, 0, 840, 3242, 1187));
    std::string after = ovtest::ReadFileBytes(copy);
    // The text up to the last number takes 16 characters, 17 blanks follow, and the bracket is the
    // 34th. The padding stands inside the array, so the placeholder is filled exactly.
    EXPECT_EQ(after.substr(20, 34), "[0 840 3242 1187" + std::string(34 - 17, ' ') + "]");
    // Room for "<", 2400 hex digits and ">", which is 1200 bytes of signature value: 1201 bytes
    // are refused and 1200 fit exactly.
    place.length = 2402;
    GBuffer big;
    big.Append(std::string(1201, '\x5a').data(), 1201);
    EXPECT_FALSE(GONativeDigitalSignatureSupportImp::WriteContents(doc, place, big));
    GBuffer exact;
    exact.Append(std::string(1200, '\x5a').data(), 1200);
    EXPECT_TRUE(GONativeDigitalSignatureSupportImp::WriteContents(doc, place, exact));
    after = ovtest::ReadFileBytes(copy);
    std::string digits;
    for (int i = 0; i < 1200; ++i) digits += "5a";
    // Compares one character less than the placeholder's length, so the closing ">" is not part of
    // this check.
    EXPECT_EQ(after.substr(20, 2401), "<" + digits);
    doc.Close();
}

// The widget of a new signature field joins the page's annotation table
// after the annotations already there; removing the field takes out that
// widget alone. A document that forbids changes gets no field at all.
TEST_F(GODigitalSignatureTest, SignatureWidgetsGoThroughThePagesAnnotationTable) {
    ovtest::ScratchDir scratch;
    const std::string path = scratch.File("annotated.pdf");
    {
        GODocument document(true);
        document.EnsureCatalog();
        document.InsertNewPage(0, GRectBase<double>(0, 0, 300, 300));
        GSharedObject<GOPage> page = document.GetPage(0);
        // Two annotations are there first, so the new widget has to be the third entry, index 2,
        // and its removal must leave these two.
        for (int i = 0; i < 2; ++i) {
            const GADict note(document.GetGADoc(), kGAIndirect);
            note.Put(GName("Type"), GAName(document.GetGADoc(), GBuffer("Annot"), kGADirect));
            note.Put(GName("Subtype"), GAName(document.GetGADoc(), GBuffer("Square"), kGADirect));
            page->AddAnnotation(GOObjectFactory::GetInstance()->CreateAnnotation(note));
        }
        document.GetGADoc().Save(GADocSaveParams(0, GPathName(path.c_str()), 0, 0));
    }
    GODocument document{GPathName(path.c_str())};
    const int32_t rect[4] = {10, 10, 110, 60};
    GODigitalSignatureSupportImp* support = GOObjectFactory::GetObjectImpFactory()->GetDigitalSignatureSupport();
    support->AddSignatureField(document.GetGADoc(), GString("Signature1"), 0, rect, GADict());
    GOSignatureField* field = FindField(document);
    ASSERT_NE(field, nullptr);
    {
        GSharedObject<GOPage> page = document.GetPage(0);
        GTable<GOAnnotation*>& annotations = page->GetAnnotations();
        ASSERT_EQ(annotations.Count(), 3);
        // Compares identity, not content: the field and its widget are one dictionary, and the
        // page's table must refer to that very object.
        EXPECT_TRUE(annotations[2]->GetDict().IsSameObject(field->GetDictionary()));
        GBuffer subtype;
        annotations[2]->GetSubtype(subtype);
        EXPECT_TRUE(subtype == GBuffer("Widget"));
    }
    support->RemoveSignatureField(document.GetGADoc(), GString("Signature1"));
    document.Reset(false);
    {
        GSharedObject<GOPage> page = document.GetPage(0);
        GTable<GOAnnotation*>& annotations = page->GetAnnotations();
        ASSERT_EQ(annotations.Count(), 2);
        for (int32_t i = 0; i < 2; ++i) {
            GBuffer subtype;
            annotations[i]->GetSubtype(subtype);
            EXPECT_TRUE(subtype == GBuffer("Square")) << i;
        }
    }

    // A return rather than a skip, because the checks above have already run and their result
    // should count.
    if (!ovtest::HaveTool("qpdf")) return;
    const std::string locked = scratch.File("locked.pdf");
    // "--modify=none" sets the permissions so that changes are forbidden, while the file can still
    // be opened below.
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--encrypt", "", "owner", "128", "--use-aes=y", "--modify=none", "--", path,
                               locked}),
              0);
    GODocument refused{GPathName(locked.c_str())};
    // Stays 0 if nothing is thrown, so a missing exception fails the comparison with 1122100
    // below.
    int32_t id = 0;
    try {
        support->AddSignatureField(refused.GetGADoc(), GString("Signature2"), 0, rect, GADict());
    } catch (const GException& e) {
        id = e.GetID();
    }
    EXPECT_EQ(id, 1122100);
    GADict catalog;
    refused.GetGADoc().GetCatalog(catalog);
    // The refusal must come before anything is written: the catalog has not even been given an
    // empty form.
    EXPECT_FALSE(catalog.Has(GName("AcroForm")));
}

// Signatures made by other programs may reserve far more room for their
// value than ours does: a file signed by openssl whose "Contents" string,
// written before its "ByteRange", holds from a few kilobytes up to 140 KB
// verifies with pdfsig, openssl cms and our own verification alike, and a
// changed signed byte breaks it at every size.
TEST_F(GODigitalSignatureTest, LargeSignatureValuesOfOtherSignersVerify) {
    if (!Tools()) GTEST_SKIP() << "needs openssl, pdfsig and qpdf";
    ovtest::ScratchDir scratch;
    const std::string key = scratch.File("key.pem");
    const std::string cert = scratch.File("cert.pem");
    ASSERT_EQ(ovtest::RunTool({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                               "-subj", "/CN=Ostrix Large Signer", "-days", "2"}),
              0);
    // Each size is room in bytes and takes twice as many digits: 8 KB are 16384 digits, 70 KB are
    // 143360 and 140 KB are 286720.
    const struct {
        const char* name;
        size_t valueBytes;  // room for the DER value, written as twice as many hex digits
    } cases[] = {
        {"8 KB value", 8 * 1024},
        {"140 KB of hex digits", 70 * 1024},
        {"140 KB value", 140 * 1024},
    };
    for (const auto& c : cases) {
        // Fixed at 36 characters so that the real numbers can replace it later without moving any
        // byte of the file.
        const std::string placeholder = "[0 0000000000 0000000000 0000000000]";
        // The bodies become objects 1 to 5 in this order, which is what the references between
        // them rely on: catalog, page tree, page, field with widget, signature value.
        std::string file = ovtest::PdfOfBodies({
            "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /SigFlags 3 >> >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R] >>",
            "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Signature1) /F 132 /Rect [0 0 0 0] /P 3 0 R /V 5 0 R >>",
            "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /Contents <" +
                std::string(2 * c.valueBytes, '0') + "> /ByteRange " + placeholder + " /M (D:20260101120000Z) >>",
        });
        // "/Contents " is 10 characters long, so `open` is the offset of the "<". `close` is one
        // past the ">", where the second range starts.
        const size_t open = file.find("/Contents <") + 10;
        const size_t close = file.find('>', open) + 1;
        const size_t rangeAt = file.find(placeholder);
        const long long r[4] = {0, static_cast<long long>(open), static_cast<long long>(close),
                                static_cast<long long>(file.size() - close)};
        std::string ranges = "[" + std::to_string(r[0]) + " " + std::to_string(r[1]) + " " + std::to_string(r[2]) +
                             " " + std::to_string(r[3]);
        // Blanks fill the array up to the placeholder's length, with one place kept for the
        // bracket.
        ranges += std::string(placeholder.size() - 1 - ranges.size(), ' ') + "]";
        file.replace(rangeAt, placeholder.size(), ranges);
        // Cut out after the ranges are filled in, because the "ByteRange" array lies in the second
        // range and is signed itself.
        GODSTWrite(scratch.File("data.bin"), file.substr(0, open) + file.substr(close));
        ASSERT_EQ(ovtest::RunTool({"openssl", "cms", "-sign", "-binary", "-in", scratch.File("data.bin"), "-signer",
                                   cert, "-inkey", key, "-outform", "DER", "-out", scratch.File("value.der")}),
                  0)
            << c.name;
        const std::string hex = ovtest::HexText(ovtest::ReadFileBytes(scratch.File("value.der")));
        // Must be checked before the value is written: more digits than zeros would run over the
        // ">" and into the signed part.
        ASSERT_LT(hex.size(), 2 * c.valueBytes) << c.name;
        // Overwrites as many zeros as there are digits and leaves the rest as padding, so offsets
        // and signed bytes stay as they were.
        file.replace(open + 1, hex.size(), hex);
        const std::string path = scratch.File("large.pdf");
        GODSTWrite(path, file);
        EXPECT_GE(close - open, 2 * c.valueBytes) << c.name;

        bool pdfsig = false, cms = false, ours = false;
        int32_t coverage = -1;
        Verdicts(path, pdfsig, cms, ours, coverage);
        EXPECT_TRUE(pdfsig) << c.name;
        EXPECT_TRUE(cms) << c.name;
        EXPECT_TRUE(ours) << c.name;
        EXPECT_EQ(coverage, 1) << c.name;

        // The signing time sits in the signed range after the value.
        const size_t time = file.find("D:2026", close);
        ASSERT_NE(time, std::string::npos);
        // Offset 6 is the first digit of the month, so 01 becomes 11: still a well-formed date of
        // the same length, and only the digest no longer matches.
        file[time + 6] = '1';
        GODSTWrite(path, file);
        Verdicts(path, pdfsig, cms, ours, coverage);
        EXPECT_FALSE(pdfsig) << c.name;
        EXPECT_FALSE(ours) << c.name;
    }
}
