// Signing certified documents: the workflow field added once, the key file
// chosen by the proof-of-preflight flag, the signature verified by openssl
// against the test's own certificate and by the document model, and every
// signing failure shown to the user while the save stands.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GODocument.h"
#include "GODocumentImp.h"
#include "GOInitialize.h"
#include "GOSaveTarget.h"
#include "GOSignatureField.h"
#include "GSmartPtr.h"
#include "GSignal.h"
#include "GcwEditLog.h"
#include "GcwEditLogRecord.h"
#include "GcwEditLogger.h"
#include "GcwHistoryValues.h"
#include "GcwSessionTestSupport.h"
#include "GcwStrings.h"
#include "GcwTestSupport.h"
#include "GcwSigningTestSupport.h"
#include "GcwUserMessage.h"
#include "GcwWorkflowSignature.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "OvTestSupport.h"

namespace gcwsigningtest {

namespace W = GcwWorkflowSignature;
namespace V = GcwHistoryValues;
using gcwtest::U8;

// Runs whole signing saves on scratch files and judges them by openssl, by the document model and
// by the messages shown to the user. The fixture points the signing code at its own key folder and
// puts in a message object that appends each title and text to a list. Key folder, key password
// and message object are set through static or free functions and not on a document, so the
// teardown puts them back for the next test. A test that wants signatures makes the keys first;
// one that wants a failure leaves them out or sets a wrong password.
typedef std::vector<std::pair<std::string, std::string>> Shown;

// Holds a pointer to the fixture's list. The teardown unsets this object before the fixture's
// members are destroyed, so no message can reach a list that is gone.
class RecordingMessage : public GcwUserMessage {
public:
    explicit RecordingMessage(Shown* shown) : fShown(shown) {}
    void Show(const GString& title, const GString& text) override { fShown->emplace_back(U8(title), U8(text)); }

private:
    Shown* fShown;
};

class GcwSigningTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        // A fatal failure here makes gtest skip the test body, though TearDown still runs.
        ASSERT_TRUE(GOInitialize());
        GcwRegisterStrings();
        SetUserMessage(new RecordingMessage(&fShown));
        // The folder holds no key files until a test calls MakeKeys, which is how the missing-key
        // case comes about.
        GcwtCertifyWorkflowCoreImp::SetSignatureKeyFolder(GPathName(fKeys.Path().c_str()));
    }
    void TearDown() override {
        // An empty path turns the folder setting off, and key files are then looked for among the
        // resources.
        GcwtCertifyWorkflowCoreImp::SetSignatureKeyFolder(GPathName());
        // One test sets a wrong password. Left in place it would make later signing saves fail,
        // and the key file test expects this value.
        GcwtCertifyWorkflowCoreImp::SetSignatureKeyPassword(GBuffer("K4w71Rupe"));
        SetUserMessage(nullptr);
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    // The qualified name is needed because this member hides the free function of the same name. A
    // failed ASSERT in there returns only from the helper, so the test body goes on.
    void MakeKeys() { gcwsigningtest::MakeKeys(fKeys); }
    // A one-page file.
    std::string Base() {
        const std::string path = fScratch.File("base.pdf");
        GODocument document(true);
        document.EnsureCatalog();
        document.GetImp()->InsertNewPage(0, GRectBase<double>(0, 0, 300, 300));
        document.GetGADoc().Save(GADocSaveParams(0, GPathName(path.c_str()), 0, 0));
        return path;
    }
    // Opens `source`, prepares signing and saves to `target`.
    static void SignedSave(const std::string& source, const std::string& target, bool ticket, bool incremental) {
        GODocument document{GPathName(source.c_str())};
        // Has to come before the save: it leaves the save target on the document, and the save
        // signs according to that target. The ticket flag decides which key file is used.
        W::PrepareSigning(document, ticket);
        EXPECT_TRUE(document.HasSaveTarget());
        document.Save(
            GADocSaveParams(incremental ? GADocSaveParams::kIncremental : 0, GPathName(target.c_str()), 0, 0));
    }
    bool OpensslVerifies(const std::string& path, const std::string& authority) {
        return gcwsigningtest::OpensslVerifies(fScratch, path, authority);
    }
    static int32_t SignatureFieldCount(const GADoc& doc) { return W::GetSortedSignatureFields(doc).Count(); }

    // Takes the PDF files and also sig.der, data.bin and out.bin, which every openssl check writes
    // anew.
    ovtest::ScratchDir fScratch;
    ovtest::ScratchDir fKeys;
    Shown fShown;
};

TEST_F(GcwSigningTest, ASaveSignsTheWorkflowFieldOnceWithTheKeyTheFlagPicks) {
    if (!ovtest::HaveTool("openssl")) GTEST_SKIP() << "needs openssl";
    MakeKeys();
    const std::string base = Base();
    const std::string one = fScratch.File("one.pdf"), two = fScratch.File("two.pdf");
    SignedSave(base, one, false, false);
    EXPECT_TRUE(fShown.empty());
    // Each key has its own self-signed certificate, so passing against one and failing against the
    // other tells which key signed.
    EXPECT_TRUE(OpensslVerifies(one, fKeys.File(std::string(W::kVersion2KeyFile) + ".crt")));
    EXPECT_FALSE(OpensslVerifies(one, fKeys.File(std::string(W::kTicketKeyFile) + ".crt")));
    {
        GADoc doc{GPathName(one.c_str())};
        const W::Field field = W::FindWorkflowSignatureField(doc);
        ASSERT_TRUE(field.Get());
        EXPECT_EQ(U8(field->GetPartialName()), "Palvenne Vudurudiz");
        EXPECT_TRUE(static_cast<GOSignatureField*>(field.Get())->Verify());
        // The widget: of zero size at (-10, -10), on the first page.
        GAArray rect;
        ASSERT_TRUE(V::GetArray(field->GetDictionary(), "Rect", rect));
        for (int32_t i = 0; i < 4; ++i) {
            double value = 0;
            EXPECT_TRUE(V::GetNumber(rect, i, value));
            EXPECT_EQ(value, -10);
        }
        // The byte range stands before the long contents string, where the
        // session stamp looks for it.
        const W::SignatureRanges ranges = W::LocateSignatureRanges(field->GetDictionary());
        // An offset of -1 would mean that the byte range was not found.
        EXPECT_NE(ranges.byteRangeOffset, -1);
        EXPECT_EQ(ranges.byteRangeLength, 36);
        // The offset counts from the start of the file and points at the opening bracket itself,
        // not at the first number.
        EXPECT_EQ(ovtest::ReadFileBytes(one)[static_cast<size_t>(ranges.byteRangeOffset)], '[');
        doc.Close();
    }
    // A second save finds the field: none is added; the ticket's key signs.
    SignedSave(one, two, true, true);
    // The incremental save appends to the bytes of the first file, and the helper takes the last
    // byte range in the file, so this is the verdict on the new signature.
    EXPECT_TRUE(OpensslVerifies(two, fKeys.File(std::string(W::kTicketKeyFile) + ".crt")));
    GADoc doc{GPathName(two.c_str())};
    EXPECT_EQ(SignatureFieldCount(doc), 1);
    GADict value;
    GString name;
    ASSERT_TRUE(V::GetDict(W::FindWorkflowSignatureField(doc)->GetDictionary(), "V", value));
    ASSERT_TRUE(V::GetText(value, "Name", name));
    // The same text is the common name of the certificate that MakeKeys made for the ticket key.
    EXPECT_EQ(U8(name), "Vudurudiz Ticket Signature");
    doc.Close();
    // The list was never cleared, so this covers both saves.
    EXPECT_TRUE(fShown.empty());
}

TEST_F(GcwSigningTest, SigningFailuresAreShownAndTheSaveStandsUnsigned) {
    if (!ovtest::HaveTool("openssl")) GTEST_SKIP() << "needs openssl";
    const std::string base = Base();
    // No key file in the folder.
    const std::string missing = fScratch.File("missing.pdf");
    SignedSave(base, missing, false, false);
    // ASSERT, because the lines below read element 0.
    ASSERT_EQ(fShown.size(), 1u);
    EXPECT_EQ(fShown[0].first, "Varnet PDF 2 signing failed");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(fShown[0].second.rfind("Signing the digital signature failed: ", 0), 0u) << fShown[0].second;
    // Longer than the prefix means that a reason follows it.
    EXPECT_GT(fShown[0].second.size(), std::string("Signing the digital signature failed: ").size());
    EXPECT_EQ(fShown[0].second.find("%1"), std::string::npos);
    {
        GADoc doc{GPathName(missing.c_str())};
        const W::Field field = W::FindWorkflowSignatureField(doc);
        ASSERT_TRUE(field.Get());
        // The failed save still leaves the field in the file. Its value may be empty or filled
        // with something that does not verify; both count as unsigned.
        EXPECT_TRUE(W::IsSignatureValueEmpty(field->GetDictionary()) ||
                    !static_cast<GOSignatureField*>(field.Get())->Verify());
        doc.Close();
    }
    // A wrong password.
    MakeKeys();
    // The first failure's message is still in the list and would spoil the count.
    fShown.clear();
    GcwtCertifyWorkflowCoreImp::SetSignatureKeyPassword(GBuffer("wrong"));
    const std::string wrong = fScratch.File("wrong.pdf");
    SignedSave(base, wrong, false, false);
    ASSERT_EQ(fShown.size(), 1u);
    EXPECT_EQ(fShown[0].first, "Varnet PDF 2 signing failed");
    EXPECT_EQ(fShown[0].second.rfind("Signing the digital signature failed: ", 0), 0u);
    // The helper also answers false for a file without a byte range, so this holds whichever way
    // the signature is lacking.
    EXPECT_FALSE(OpensslVerifies(wrong, fKeys.File(std::string(W::kVersion2KeyFile) + ".crt")));
    // The end marker shows that the file was written in spite of the failure.
    EXPECT_NE(ovtest::ReadFileBytes(wrong).find("%%EOF"), std::string::npos);
    // A failure without a text of its own.
    fShown.clear();
    // Reported straight to the logger, with no document or key involved; the empty text selects
    // the other wording.
    W::MakeSignatureErrorLogger()->Report(GString());
    ASSERT_EQ(fShown.size(), 1u);
    EXPECT_EQ(fShown[0].second, "Signing the digital signature failed for unknown reasons");
}

TEST_F(GcwSigningTest, TheKeyFileIsInTheKeyFolderOrTheResourcesFolder) {
    EXPECT_EQ(U8(W::GetKeyFile(true).GetString()), fKeys.File(W::kTicketKeyFile));
    GcwtCertifyWorkflowCoreImp::SetSignatureKeyFolder(GPathName());
    GPathName resources(kSpecialFolderResources);
    resources.Append(GPathName(W::kVersion2KeyFile));
    EXPECT_EQ(U8(W::GetKeyFile(false).GetString()), U8(resources.GetString()));
    EXPECT_EQ(GcwtCertifyWorkflowCoreImp::GetSignatureKeyPassword(), GBuffer("K4w71Rupe"));
}

TEST_F(GcwSigningTest, RemovingTheWorkflowSignatureRemovesItsField) {
    const std::string base = Base();
    GODocument document{GPathName(base.c_str())};
    // The field exists only in memory here; nothing is signed or saved.
    ASSERT_TRUE(W::GetOrCreateWorkflowSignatureField(document).Get());
    EXPECT_EQ(SignatureFieldCount(document.GetGADoc()), 1);
    W::RemoveWorkflowSignature(document);
    EXPECT_EQ(SignatureFieldCount(document.GetGADoc()), 0);
    EXPECT_TRUE(fShown.empty());
}

// A change of the workflow's own signature field is logged as the
// signature's update and touches no category.
TEST_F(GcwSigningTest, AChangeOfTheWorkflowFieldIsTheSignaturesUpdate) {
    const std::string base = Base();
    GODocument document{GPathName(base.c_str())};
    const W::Field field = W::GetOrCreateWorkflowSignatureField(document);
    ASSERT_TRUE(field.Get());
    gcwtest::TestHost host(document.GetGADoc());
    GcwEditLog log;
    GcwEditLogger logger(&host, log);
    // Started after the field was created, so the creation leaves no record and the count below is
    // exactly 1.
    logger.Start();
    // The signal is sent by hand, with the field's dictionary as the changed object; the field
    // itself is not edited.
    GSignal<GPair<GADoc, GADict>>::Get(711)->Send(GPair<GADoc, GADict>(document.GetGADoc(), field->GetDictionary()));
    ASSERT_EQ(log.GetRecordCount(), 1);
    const GcwEditLogRecord& record = log.GetRecord(0);
    EXPECT_EQ(record.GetCategory(), 0u);
    // Without this flag a record with no English description would pass, as the loop would compare
    // nothing.
    bool english = false;
    for (int32_t d = 0; d < record.GetDescriptions().Count(); ++d) {
        if (!record.GetDescriptions()[d].IsEnglish()) continue;
        english = true;
        EXPECT_EQ(U8(record.GetDescriptions()[d].GetText()), "Vudurudiz Signature was updated");
    }
    EXPECT_TRUE(english);
}

}  // namespace gcwsigningtest
