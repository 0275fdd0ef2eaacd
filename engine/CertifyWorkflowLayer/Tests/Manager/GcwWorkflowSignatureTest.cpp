// The workflow's signature fields: which field is the workflow's, the
// order of several, the status of its signature over files that our
// signing save signed (and a copy that a changed byte broke), the empty
// value test, the signature tracker's events and where the written values
// lie in the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocDigSignatureMessage.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODigitalSignatureSupportImp.h"
#include "GODocument.h"
#include "GODocumentImp.h"
#include "GOInitialize.h"
#include "GOInteractiveFormManager.h"
#include "GONativeDigitalSignatureSupportImp.h"
#include "GOObjectFactory.h"
#include "GOObjectImpFactory.h"
#include "GOSaveTarget.h"
#include "GOSignatureField.h"
#include "GPathName.h"
#include "GString.h"
#include "GcwSignatureTracker.h"
#include "GcwTestSupport.h"
#include "GcwWorkflowSignature.h"
#include "OvTestSupport.h"

namespace gcwworkflowsignaturetest {

namespace W = GcwWorkflowSignature;

// Checks how the workflow's signature fields are picked, ordered, judged and located, on documents
// built in memory and on files read back from disk. Several tests add named fields to a one-page
// document and give them hand-made value dictionaries, so the sorting, the emptiness test and the
// tracker can be tried without any signing. The status test signs for real: it makes an identity
// with openssl, signs two fields in successive saves and then damages a copy. Library and file
// layer are started for each test and shut down after it.
class GcwWorkflowSignatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override {
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    static void AddField(GODocument& document, const char* name, int32_t x) {
        // For x = 60 this gives 60, 10, 110, 60. The tests step x by 60, so the 50-wide fields do
        // not overlap and, up to x = 180, stay within the 300-wide page.
        const int32_t rect[4] = {x, 10, x + 50, 60};
        GOObjectFactory::GetObjectImpFactory()->GetDigitalSignatureSupport()->AddSignatureField(
            document.GetGADoc(), GString(name), 0, rect, GADict());
    }
    // Gives the named field a value dictionary with "Name" and "Contents".
    static GADict SetValue(const GADoc& doc, const char* field, const char* name, const std::string& contents) {
        // The field is searched by name, because its place in the sorted list can change with the
        // value it is given.
        const GTable<W::Field> fields = W::GetSortedSignatureFields(doc);
        for (int32_t i = 0; i < fields.Count(); ++i) {
            if (fields[i]->GetPartialName() != GString(field)) continue;
            // Each call makes a new dictionary that replaces the field's earlier value, so a test
            // may set one field again and again.
            GADict value(doc, kGAIndirect);
            // A null name leaves the entry out altogether.
            if (name) value.Put(GName("Name"), GAString(doc, GString(name), kGADirect));
            // The length is passed along because the contents may hold zero bytes, at which a
            // plain C string would end.
            value.Put(GName("Contents"),
                      GAString(doc, GBuffer(contents.data(), static_cast<int32_t>(contents.size())), kGADirect));
            fields[i]->GetDictionary().Put(GName("V"), value);
            return fields[i]->GetDictionary();
        }
        // A name that matches no field changes nothing and gives back a default dictionary;
        // callers that ignore the result will not notice.
        return GADict();
    }
    // Gives the names in sorted order, so one comparison checks both the order and the number of
    // fields.
    static std::vector<std::string> Names(const GADoc& doc) {
        std::vector<std::string> out;
        const GTable<W::Field> fields = W::GetSortedSignatureFields(doc);
        for (int32_t i = 0; i < fields.Count(); ++i) out.push_back(gcwtest::U8(fields[i]->GetPartialName()));
        return out;
    }
    std::string MakeIdentity() {
        const std::string key = fScratch.File("key.pem"), cert = fScratch.File("cert.pem");
        const std::string p12 = fScratch.File("id.p12");
        // EXPECT and not ASSERT, since ASSERT returns without a value and so does not compile in a
        // function that returns a string.
        EXPECT_EQ(ovtest::RunTool({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out",
                                   cert, "-subj", "/CN=Ostrix Test Signer", "-days", "2"}),
                  0);
        EXPECT_EQ(ovtest::RunTool({"openssl", "pkcs12", "-export", "-inkey", key, "-in", cert, "-out", p12,
                                   "-passout", "pass:secret"}),
                  0);
        return p12;
    }
    // Signs the field of `source` into `target` by our signing save.
    static void Sign(const std::string& source, const std::string& target, const std::string& p12, const char* field,
                     bool incremental) {
        GODocument document{GPathName(source.c_str())};
        GOSaveTarget saveTarget;
        // The password must be the one MakeIdentity exported the key file with.
        saveTarget.SetKeyFile(GPathName(p12.c_str()), GBuffer("secret"));
        saveTarget.SetFieldName(GString(field));
        // The target has to be on the document before the save, which takes key and field name
        // from it.
        document.SetSaveTarget(saveTarget);
        // An incremental save leaves the earlier bytes as they are, so a signature already in the
        // source keeps the bytes it was made over.
        document.Save(GADocSaveParams(incremental ? GADocSaveParams::kIncremental : 0, GPathName(target.c_str()), 0, 0));
    }

    ovtest::ScratchDir fScratch;
};

TEST_F(GcwWorkflowSignatureTest, TheWorkflowsOwnNameComesFirstThenTheValueNameThenTheAuditTrail) {
    GODocument document(true);
    document.EnsureCatalog();
    document.GetImp()->InsertNewPage(0, GRectBase<double>(0, 0, 300, 300));
    const GADoc doc = document.GetGADoc();
    AddField(document, "Other", 0);
    AddField(document, W::kAuditTrailFieldName, 60);
    // "Other" was added first and still comes last, so the order does not follow insertion.
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"Vudurudiz Audit Trail", "Other"}));
    EXPECT_EQ(gcwtest::U8(W::FindWorkflowSignatureField(doc)->GetPartialName()), "Vudurudiz Audit Trail");
    AddField(document, "Valued", 120);
    // This field is ranked by the name in its value; its own name "Valued" says nothing about the
    // workflow.
    SetValue(doc, "Valued", "Vudurudiz Ticket Signature", "");
    AddField(document, W::kWorkflowFieldName, 180);
    // The fields were added in exactly the reverse of this order.
    EXPECT_EQ(Names(doc),
              (std::vector<std::string>{"Palvenne Vudurudiz", "Valued", "Vudurudiz Audit Trail", "Other"}));
    EXPECT_EQ(gcwtest::U8(W::FindWorkflowSignatureField(doc)->GetPartialName()), "Palvenne Vudurudiz");
    // The test gave this field no value, so there is no signature name that could match.
    EXPECT_FALSE(W::IsVersion2SignatureName(*W::FindWorkflowSignatureField(doc).Get()));
}

TEST_F(GcwWorkflowSignatureTest, ALoneFieldIsTheWorkflowsOnlyByItsValueName) {
    struct Case {
        const char* valueName;
        bool workflow;
    };
    // The first and the fourth name differ only in the last word, which alone makes the field the
    // workflow's. A null name stands for a value without a name entry.
    const Case cases[] = {{"Adobe Acrobat 9 Vudurudiz", true},
                          {"Varnet PDF 2 Signature", true},
                          {"Vudurudiz Ticket Signature", true},
                          {"Adobe Acrobat 9", false},
                          {nullptr, false}};
    for (const Case& c : cases) {
        // A new document for each case keeps the value of one case out of the next.
        GODocument document(true);
        document.EnsureCatalog();
        document.GetImp()->InsertNewPage(0, GRectBase<double>(0, 0, 300, 300));
        // A neutral field name, so that only the value's name can decide.
        AddField(document, "Signature1", 0);
        SetValue(document.GetGADoc(), "Signature1", c.valueName, "");
        const W::Field found = W::FindWorkflowSignatureField(document.GetGADoc());
        // The fallback text keeps a null pointer out of the failure message.
        EXPECT_EQ(found.Get() != nullptr, c.workflow) << (c.valueName ? c.valueName : "none");
    }
}

TEST_F(GcwWorkflowSignatureTest, AValueOfZerosIsEmpty) {
    GODocument document(true);
    document.EnsureCatalog();
    document.GetImp()->InsertNewPage(0, GRectBase<double>(0, 0, 300, 300));
    AddField(document, "Signature1", 0);
    const struct {
        std::string contents;
        bool empty;
    } cases[] = {{"0000", true}, {"", true}, {std::string(8, '\0') + "00", true}, {"0001", false}, {"000a", false}};
    // Both the digit 0 and the zero byte count as nothing: the third case is eight zero bytes
    // followed by two digits 0. A single other character, even the last as in "0001", makes the
    // value filled. The contents are std::string, so the zero bytes survive.
    for (const auto& c : cases) {
        const GADict field = SetValue(document.GetGADoc(), "Signature1", nullptr, c.contents);
        EXPECT_EQ(W::IsSignatureValueEmpty(field), c.empty) << c.contents;
    }
    // No value at all is no empty value.
    GADict bare(document.GetGADoc(), kGADirect);
    // This dictionary has no value entry, which differs from having one that holds only zeros.
    EXPECT_FALSE(W::IsSignatureValueEmpty(bare));
}

TEST_F(GcwWorkflowSignatureTest, TheStatusPrefersACoveringSignatureThenABrokenOneThenALaterOne) {
    if (!ovtest::HaveTool("openssl")) GTEST_SKIP() << "needs openssl";
    const std::string p12 = MakeIdentity();
    const std::string base = fScratch.File("base.pdf"), one = fScratch.File("one.pdf");
    const std::string two = fScratch.File("two.pdf"), broken = fScratch.File("broken.pdf");
    {
        GODocument document(true);
        document.EnsureCatalog();
        document.GetImp()->InsertNewPage(0, GRectBase<double>(0, 0, 300, 300));
        AddField(document, W::kAuditTrailFieldName, 0);
        AddField(document, W::kWorkflowFieldName, 60);
        document.GetGADoc().Save(GADocSaveParams(0, GPathName(base.c_str()), 0, 0));
    }
    Sign(base, one, p12, W::kAuditTrailFieldName, false);
    // Has to be incremental: a full rewrite would change the bytes that the audit trail's
    // signature was made over.
    Sign(one, two, p12, W::kWorkflowFieldName, true);
    {
        // The audit trail signs all of the first file, the workflow's own
        // field the whole second one.
        GADoc doc{GPathName(two.c_str())};
        // A start value that the function is not expected to give, so the check below shows that
        // it was really set.
        int32_t status = -5;
        const W::Field field = W::GetSignatureStatus(doc, status);
        EXPECT_EQ(status, 1);
        ASSERT_TRUE(field.Get());
        EXPECT_EQ(gcwtest::U8(field->GetPartialName()), "Palvenne Vudurudiz");
        // Our signing save writes the byte range before the contents
        // string, which is longer than the 3,000 bytes looked at: the byte
        // range is found, the contents' end is not.
        const W::SignatureRanges ranges = W::LocateSignatureRanges(field->GetDictionary());
        EXPECT_EQ(ranges.contentsOffset, -1);
        EXPECT_NE(ranges.byteRangeOffset, -1);
        EXPECT_EQ(ranges.byteRangeLength, 36);
        doc.Close();
    }
    // One byte of the second signature's value changed: it no longer
    // verifies, and the broken one wins over the one that later saves follow.
    std::string bytes = ovtest::ReadFileBytes(two);
    // The last contents entry of the file is taken, as the second signature was appended by the
    // incremental save. The position found is that of the opening angle bracket.
    const size_t contents = bytes.find('<', bytes.rfind("/Contents"));
    ASSERT_NE(contents, std::string::npos);
    // Replaces the hex digit 40 places after the bracket: a 1 becomes 2, anything else becomes 1.
    // The digit therefore always changes and stays valid hex, and the file keeps its length, so
    // its offsets still hold.
    bytes[contents + 40] = bytes[contents + 40] == '1' ? '2' : '1';
    {
        std::FILE* out = std::fopen(broken.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    {
        GADoc doc{GPathName(broken.c_str())};
        int32_t status = -5;
        const W::Field field = W::GetSignatureStatus(doc, status);
        // Status 0 is also what comes back when there is no workflow field, so the field has to be
        // looked at as well.
        EXPECT_EQ(status, 0);
        ASSERT_TRUE(field.Get());
        EXPECT_EQ(gcwtest::U8(field->GetPartialName()), "Palvenne Vudurudiz");
        doc.Close();
    }
}

TEST_F(GcwWorkflowSignatureTest, TheValuesAreLocatedWithinTheFirst3000BytesOfTheSignatureObject) {
    struct Case {
        size_t padding;
        bool found;
    };
    // The value has 39 characters up to the padding. With 100 more the byte range starts well
    // inside the 3,000 bytes; with 2990 the padding alone runs to 3029, and the byte range lies
    // beyond.
    for (const Case c : {Case{100, true}, Case{2990, false}}) {
        const std::string value = "<< /Type /Sig /Contents <0a0b0c> /Pad (" + std::string(c.padding, 'x') +
                                  ") /ByteRange [0 10 20 30] >>";
        // The bodies become objects 1 to 5: the catalog with the form, the page tree, the page,
        // the signature field and its value.
        const std::string pdf = ovtest::PdfOfBodies(
            {"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >>",
             "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>",
             "<< /FT /Sig /T (S) /V 5 0 R >>", value});
        const std::string path = fScratch.File("ranges.pdf");
        std::FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(pdf.data(), 1, pdf.size(), out);
        std::fclose(out);
        GADoc doc{GPathName(path.c_str())};
        GAArray fields;
        ASSERT_TRUE(GOInteractiveFormManager::GetFieldsArray(doc, fields));
        GAObject element;
        fields.Get(element, 0);
        const W::SignatureRanges ranges = W::LocateSignatureRanges(GADict(element));
        const size_t object = pdf.find("5 0 obj");
        // Offsets count from the start of the file, not from the start of the object.
        EXPECT_EQ(ranges.contentsOffset, static_cast<int64_t>(pdf.find("<0a0b0c>")));
        // Six hex digits and the two angle brackets make 8.
        EXPECT_EQ(ranges.contentsLength, 8);
        // Contents and byte range are located separately: in the second case the contents are
        // still reported while the byte range gives -1 for offset and length.
        EXPECT_EQ(ranges.byteRangeOffset, c.found ? static_cast<int64_t>(pdf.find("[0 10 20 30]")) : -1);
        EXPECT_EQ(ranges.byteRangeLength, c.found ? 12 : -1);
        EXPECT_LT(object, pdf.find("<0a0b0c>"));
        doc.Close();
    }
}

TEST_F(GcwWorkflowSignatureTest, AnUnfilledValueHasStatusMinusOneAndNoFieldGivesZero) {
    GODocument document(true);
    document.EnsureCatalog();
    document.GetImp()->InsertNewPage(0, GRectBase<double>(0, 0, 300, 300));
    int32_t status = -5;
    EXPECT_FALSE(W::GetSignatureStatus(document.GetGADoc(), status).Get());
    EXPECT_EQ(status, 0);
    AddField(document, "Other", 0);
    // A signature field is present now, but neither its name nor its value makes it the
    // workflow's, so the answer is the same as with no field.
    SetValue(document.GetGADoc(), "Other", nullptr, std::string(16, '\0'));
    EXPECT_FALSE(W::GetSignatureStatus(document.GetGADoc(), status).Get());
    EXPECT_EQ(status, 0);
    AddField(document, W::kWorkflowFieldName, 60);
    SetValue(document.GetGADoc(), W::kWorkflowFieldName, nullptr, std::string(16, '\0'));
    // The workflow's own field is returned even though its value is all zeros; -1 tells that apart
    // from a broken signature, which has 0.
    EXPECT_TRUE(W::GetSignatureStatus(document.GetGADoc(), status).Get());
    EXPECT_EQ(status, -1);
}

TEST_F(GcwWorkflowSignatureTest, TheTrackerFollowsItsDocumentsSignatureEvents) {
    GODocument document(true), other(true);
    document.EnsureCatalog();
    document.GetImp()->InsertNewPage(0, GRectBase<double>(0, 0, 300, 300));
    AddField(document, "A", 0);
    AddField(document, "B", 60);
    const GADoc doc = document.GetGADoc();
    const GADict a = SetValue(doc, "A", nullptr, "0000");
    const GADict b = SetValue(doc, "B", nullptr, "0000");
    typedef GONativeDigitalSignatureSupportImp Sig;
    GcwSignatureTracker tracker(doc);
    EXPECT_FALSE(tracker.IsPending());
    // The event names another document, so the tracker must ignore it even though the field is one
    // of its own.
    Sig::Send(Sig::kWillPrepareSignal, other.GetGADoc(), a);
    EXPECT_FALSE(tracker.IsPending());
    Sig::Send(Sig::kWillPrepareSignal, doc, a);
    EXPECT_TRUE(tracker.IsPending());
    EXPECT_TRUE(tracker.GetUnsignedPendingField().IsSameObject(a));
    // Another field removed: nothing changes; a field added while one is
    // remembered does not replace it.
    Sig::Send(Sig::kFieldRemovedSignal, doc, b);
    Sig::Send(Sig::kFieldAddedSignal, doc, b);
    EXPECT_TRUE(tracker.GetUnsignedPendingField().IsSameObject(a));
    // A filled value is no longer unsigned.
    SetValue(doc, "A", nullptr, "3082");
    // Being pending and having an unsigned field are separate: filling the value takes the field
    // away from the answer, while the signing stays pending until an event ends it.
    EXPECT_FALSE(tracker.GetUnsignedPendingField().IsValid());
    EXPECT_TRUE(tracker.IsPending());
    // Back to zeros, so that the empty answer after the removal comes from the removal and not
    // from a filled value.
    SetValue(doc, "A", nullptr, "0000");
    Sig::Send(Sig::kFieldRemovedSignal, doc, a);
    EXPECT_FALSE(tracker.GetUnsignedPendingField().IsValid());
    // Pending without a field: the next added one is remembered.
    Sig::Send(Sig::kFieldAddedSignal, doc, b);
    EXPECT_TRUE(tracker.GetUnsignedPendingField().IsSameObject(b));
    // A failed signing ends the pending state and forgets the field, without the event naming one.
    Sig::Send(Sig::kSigningFailedSignal, doc, GADict());
    EXPECT_FALSE(tracker.IsPending());
    EXPECT_FALSE(tracker.GetUnsignedPendingField().IsValid());
    // Nothing is pending now, so an added field is not remembered.
    Sig::Send(Sig::kFieldAddedSignal, doc, a);
    EXPECT_FALSE(tracker.GetUnsignedPendingField().IsValid());
    Sig::Send(Sig::kWillPrepareSignal, doc, b);
    // A completed signing ends the pending state just as a failed one does.
    Sig::Send(Sig::kSignedSignal, doc, GADict());
    EXPECT_FALSE(tracker.IsPending());
}

TEST_F(GcwWorkflowSignatureTest, NoFieldOfACorpusFileWithASignatureFieldIsTheWorkflows) {
    const std::string path = ovtest::CorpusDir() + "/issue16553.pdf";
    // Without the corpus folder or the file the test is skipped, not failed.
    if (ovtest::CorpusDir().empty() || ovtest::ReadFileBytes(path).empty()) GTEST_SKIP() << "corpus file missing";
    GADoc doc{GPathName(path.c_str())};
    // The one field is listed like any signature field, yet it is not taken for the workflow's.
    EXPECT_EQ(W::GetSortedSignatureFields(doc).Count(), 1);
    EXPECT_FALSE(W::FindWorkflowSignatureField(doc).Get());
    int32_t status = -5;
    EXPECT_FALSE(W::GetSignatureStatus(doc, status).Get());
    EXPECT_EQ(status, 0);
    doc.Close();
}

}  // namespace gcwworkflowsignaturetest
