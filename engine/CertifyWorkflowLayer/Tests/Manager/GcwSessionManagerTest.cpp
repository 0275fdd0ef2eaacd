// The session manager over a real document: certification started, the
// document saved through the object model, the file reopened; both history
// formats written, the saved session stamped and the list rebuilt from the
// written file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GODocument.h"
#include "GODocumentImp.h"
#include "GOInteractiveFormField.h"
#include "GOAnnotText.h"
#include "GOPage.h"
#include "GOObjectFactory.h"
#include "GOXMPMetadata.h"
#include "GOInitialize.h"
#include "GONativeDigitalSignatureSupportImp.h"
#include "GSignal.h"
#include "GcwActiveSession.h"
#include "GcwCertificateTestSupport.h"
#include "GcwCoreLayer.h"
#include "GcwFormat1Records.h"
#include "GcwHistoryFormat1.h"
#include "GcwHistoryKeys.h"
#include "GcwHistorySession.h"
#include "GcwHistoryValues.h"
#include "GcwSessionManager.h"
#include "GcwSigningTestSupport.h"
#include "GcwStrings.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GcwTestSupport.h"
#include "GcwUserMessage.h"
#include "GcwWorkflowSignature.h"
#include "GflFlavorData.h"
#include "OvTestSupport.h"
#include "VP2HistoryXMP.h"
#include "VP2ProofOfVudurudizTicket.h"
#include "VP2Root.h"
#include "VP2Session.h"
#include "VP2TestSupport.h"

namespace gcwsessionmanagertest {

namespace K = GcwHistoryKeys;
namespace V = GcwHistoryValues;
using gcwtest::U8;

// Runs GcwSessionManager through certification, saving, reopening and the transfer of a history,
// on real files in a scratch folder. The usual path is that Base writes a one-page file, a
// GODocument opens it, a manager is built over its GADoc, certification starts and a save makes
// the manager record a session and rebuild its list. A second manager over the written file then
// has to reach matching verdicts. User messages are collected in fShown instead of being
// displayed. Where openssl, qpdf, exiftool or pdftoppm is installed, it checks the files
// independently, and tests that depend on an absent tool are skipped.
class SilentMessage : public GcwUserMessage {
public:
    explicit SilentMessage(std::vector<std::string>* shown) : fShown(shown) {}
    void Show(const GString& title, const GString& text) override { fShown->push_back(U8(title) + ": " + U8(text)); }

private:
    std::vector<std::string>* fShown;
};

// The fixture gives the core layer fKeys as its signature key folder. The folder starts empty, so
// a test that saves a certified document calls MakeKeys first, and skips itself without openssl.
// Tests that save uncertified documents, or certify without saving, do without keys.
class GcwSessionManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        GflFlavorData::SetFlavorData(new GflFlavorData("Ostrix Vudurudiz", "Ostrix Vudurudiz", "Ostrix Vudurudiz12.0",
                                                       "com.palvenne.engine", "9K", 12, 0, 4, 0, 48, 1, GString()));
        GcwRegisterStrings();
        VP2::Toolkit::Start();
        fWorkflow = new gcwtest::StatusWorkflow();
        SetCertifyWorkflow(fWorkflow);
        ASSERT_TRUE(GcwCoreLayerStart());
        // The message object keeps a pointer to fShown, which is why TearDown replaces it with
        // nullptr while the fixture's members still exist.
        SetUserMessage(new SilentMessage(&fShown));
        GcwtCertifyWorkflowCoreImp::SetSignatureKeyFolder(GPathName(fKeys.Path().c_str()));
    }
    // Takes things down in roughly the reverse order of SetUp: the core layer stops before the
    // workflow is withdrawn and the toolkit stops, and the object layer goes last, followed by a
    // reset of its hooks to default values for the next test.
    void TearDown() override {
        GcwtCertifyWorkflowCoreImp::SetSignatureKeyFolder(GPathName());
        SetUserMessage(nullptr);
        GcwCoreLayerStop();
        SetCertifyWorkflow(nullptr);
        VP2::Toolkit::Stop();
        GflFlavorData::SetFlavorData(nullptr);
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    // A one-page file of the given header version.
    std::string Base(int32_t minor = 4) {
        // The path is the same on each call, so a second call in a test overwrites the first base
        // file.
        const std::string path = fScratch.File("base.pdf");
        GODocument document(true);
        document.EnsureCatalog();
        document.GetImp()->InsertNewPage(0, GRectBase<double>(0, 0, 300, 300));
        document.GetGADoc().Save(GADocSaveParams(0, GPathName(path.c_str()), 1, minor));
        return path;
    }
    // Lists the sessions in order as short words. Active and stored sessions are recognised by
    // kind and shown as "active" and "history"; others show their title. "active" is thus a real
    // active session, while "Active Session" is the title of the placeholder in an uncertified
    // document.
    static std::vector<std::string> Titles(GcwSessionManager& manager) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < manager.GetSessionCount(); ++i) {
            GcwSession* s = manager.GetSessionAt(i);
            if (s->IsKindOf(GcwSession::ActiveSessionKind())) {
                out.push_back("active");
            } else {
                GString title;
                s->GetTitle(title);
                out.push_back(s->IsKindOf(GcwSession::HistorySessionKind()) ? "history" : U8(title));
            }
        }
        return out;
    }
    // Stops one short of the end, leaving out the active session or its placeholder. In the
    // expectations below, 0 is the intact original document, 1 a stored session that verifies, 2 a
    // stretch recorded without certification or edited outside the workflow, and 3 a part whose
    // bytes were changed.
    static std::vector<int32_t> States(GcwSessionManager& manager) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i + 1 < manager.GetSessionCount(); ++i) out.push_back(manager.GetSessionAt(i)->GetState());
        return out;
    }
    static void Save(GODocument& document, const std::string& path, bool incremental) {
        document.Save(GADocSaveParams(incremental ? GADocSaveParams::kIncremental : 0, GPathName(path.c_str()), 0, 0));
    }
    // Counts the records in the document's own dictionaries, not in the manager's list. A document
    // without a history and a history without a sessions array both give 0.
    static int32_t Format1Count(const GADoc& doc) {
        GADict history;
        GAArray sessions;
        if (!GcwHistoryFormat1::FindHistory(doc, history) || !V::GetArray(history, K::kSessions, sessions)) return 0;
        return sessions.GetCount();
    }

    ovtest::ScratchDir fScratch;
    ovtest::ScratchDir fKeys;
    gcwtest::StatusWorkflow* fWorkflow = nullptr;
    std::vector<std::string> fShown;
};

TEST_F(GcwSessionManagerTest, AnUncertifiedDocumentListsItsFileAndAPlaceholderAndGetsNoHistory) {
    const std::string base = Base();
    GODocument document{GPathName(base.c_str())};
    // The value 0 names neither format, and the manager then writes both; kWriteFormat1 or
    // kWriteFormat2 alone restricts it to one.
    GcwSessionManager manager(document.GetGADoc(), 0);
    EXPECT_TRUE(manager.WritesFormat1());
    EXPECT_TRUE(manager.WritesFormat2());
    EXPECT_FALSE(manager.IsCertified());
    EXPECT_EQ(Titles(manager), (std::vector<std::string>{"Original document", "Active Session"}));
    document.SetInfoText(GName("Title"), GString("t"));
    const std::string out = fScratch.File("plain.pdf");
    Save(document, out, true);
    EXPECT_FALSE(manager.IsCertified());
    // The list ends in a placeholder titled "Active Session", yet there is no active session
    // object, so callers must expect null here.
    EXPECT_EQ(manager.GetActiveSession(), nullptr);
    GADoc saved{GPathName(out.c_str())};
    EXPECT_FALSE(GcwHistoryFormat1::HasHistory(saved));
    saved.Close();
    EXPECT_EQ(ovtest::ReadFileBytes(out).find("VP2:sessions"), std::string::npos);
}

TEST_F(GcwSessionManagerTest, ACertifiedSaveWritesBothFormatsStampsAndRebuildsTheList) {
    if (!ovtest::HaveTool("openssl")) GTEST_SKIP() << "needs openssl";
    gcwsigningtest::MakeKeys(fKeys);
    const std::string base = Base();
    // Kept because the new session's recorded start byte has to be exactly the length of the file
    // it was begun on.
    const int64_t baseLength = static_cast<int64_t>(ovtest::ReadFileBytes(base).size());
    const std::string one = fScratch.File("one.pdf"), two = fScratch.File("two.pdf");
    {
        GODocument document{GPathName(base.c_str())};
        GcwSessionManager manager(document.GetGADoc(), 0);
        manager.StartCertification();
        ASSERT_NE(manager.GetActiveSession(), nullptr);
        EXPECT_TRUE(manager.IsCertified());
        EXPECT_EQ(Titles(manager), (std::vector<std::string>{"Original document", "active"}));
        document.SetInfoText(GName("Title"), GString("edited"));
        Save(document, one, true);
        // A message collected during the save is turned into a failure that carries its text, so
        // the cause shows in the test output.
        for (const auto& m : fShown) ADD_FAILURE() << m;
        // The list comes from the written file: the session just saved is
        // stored and a new one is active.
        EXPECT_EQ(Titles(manager), (std::vector<std::string>{"Original document", "history", "active"}));
        EXPECT_EQ(manager.GetFormat1SessionCount(), 1);
        // The original document counts as session 0 and the saved one as session 1; the active
        // session is not part of this list.
        EXPECT_EQ(States(manager), (std::vector<int32_t>{0, 1}));
    }
    GADict history;
    {
        GADoc saved{GPathName(one.c_str())};
        ASSERT_TRUE(GcwHistoryFormat1::FindHistory(saved, history));
        double version = 0;
        EXPECT_TRUE(V::GetNumber(history, K::kVersion, version));
        EXPECT_EQ(version, 1.0);
        GBuffer stamp;
        EXPECT_TRUE(GcwFormat1Records::ReadDocumentStamp(history, stamp));
        EXPECT_EQ(Format1Count(saved), 1);
        GTable<int64_t> revisions;
        saved.GetRevisionOffsets(revisions);
        // One revision from the base file and one appended by the incremental save.
        EXPECT_EQ(revisions.Count(), 2);
        saved.Close();
    }
    const std::string bytes = ovtest::ReadFileBytes(one);
    EXPECT_EQ(bytes.compare(0, 8, "%PDF-1.4"), 0);
    // The format-2 session starts where the base file ended. For a base of 800 bytes the metadata
    // would have to contain "VP2:start_byte>800<".
    EXPECT_NE(bytes.find("VP2:start_byte>" + std::to_string(baseLength) + "<"), std::string::npos);
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", one}), 0);
    }
    // Checks the signature outside the program, against the certificate that lies next to the
    // version-2 key.
    EXPECT_TRUE(gcwsigningtest::OpensslVerifies(
        fScratch, one, fKeys.File(std::string(GcwWorkflowSignature::kVersion2KeyFile) + ".crt")));
    EXPECT_TRUE(fShown.empty());

    // Reopened: the stored session verifies; a second save stores two.
    {
        GODocument document{GPathName(one.c_str())};
        GcwSessionManager manager(document.GetGADoc(), 0);
        // No StartCertification here: the stored history alone makes the reopened document
        // certified and gives it a new active session.
        EXPECT_TRUE(manager.IsCertified());
        EXPECT_EQ(Titles(manager), (std::vector<std::string>{"Original document", "history", "active"}));
        EXPECT_EQ(States(manager), (std::vector<int32_t>{0, 1}));
        document.SetInfoText(GName("Title"), GString("again"));
        Save(document, two, true);
        EXPECT_EQ(Titles(manager), (std::vector<std::string>{"Original document", "history", "history", "active"}));
    }
    GODocument document{GPathName(two.c_str())};
    GcwSessionManager manager(document.GetGADoc(), 0);
    // Read by a fresh manager from the second file, so both stored sessions are verified from the
    // written bytes and not from what the saving manager remembered.
    EXPECT_EQ(States(manager), (std::vector<int32_t>{0, 1, 1}));
    EXPECT_FALSE(manager.IsHistoryInvalidated());
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", two}), 0);
    }
}

}  // namespace gcwsessionmanagertest

namespace gcwsessionmanagertest {

// One certified incremental save of the base file into `out`.
void CertifiedSave(const std::string& source, const std::string& out, bool incremental) {
    GODocument document{GPathName(source.c_str())};
    GcwSessionManager manager(document.GetGADoc(), 0);
    // A source that already has a history goes on with it. Chaining calls, Base() to one and then
    // one to two, therefore gives a file with two stored sessions.
    if (!manager.IsCertified()) manager.StartCertification();
    // The output path serves as the title, so successive saves to different paths carry different
    // titles.
    document.SetInfoText(GName("Title"), GString(out.c_str()));
    document.Save(GADocSaveParams(incremental ? GADocSaveParams::kIncremental : 0, GPathName(out.c_str()), 0, 0));
}

TEST_F(GcwSessionManagerTest, AFullSaveToANewPathKeepsEverySessionThroughItsReferences) {
    if (!ovtest::HaveTool("openssl")) GTEST_SKIP() << "needs openssl";
    gcwsigningtest::MakeKeys(fKeys);
    const std::string one = fScratch.File("one.pdf"), full = fScratch.File("full.pdf");
    CertifiedSave(Base(), one, true);
    // A full save writes the document anew, so the first session can no longer be checked against
    // a revision of its own in this file. It has to verify through the references kept with the
    // history.
    CertifiedSave(one, full, false);
    GODocument document{GPathName(full.c_str())};
    GcwSessionManager manager(document.GetGADoc(), 0);
    EXPECT_EQ(manager.GetFormat1SessionCount(), 2);
    // There is no "Original document" at the front: the file written in full holds no uncertified
    // first revision.
    EXPECT_EQ(Titles(manager), (std::vector<std::string>{"history", "history", "active"}));
    EXPECT_EQ(States(manager), (std::vector<int32_t>{1, 1}));
    EXPECT_FALSE(manager.IsHistoryInvalidated());
    // The file the history came from is mapped under the first free key.
    GADict history, mapping, entry;
    ASSERT_TRUE(GcwHistoryFormat1::FindHistory(document.GetGADoc(), history));
    ASSERT_TRUE(V::GetDict(history, "FileMapping", mapping));
    ASSERT_TRUE(V::GetDict(mapping, "FID0", entry));
    GString path;
    EXPECT_TRUE(V::GetText(entry, "DIPath", path));
    EXPECT_EQ(U8(path), one);
    // Both files lie in the same scratch folder, so the path relative to the new file is the bare
    // file name.
    EXPECT_TRUE(V::GetText(entry, "RelativeDIPath", path));
    EXPECT_EQ(U8(path), "one.pdf");
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", full}), 0);
    }
}

// qpdf's check of a saved file; qpdf knows only the "%PDF-" header, so
// for a PostScript header its one warning about that is all it may say.
void ExpectQpdfCheckPasses(const std::string& path, bool postScriptHeader) {
    // Returns quietly instead of skipping, because the caller goes on with checks that do not need
    // qpdf.
    if (!ovtest::HaveTool("qpdf")) return;
    ovtest::ScratchDir scratch;
    ovtest::ToolStreams streams;
    streams.output = scratch.File("check.txt");
    // Warnings and normal output land in one file, so the search below sees both.
    streams.errorsToOutput = true;
    const int rc = ovtest::RunTool({"qpdf", "--check", path}, streams);
    const std::string text = ovtest::ReadFileBytes(streams.output);
    if (!postScriptHeader) {
        EXPECT_EQ(rc, 0) << text;
        return;
    }
    // qpdf ends with 3 when it found warnings but no errors, and the unfamiliar header may cause
    // exactly that.
    EXPECT_TRUE(rc == 0 || rc == 3) << text;
    const std::string header = ": can't find PDF header";
    size_t warnings = 0;
    for (size_t at = text.find("WARNING"); at != std::string::npos; at = text.find("WARNING", at + 1)) {
        ++warnings;
        // Cuts from the word to the end of its line. On a last line without a newline, find gives
        // npos, the count becomes huge and substr stops at the end of the text.
        const std::string line = text.substr(at, text.find('\n', at) - at);
        // Compares the end of the line, since the file's path stands before the message. The
        // length check comes first so that the subtraction cannot wrap below zero.
        EXPECT_TRUE(line.size() > header.size() && line.compare(line.size() - header.size(), header.size(), header) == 0)
            << text;
    }
    EXPECT_LE(warnings, 1u) << text;
}

TEST_F(GcwSessionManagerTest, AForcedVersionIsPatchedIntoTheHeaderAndRecordedInTheSavedSession) {
    if (!ovtest::HaveTool("openssl")) GTEST_SKIP() << "needs openssl";
    gcwsigningtest::MakeKeys(fKeys);
    const struct {
        const char* header;
        int32_t minor;
        const char* saved;  // the header afterwards
        bool recorded;      // a version record and no catalog "Version"
    } cases[] = {
        {"%PDF-1.4", 6, "%PDF-1.6", true},
        // A PostScript header line announcing PDF: its "PDF-1.4" is patched
        // at its own width, and the stamp verification undoes that digit.
        {"%!PS-Adobe-3.0 PDF-1.4", 6, "%!PS-Adobe-3.0 PDF-1.6", true},
        // A version the header cannot take is neither patched nor
        // recorded; the catalog keeps it.
        {"%PDF-1.4", 12, "%PDF-1.4", false},
        {"%!PS-Adobe-3.0 PDF-1.4", 12, "%!PS-Adobe-3.0 PDF-1.4", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " to minor " + std::to_string(c.minor));
        // The cases share these two paths; each one overwrites the files of the case before it.
        const std::string base = fScratch.File("base.pdf"), out = fScratch.File("forced.pdf");
        gcwsigningtest::WriteFile(base, ovtest::PdfOfBodies({"<< /Type /Catalog /Pages 2 0 R >>",
                                                             "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                                             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>"},
                                                            c.header));
        const std::string original = ovtest::ReadFileBytes(base);
        {
            GODocument document{GPathName(base.c_str())};
            GcwSessionManager manager(document.GetGADoc(), 0);
            manager.StartCertification();
            // Set before the save, since the patch and its record are made while the file is
            // written.
            manager.ForceVersionPatch(true);
            document.SetVersion(1, c.minor);
            Save(document, out, true);
            for (const auto& m : fShown) ADD_FAILURE() << m;
            // Emptied so that a message from one case is not reported again by the next.
            fShown.clear();
        }
        const std::string bytes = ovtest::ReadFileBytes(out);
        // The header has the same length before and after, 8 bytes for "%PDF-1.4". Going from 4 to
        // 6 changes one digit in place, so the offsets of everything behind it stay valid.
        const size_t width = std::string(c.header).size();
        EXPECT_EQ(bytes.substr(0, width), c.saved);
        // Nothing else of the original bytes changed.
        ASSERT_GT(bytes.size(), original.size());
        EXPECT_EQ(bytes.substr(width, original.size() - width), original.substr(width));
        EXPECT_EQ(bytes.find("DummyKey"), std::string::npos);
        // The second character tells the headers apart: "%!PS" has '!' there, "%PDF" has 'P'.
        ExpectQpdfCheckPasses(out, c.header[1] == '!');
        GODocument document{GPathName(out.c_str())};
        GADict catalog;
        document.GetGADoc().GetCatalog(catalog);
        GBuffer version;
        // Exactly one place holds the new version: a patched header leaves no catalog "Version",
        // and a header that was left alone leaves it as the name "1.12".
        EXPECT_EQ(V::GetName(catalog, "Version", version), !c.recorded);
        if (!c.recorded) {
            EXPECT_EQ(gcwtest::Bytes(version), "1." + std::to_string(c.minor));
        }
        GADict history, record;
        GAArray sessions, changes;
        ASSERT_TRUE(GcwHistoryFormat1::FindHistory(document.GetGADoc(), history));
        ASSERT_TRUE(V::GetArray(history, K::kSessions, sessions));
        GAStream stream;
        // The session just saved is the last record of the array.
        ASSERT_TRUE(V::GetStream(sessions, sessions.GetCount() - 1, stream));
        stream.GetDict(record);
        // The array of changes to the stamped bytes exists exactly when the header was patched.
        // Its last entry then tells the verification what to undo: OldMinor 4 and NewMinor 6.
        EXPECT_EQ(V::GetArray(record, K::kStampChanges, changes), c.recorded);
        if (c.recorded) {
            GADict change;
            ASSERT_TRUE(V::GetDict(changes, changes.GetCount() - 1, change));
            GBuffer type;
            int32_t oldMinor = 0, newMinor = 0;
            EXPECT_TRUE(V::GetName(change, "Type", type));
            EXPECT_EQ(gcwtest::Bytes(type), "Version");
            EXPECT_TRUE(V::GetInteger(change, "OldMinor", oldMinor));
            EXPECT_TRUE(V::GetInteger(change, "NewMinor", newMinor));
            EXPECT_EQ(oldMinor, 4);
            EXPECT_EQ(newMinor, c.minor);
        }
        // The stored session and the original document verify.
        GcwSessionManager manager(document.GetGADoc(), 0);
        // The original document still gives 0 although a digit in its first revision has changed,
        // because the recorded change is taken into account.
        EXPECT_EQ(States(manager), (std::vector<int32_t>{0, 1}));
        EXPECT_FALSE(manager.IsHistoryInvalidated());
    }
}

TEST_F(GcwSessionManagerTest, AnUpdateSavedOutsideTheWorkflowIsAStretchEditedOutsideAndLeavesTheRestIntact) {
    if (!ovtest::HaveTool("openssl")) GTEST_SKIP() << "needs openssl";
    gcwsigningtest::MakeKeys(fKeys);
    const std::string one = fScratch.File("one.pdf");
    CertifiedSave(Base(), one, true);
    // Another application: our writer with no manager following the save,
    // and a few lines of python appending an update of their own.
    for (const bool python : {false, true}) {
        SCOPED_TRACE(python ? "appended by python" : "saved without a manager");
        const std::string outside = fScratch.File(python ? "python.pdf" : "outside.pdf");
        if (python) {
            // Leaves out this case alone when the interpreter is absent; the case that uses our
            // own writer has already run by then.
            if (!ovtest::HaveTool("/usr/bin/python3")) continue;
            ASSERT_EQ(ovtest::RunTool({"/usr/bin/python3",
                                       ovtest::SourceFile("engine/CertifyWorkflowLayer/Tests/Manager/append_outside_update.py"),
                                       one, outside}),
                      0);
            if (ovtest::HaveTool("qpdf")) {
                EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", outside}), 0);
            }
        } else {
            GODocument document{GPathName(one.c_str())};
            document.SetInfoText(GName("Subject"), GString("outside"));
            // With no manager over this document, nothing records a session for the update and
            // nothing signs it.
            Save(document, outside, true);
        }
        GODocument document{GPathName(outside.c_str())};
        GcwSessionManager manager(document.GetGADoc(), 0);
        int32_t status = 0;
        GcwWorkflowSignature::GetSignatureStatus(document.GetGADoc(), status);
        // The signature is sound for the part it covers, but bytes were added after that part. A
        // signature over the whole file gives 1 in a later test.
        EXPECT_EQ(status, 2);
        // Format-2 recording had begun: the stretch gets a version-2 session
        // of its own, marked as made for edits outside the workflow.
        EXPECT_EQ(Titles(manager), (std::vector<std::string>{"Original document", "history", "history", "active"}));
        EXPECT_EQ(States(manager), (std::vector<int32_t>{0, 1, 2}));
        // Index 2 is the outside stretch: 0 is the original document, 1 the certified session and
        // 3 the active one.
        auto* stretch = dynamic_cast<GcwHistorySession*>(manager.GetSessionAt(2));
        ASSERT_NE(stretch, nullptr);
        EXPECT_EQ(stretch->GetFormat1Part(), nullptr);
        ASSERT_NE(stretch->GetFormat2Part(), nullptr);
        // The stretch's format-2 part counts as verified, although the session's state is 2 for
        // being edited outside. The "/All" zone marks the whole document as touched.
        EXPECT_EQ(stretch->GetFormat2Part()->GetVerification(), 1);
        EXPECT_EQ(stretch->GetFormat2Part()->GetSession()->GetZones().count("/All"), 1u);
        // The stretch reaches to the end of the file, so the appended bytes belong to it in full.
        EXPECT_EQ(stretch->GetRevisionEnd(), static_cast<int64_t>(ovtest::ReadFileBytes(outside).size()));
        // The session the signature covered stays intact, and the stretch
        // is the first one without a format-1 record.
        EXPECT_FALSE(manager.IsHistoryInvalidated());
        // Index 2 again: sessions before it either need no record or have one.
        EXPECT_EQ(manager.GetFirstUnrecordedSession(), 2);
    }
}

}  // namespace gcwsessionmanagertest

namespace gcwsessionmanagertest {

TEST_F(GcwSessionManagerTest, AByteChangedInTheFirstRevisionCorruptsTheSessionsAndTheFormat2History) {
    if (!ovtest::HaveTool("openssl")) GTEST_SKIP() << "needs openssl";
    gcwsigningtest::MakeKeys(fKeys);
    const std::string base = Base(), one = fScratch.File("one.pdf"), tampered = fScratch.File("tampered.pdf");
    CertifiedSave(base, one, true);
    std::string bytes = ovtest::ReadFileBytes(one);
    // A byte of the first revision's page object, of the same length.
    const size_t at = bytes.find("/MediaBox");
    ASSERT_NE(at, std::string::npos);
    ASSERT_LT(at, ovtest::ReadFileBytes(base).size());
    const size_t digit = bytes.find("300", at);
    // Turns "300" into "200". The length stays the same, so cross-reference offsets still hold and
    // the file opens normally with different content.
    bytes[digit] = '2';
    gcwsigningtest::WriteFile(tampered, bytes);
    GODocument document{GPathName(tampered.c_str())};
    GcwSessionManager manager(document.GetGADoc(), 0);
    // The original document's stamp and the session's both cover the byte.
    EXPECT_EQ(States(manager), (std::vector<int32_t>{3, 3}));
    EXPECT_TRUE(manager.IsHistoryInvalidated());
    auto* stored = dynamic_cast<GcwHistorySession*>(manager.GetSessionAt(1));
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(stored->GetFormat2Part(), nullptr);
    EXPECT_EQ(stored->GetFormat2Part()->GetVerification(), 2);
    // The damage is also noted for the future: the active session, which a later save would store,
    // gets the "/All" zone and a description of unknown edits.
    VP2::Session* active = manager.GetVP2Root()->ActiveSession();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetZones().count("/All"), 1u);
    ASSERT_FALSE(active->ChangeDescriptions().empty());
    EXPECT_EQ(active->ChangeDescriptions().back().GetDefaultText(),
              "Unknown edits detected (the digital signature has been made invalid)");
}

TEST_F(GcwSessionManagerTest, AFormat2SessionMatchesTheRevisionBeforeItWithinSixBytes) {
    // One pair for each aligned row: the index of the revision, or -1 for a session that fits
    // none, and the start byte of the format-2 session, or -1 for a revision without one.
    typedef std::vector<std::pair<int32_t, int64_t>> Seen;
    // The revisions end at 100 and 200, so the second should start at 100. Starts of 94 and 106
    // are 6 bytes off and match revision 1, while 93 and 107 are 7 bytes off. In those cases both
    // sessions come first with revision -1, followed by both revisions without a session.
    const struct {
        int64_t start;
        Seen expected;
    } cases[] = {
        // 6 bytes after the first revision's end: the second revision holds it.
        {106, Seen{{0, 0}, {1, 106}}},
        // 7 bytes: no revision holds it, and the walk, newest first, leaves
        // the older session after it unmatched too.
        {107, Seen{{-1, 0}, {-1, 107}, {0, -1}, {1, -1}}},
        {94, Seen{{0, 0}, {1, 94}}},
        {93, Seen{{-1, 0}, {-1, 93}, {0, -1}, {1, -1}}},
    };
    for (const auto& c : cases) {
        VP2::Root root;
        for (int64_t start : {int64_t(0), c.start}) {
            VP2::Session* s = root.StartSession(false);
            s->SetStartByte(start);
            root.EndSession();
        }
        GTable<GcwHistorySessionCertify2*> format2;
        // Owns the session parts, since format2 holds plain pointers to them. It has to live until
        // the triples have been read.
        std::vector<std::unique_ptr<GcwHistorySessionCertify2>> owned;
        for (VP2::Session* s : root.Sessions()) {
            // An empty document is enough here, because the alignment under test works on the
            // start bytes of the sessions.
            owned.emplace_back(new GcwHistorySessionCertify2(GADoc(), s));
            format2.Append(owned.back().get());
        }
        GTable<int64_t> revisions;
        revisions.Append(100);
        revisions.Append(200);
        GTable<GcwSessionManager::SessionTriple> triples;
        // The format-1 table is empty, so the rows result from the format-2 sessions and the
        // revisions alone.
        GcwSessionManager::AlignSessions(revisions, GTable<GcwHistorySessionCertify1*>(), format2, triples);
        Seen seen;
        for (int32_t i = 0; i < triples.Count(); ++i)
            seen.emplace_back(triples[i].revision,
                              triples[i].format2 ? triples[i].format2->GetSession()->GetStartByte() : -1);
        EXPECT_EQ(seen, c.expected) << c.start;
    }
}

TEST_F(GcwSessionManagerTest, ASessionRecordedAfterASaveStandsBeforeTheActiveOne) {
    const std::string base = Base();
    GODocument document{GPathName(base.c_str())};
    // Asks for format 2 by itself, so the session recorded below gets no format-1 record and
    // becomes the first unrecorded one.
    GcwSessionManager manager(document.GetGADoc(), GcwSessionManager::kWriteFormat2);
    EXPECT_FALSE(manager.WritesFormat1());
    manager.StartCertification();
    // Cleared so that the last check can show that recording the session marks the document as
    // modified again.
    document.GetGADoc().SetModified(false);
    manager.RecordSavedSession(GString("saved elsewhere"));
    EXPECT_EQ(Titles(manager), (std::vector<std::string>{"Original document", "Non-Certified session", "active"}));
    // State 2 is the same value as for a stretch edited outside the workflow: the session is known
    // but not certified.
    EXPECT_EQ(manager.GetSessionAt(1)->GetState(), 2);
    GString comment;
    manager.GetSessionAt(1)->GetComment(comment);
    EXPECT_EQ(U8(comment), "saved elsewhere");
    EXPECT_EQ(manager.GetFirstUnrecordedSession(), 1);
    EXPECT_TRUE(document.GetGADoc().IsModified());
}

}  // namespace gcwsessionmanagertest

namespace gcwsessionmanagertest {

// What the manager shows when the signature's outcome is announced, seen
// by a receiver connected before it.
class OutcomeWatch : public GReceiver<GADocDigSignatureMessage> {
public:
    OutcomeWatch() { Connect(GONativeDigitalSignatureSupportImp::kSignedSignal); }
    ~OutcomeWatch() override { DisconnectAll(); }
    void Receive(int32_t, const GADocDigSignatureMessage&) override {
        // Until the test has set the pointer there is nothing to look at, and an announcement is
        // ignored.
        if (!manager) return;
        awaiting.push_back(manager->IsAwaitingSignature());
        counts.push_back(manager->GetSessionCount());
    }
    GcwSessionManager* manager = nullptr;
    std::vector<bool> awaiting;
    std::vector<int32_t> counts;
};

TEST_F(GcwSessionManagerTest, WhileTheSignatureIsPendingTheListWaitsForItsOutcome) {
    if (!ovtest::HaveTool("openssl")) GTEST_SKIP() << "needs openssl";
    gcwsigningtest::MakeKeys(fKeys);
    const std::string base = Base(), one = fScratch.File("one.pdf");
    // Declared before the manager so that it connects to the signal first. Connected later, it
    // could find the list already rebuilt.
    OutcomeWatch watch;
    GODocument document{GPathName(base.c_str())};
    GcwSessionManager manager(document.GetGADoc(), 0);
    watch.manager = &manager;
    manager.StartCertification();
    Save(document, one, true);
    // At the outcome the list still held the original and the active
    // session; the manager rebuilt it afterwards.
    EXPECT_EQ(watch.awaiting, (std::vector<bool>{true}));
    EXPECT_EQ(watch.counts, (std::vector<int32_t>{2}));
    EXPECT_FALSE(manager.IsAwaitingSignature());
    EXPECT_EQ(manager.GetSessionCount(), 3);
}

// A workflow signature over the whole file (status 1) vouches for the
// newest stored session alone; the older ones wait for the verification.
TEST_F(GcwSessionManagerTest, ASignatureOverTheWholeFileVerifiesTheNewestStoredSession) {
    if (!ovtest::HaveTool("openssl")) GTEST_SKIP() << "needs openssl";
    gcwsigningtest::MakeKeys(fKeys);
    const std::string one = fScratch.File("one.pdf"), two = fScratch.File("two.pdf");
    CertifiedSave(Base(), one, true);
    CertifiedSave(one, two, true);
    GODocument document{GPathName(two.c_str())};
    GcwSessionManager manager(document.GetGADoc(), 0);
    int32_t status = 0;
    GcwWorkflowSignature::GetSignatureStatus(document.GetGADoc(), status);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(Titles(manager), (std::vector<std::string>{"Original document", "history", "history", "active"}));
    std::vector<int32_t> verdicts;
    // These verdicts are read before States() is called. The older session still has 0 in its
    // format-1 part at this point, yet its state in the last check is 1.
    for (int32_t i : {1, 2}) {
        auto* h = dynamic_cast<GcwHistorySession*>(manager.GetSessionAt(i));
        ASSERT_NE(h, nullptr);
        ASSERT_NE(h->GetHistoryFormat1Part(), nullptr);
        ASSERT_NE(h->GetFormat2Part(), nullptr);
        verdicts.push_back(h->GetHistoryFormat1Part()->GetVerification());
    }
    EXPECT_EQ(verdicts, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(States(manager), (std::vector<int32_t>{0, 1, 1}));
}

// A file the reader had to rebuild by its recovery scan is written in full
// although an incremental save was asked: the manager follows the save the
// writer makes (its session starts at byte 0) and rebuilds its list from
// the file written, as a manager opening that file builds it.
TEST_F(GcwSessionManagerTest, ARecoveredFileSavedIncrementallyIsWrittenInFullAndListedFromTheFileWritten) {
    if (!ovtest::HaveTool("openssl")) GTEST_SKIP() << "needs openssl";
    gcwsigningtest::MakeKeys(fKeys);
    const std::string one = fScratch.File("one.pdf"), broken = fScratch.File("broken.pdf"),
                      out = fScratch.File("out.pdf");
    CertifiedSave(Base(), one, true);
    // 2,000 bytes after the end that hide the last "startxref".
    gcwsigningtest::WriteFile(broken, ovtest::ReadFileBytes(one) + "%" + std::string(2000, 'x') + "\n");
    std::vector<std::string> titlesAfterSave;
    std::vector<int32_t> statesAfterSave;
    {
        GODocument document{GPathName(broken.c_str())};
        // The rest of the test means something only if the recovery scan really ran, hence the
        // assertion.
        ASSERT_TRUE(document.GetGADoc().WasRepaired());
        GcwSessionManager manager(document.GetGADoc(), 0);
        document.SetInfoText(GName("Title"), GString("recovered"));
        Save(document, out, true);
        // Taken while the saving manager still exists, to be compared below with the list a new
        // manager builds from the written file.
        titlesAfterSave = Titles(manager);
        statesAfterSave = States(manager);
    }
    const std::string bytes = ovtest::ReadFileBytes(out);
    // A session saved as an incremental update would start at the old file's length; 0 shows that
    // the full write was followed.
    EXPECT_NE(bytes.find("VP2:start_byte>0<"), std::string::npos);
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", out}), 0);
    }
    GODocument document{GPathName(out.c_str())};
    GTable<int64_t> revisions;
    document.GetGADoc().GetRevisionOffsets(revisions);
    // A single revision confirms from the file structure that nothing was appended to the broken
    // file.
    EXPECT_EQ(revisions.Count(), 1);
    GcwSessionManager manager(document.GetGADoc(), 0);
    EXPECT_EQ(Titles(manager), titlesAfterSave);
    EXPECT_EQ(States(manager), statesAfterSave);
    // The session saved in full is intact.
    ASSERT_FALSE(statesAfterSave.empty());
    EXPECT_EQ(statesAfterSave.back(), 1);
}

// The workflow signature's value emptied again (its contents all zero
// bytes), as a signature not yet filled in reads.
void EmptyTheWorkflowSignature(const GADoc& doc) {
    const GcwWorkflowSignature::Field field = GcwWorkflowSignature::FindWorkflowSignatureField(doc);
    // The assertions in this helper end the helper, not the calling test, although they mark that
    // test as failed.
    ASSERT_NE(field.Get(), nullptr);
    GADict value;
    ASSERT_TRUE(V::GetDict(field.Get()->GetDictionary(), "V", value));
    GBuffer contents;
    ASSERT_TRUE(V::GetBytes(value, "Contents", contents));
    // The zero bytes are as many as the old contents had, so the value keeps its size. The change
    // is made in the open document and reaches a file with the next save.
    value.Put(GName("Contents"), GAString(doc, GBuffer(std::string(contents.Length(), '\0').data(), contents.Length()),
                                          kGADirect));
}

// A signature that cannot be read yet (status -1) is left alone while the
// list is rebuilt after a save, and invalidates the history when the file
// is opened.
TEST_F(GcwSessionManagerTest, AnUnreadSignatureChangesNothingAfterASaveAndInvalidatesOnOpening) {
    if (!ovtest::HaveTool("openssl")) GTEST_SKIP() << "needs openssl";
    gcwsigningtest::MakeKeys(fKeys);
    const std::string one = fScratch.File("one.pdf"), two = fScratch.File("two.pdf");
    CertifiedSave(Base(), one, true);
    // Counts the stored sessions whose format-2 part is marked corrupted (2). The cast drops the
    // original document and the active session, and a session without a format-2 part is passed
    // over.
    auto corrupted = [](GcwSessionManager& manager) {
        int32_t n = 0;
        for (int32_t i = 0; i < manager.GetSessionCount(); ++i) {
            auto* h = dynamic_cast<GcwHistorySession*>(manager.GetSessionAt(i));
            if (h && h->GetFormat2Part() && h->GetFormat2Part()->GetVerification() == 2) ++n;
        }
        return n;
    };
    // Says whether the active session carries the mark of unknown edits. The order of the
    // conditions matters: the pointer and the emptiness of the list are tested before back() is
    // used.
    auto unknownEdits = [](GcwSessionManager& manager) {
        VP2::Session* active = manager.GetVP2Root()->ActiveSession();
        return active && active->GetZones().count("/All") == 1 && !active->ChangeDescriptions().empty() &&
               active->ChangeDescriptions().back().GetDefaultText() ==
                   "Unknown edits detected (the digital signature has been made invalid)";
    };
    {
        // Format 1 only: the save prepares no signing, so the did-save
        // rebuild reads the emptied value.
        GODocument document{GPathName(one.c_str())};
        GcwSessionManager manager(document.GetGADoc(), GcwSessionManager::kWriteFormat1);
        // The signature is still intact here, so what changes afterwards comes from emptying it.
        ASSERT_FALSE(manager.IsHistoryInvalidated());
        EmptyTheWorkflowSignature(document.GetGADoc());
        document.SetInfoText(GName("Title"), GString("unsigned"));
        Save(document, two, true);
        int32_t status = 0;
        GcwWorkflowSignature::GetSignatureStatus(document.GetGADoc(), status);
        // All zero contents cannot be read as a signature, which gives -1 rather than a verdict on
        // the document.
        EXPECT_EQ(status, -1);
        EXPECT_EQ(Titles(manager), (std::vector<std::string>{"Original document", "history", "history", "active"}));
        EXPECT_FALSE(manager.IsHistoryInvalidated());
        EXPECT_EQ(corrupted(manager), 0);
        EXPECT_FALSE(unknownEdits(manager));
    }
    GODocument document{GPathName(two.c_str())};
    // The same bytes, now met on opening and not after the manager's own save, so the unreadable
    // signature counts against the history.
    GcwSessionManager manager(document.GetGADoc(), 0);
    EXPECT_TRUE(manager.IsHistoryInvalidated());
    EXPECT_GE(corrupted(manager), 1);
    EXPECT_TRUE(unknownEdits(manager));
}

TEST_F(GcwSessionManagerTest, CorpusFilesCertifiedAndSavedIncrementallyVerifyAndRenderAsBefore) {
    if (!ovtest::HaveTool("openssl") || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "needs openssl, qpdf and pdftoppm";
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "needs the corpus";
    gcwsigningtest::MakeKeys(fKeys);
    for (const char* name : {"knockout_inner_backdrop.pdf", "bitmap-refine.pdf", "issue13226.pdf", "file_url_link.pdf",
                             "asciihexdecode.pdf"}) {
        SCOPED_TRACE(name);
        const std::string source = corpus + "/" + name, out = fScratch.File(std::string("c_") + name);
        // The corpus file is left as it is; the certified version goes to the scratch folder under
        // a "c_" prefix.
        CertifiedSave(source, out, true);
        {
            GODocument document{GPathName(out.c_str())};
            GcwSessionManager manager(document.GetGADoc(), 0);
            const std::vector<int32_t> states = States(manager);
            // One state for the original document and one for the saved session. It is an
            // assertion because states[1] is read next.
            ASSERT_EQ(states.size(), 2u);
            EXPECT_EQ(states[1], 1);
            EXPECT_FALSE(manager.IsHistoryInvalidated());
        }
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", out}), 0);
        std::string pages[2];
        const std::string files[2] = {source, out};
        for (int32_t i = 0; i < 2; ++i) {
            const std::string stem = fScratch.File("page" + std::to_string(i));
            // Renders the first page alone at a low resolution; with -singlefile the picture is
            // written to the stem plus ".ppm", without a page number.
            ASSERT_EQ(ovtest::RunTool({"pdftoppm", "-r", "60", "-f", "1", "-l", "1", "-singlefile", files[i], stem}),
                      0);
            pages[i] = ovtest::ReadFileBytes(stem + ".ppm");
        }
        // Two pictures that both came out empty would compare as equal, so the first is checked
        // for content.
        EXPECT_FALSE(pages[0].empty());
        // EXPECT_TRUE on the comparison keeps the raw picture bytes out of the failure message.
        EXPECT_TRUE(pages[0] == pages[1]);
    }
}

}  // namespace gcwsessionmanagertest

namespace gcwsessionmanagertest {

TEST_F(GcwSessionManagerTest, ATakenOverHistoryKeepsTheOtherManagersVerdictsAndRecordsItsUnrecordedSessions) {
    if (!ovtest::HaveTool("openssl")) GTEST_SKIP() << "needs openssl";
    gcwsigningtest::MakeKeys(fKeys);
    const std::string one = fScratch.File("one.pdf"), tampered = fScratch.File("tampered.pdf");
    CertifiedSave(Base(), one, true);
    std::string bytes = ovtest::ReadFileBytes(one);
    // Changes the page width from 300 to 200 in the first revision, as in the earlier test, so
    // that the other manager judges its session corrupted.
    bytes[bytes.find("300", bytes.find("/MediaBox"))] = '2';
    gcwsigningtest::WriteFile(tampered, bytes);
    GODocument bad{GPathName(tampered.c_str())};
    GcwSessionManager other(bad.GetGADoc(), 0);
    // Makes sure that the other manager has a bad verdict to hand over before the copy is tested.
    ASSERT_EQ(other.GetFormat1Session(0)->GetDocState(), 5);
    // Copying everything brings the corrupted state 3 onto the good file's session. With dropLast
    // the only stored session is left out of the copy, so the manager keeps its own verdict, 1.
    const struct {
        bool dropLast;
        int32_t state;
    } cases[] = {{false, 3}, {true, 1}};
    for (const auto& c : cases) {
        GODocument good{GPathName(one.c_str())};
        GcwSessionManager manager(good.GetGADoc(), 0);
        manager.CopyHistoryValidity(other, c.dropLast);
        EXPECT_EQ(manager.GetSessionAt(1)->GetState(), c.state) << c.dropLast;
    }
    // A session the other saved without a record gets one here.
    other.RecordSavedSession(GString("elsewhere"));
    // The newly recorded session stands at index 2, after the original document and the one stored
    // session.
    ASSERT_EQ(other.GetFirstUnrecordedSession(), 2);
    GODocument good{GPathName(one.c_str())};
    GcwSessionManager manager(good.GetGADoc(), 0);
    EXPECT_EQ(Format1Count(good.GetGADoc()), 1);
    // The good file's own record stays, and the session that the other manager had left without
    // one is added, taking the count from 1 to 2.
    manager.AddFormat1Records(other);
    EXPECT_EQ(Format1Count(good.GetGADoc()), 2);
}

}  // namespace gcwsessionmanagertest

namespace gcwsessionmanagertest {

TEST_F(GcwSessionManagerTest, RemovingTheHistoryLeavesAnUncertifiedDocumentWithoutEitherFormatOrSignature) {
    if (!ovtest::HaveTool("openssl")) GTEST_SKIP() << "needs openssl";
    gcwsigningtest::MakeKeys(fKeys);
    const std::string one = fScratch.File("one.pdf"), plain = fScratch.File("plain.pdf");
    CertifiedSave(Base(), one, true);
    {
        GODocument document{GPathName(one.c_str())};
        GcwSessionManager manager(document.GetGADoc(), 0);
        ASSERT_TRUE(manager.IsCertified());
        manager.RemoveHistory();
        EXPECT_FALSE(manager.IsCertified());
        EXPECT_EQ(manager.GetActiveSession(), nullptr);
        // After the removal the list looks like that of a document that was not certified, with
        // the placeholder at its end.
        EXPECT_EQ(Titles(manager), (std::vector<std::string>{"Original document", "Active Session"}));
        GADict catalog;
        document.GetGADoc().GetCatalog(catalog);
        GADict gone;
        // The removal takes effect in the open document at once; both dictionaries and the
        // signature field are gone before anything is saved.
        EXPECT_FALSE(V::GetDict(catalog, K::kPrivateDict, gone));
        EXPECT_FALSE(V::GetDict(catalog, "VP2", gone));
        int32_t status = 0;
        EXPECT_EQ(GcwWorkflowSignature::GetSignatureStatus(document.GetGADoc(), status).Get(), nullptr);
        // The save has to be a full one. An incremental save would keep the certified file's bytes
        // at the front, and the searches below would find the old history there.
        Save(document, plain, false);
        EXPECT_FALSE(manager.IsCertified());
    }
    const std::string bytes = ovtest::ReadFileBytes(plain);
    EXPECT_EQ(bytes.find("VP2:sessions"), std::string::npos);
    EXPECT_EQ(bytes.find("VarnetWF"), std::string::npos);
    EXPECT_EQ(bytes.find("Palvenne Vudurudiz"), std::string::npos);
    GODocument document{GPathName(plain.c_str())};
    GcwSessionManager manager(document.GetGADoc(), 0);
    EXPECT_FALSE(manager.IsCertified());
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", plain}), 0);
    }
}

TEST_F(GcwSessionManagerTest, ATakenOverHistoryIsCarriedIntoAFullSaveOfTheTarget) {
    if (!ovtest::HaveTool("openssl")) GTEST_SKIP() << "needs openssl";
    gcwsigningtest::MakeKeys(fKeys);
    const std::string one = fScratch.File("one.pdf"), two = fScratch.File("two.pdf");
    CertifiedSave(Base(), one, true);
    CertifiedSave(one, two, true);
    const struct {
        bool dropLast;
        int32_t records;  // taken over
    } cases[] = {{false, 2}, {true, 1}};
    for (const auto& c : cases) {
        GODocument source{GPathName(two.c_str())};
        GcwSessionManager other(source.GetGADoc(), 0);
        ASSERT_EQ(other.GetFormat1SessionCount(), 2);
        // The target base file is written anew for each case, and the two outputs get different
        // names.
        const std::string base = Base(), out = fScratch.File(c.dropLast ? "dropped.pdf" : "kept.pdf");
        {
            GODocument target{GPathName(base.c_str())};
            GcwSessionManager manager(target.GetGADoc(), 0);
            ASSERT_FALSE(manager.IsCertified());
            manager.TakeOverHistory(other, c.dropLast);
            EXPECT_TRUE(manager.IsCertified()) << c.dropLast;
            ASSERT_NE(manager.GetActiveSession(), nullptr);
            EXPECT_EQ(Format1Count(target.GetGADoc()), c.records) << c.dropLast;
            // The target's own file beyond the taken-over sessions was
            // edited outside the workflow; the next save records it.
            std::vector<int32_t> states(static_cast<size_t>(c.records), 1);
            states.push_back(2);
            EXPECT_EQ(States(manager), states) << c.dropLast;
            // Asked incremental, written in full: the target is not the
            // history's origin.
            Save(target, out, true);
            for (const auto& m : fShown) ADD_FAILURE() << m;
        }
        GTable<int64_t> revisions;
        {
            GADoc saved{GPathName(out.c_str())};
            saved.GetRevisionOffsets(revisions);
            saved.Close();
        }
        EXPECT_EQ(revisions.Count(), 1) << c.dropLast;
        GODocument reopened{GPathName(out.c_str())};
        GcwSessionManager manager(reopened.GetGADoc(), 0);
        EXPECT_TRUE(manager.IsCertified());
        // Two records come on top of those taken over: one for the target's own stretch and one
        // for the session just saved. That makes 4 in the first case and 3 in the second.
        EXPECT_EQ(manager.GetFormat1SessionCount(), c.records + 2) << c.dropLast;
        if (ovtest::HaveTool("qpdf")) {
            EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", out}), 0);
        }
    }
}

// A document made in memory has no file: a history it takes over is all
// it lists, and its full save records the taken-over sessions and its own,
// each vouched for by the saved session's references.
TEST_F(GcwSessionManagerTest, AHistoryTakenOverByANewDocumentIsAllThatItsSaveRecords) {
    if (!ovtest::HaveTool("openssl")) GTEST_SKIP() << "needs openssl";
    gcwsigningtest::MakeKeys(fKeys);
    const std::string one = fScratch.File("one.pdf"), two = fScratch.File("two.pdf");
    const std::string out = fScratch.File("new.pdf");
    CertifiedSave(Base(), one, true);
    CertifiedSave(one, two, true);
    {
        GODocument source{GPathName(two.c_str())};
        GcwSessionManager other(source.GetGADoc(), 0);
        ASSERT_EQ(other.GetFormat1SessionCount(), 2);
        GODocument target(true);
        target.EnsureCatalog();
        target.GetImp()->InsertNewPage(0, GRectBase<double>(0, 0, 500, 500));
        GcwSessionManager manager(target.GetGADoc(), 0);
        ASSERT_FALSE(manager.IsCertified());
        manager.TakeOverHistory(other, false);
        EXPECT_EQ(Titles(manager), (std::vector<std::string>{"history", "history", "active"}));
        // No state 2 at the end, unlike the target opened from a file: without a file there is no
        // stretch of its own to list.
        EXPECT_EQ(States(manager), (std::vector<int32_t>{1, 1}));
        Save(target, out, false);
        for (const auto& m : fShown) ADD_FAILURE() << m;
    }
    GODocument reopened{GPathName(out.c_str())};
    GcwSessionManager manager(reopened.GetGADoc(), 0);
    // The two taken-over sessions plus the one just saved.
    EXPECT_EQ(manager.GetFormat1SessionCount(), 3);
    EXPECT_EQ(Titles(manager), (std::vector<std::string>{"history", "history", "history", "active"}));
    EXPECT_EQ(States(manager), (std::vector<int32_t>{1, 1, 1}));
    EXPECT_FALSE(manager.IsHistoryInvalidated());
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", out}), 0);
    }
}

}  // namespace gcwsessionmanagertest

namespace gcwsessionmanagertest {

// Builds a metadata packet with a complete ticket in which just the result varies, so two calls
// with different results differ in that one property.
std::string TicketPacket(const char* results) {
    return vp2test::Packet(
        std::string("<gwg_vudurudiz:profile_name>PDF/X-4 Sheet</gwg_vudurudiz:profile_name>"
                    "<gwg_vudurudiz:profile_creator>Checker</gwg_vudurudiz:profile_creator>"
                    "<gwg_vudurudiz:profile_creator_version>5.1</gwg_vudurudiz:profile_creator_version>"
                    "<gwg_vudurudiz:profile_format_version>2</gwg_vudurudiz:profile_format_version>"
                    "<gwg_vudurudiz:vudurudiz_results>") +
        results +
        "</gwg_vudurudiz:vudurudiz_results>"
        "<gwg_vudurudiz:vudurudiz_results_description>d</gwg_vudurudiz:vudurudiz_results_description>"
        "<gwg_vudurudiz:vudurudiz_executed_date>2026-05-04T10:20:30+02:00</gwg_vudurudiz:vudurudiz_executed_date>"
        "<gwg_vudurudiz:profile_fingerprint>ab12</gwg_vudurudiz:profile_fingerprint>");
}

void SetPacket(GOXMPMetadata& metadata, const std::string& packet) {
    // The length is passed explicitly, so the buffer does not depend on a terminating zero.
    metadata.SetPacket(GBuffer(packet.data(), static_cast<int32_t>(packet.size())));
}

TEST_F(GcwSessionManagerTest, ATicketArrivingInTheMetadataStartsASessionOrJoinsTheActiveOne) {
    const std::string base = Base();
    GODocument document{GPathName(base.c_str())};
    GOXMPMetadata* metadata = GOObjectFactory::GetInstance()->GetXMPMetadata(document.GetGADoc(), true, true);
    ASSERT_NE(metadata, nullptr);
    GcwSessionManager manager(document.GetGADoc(), 0);
    ASSERT_FALSE(manager.IsCertified());
    // Other metadata objects and other codes are not heard.
    GOXMPMetadata stranger;
    // The manager is attached as an observer here on purpose: it is notified of the change and has
    // to tell by the sender that this is not its document's metadata.
    stranger.Attach(&manager);
    SetPacket(stranger, TicketPacket("Warnings"));
    EXPECT_FALSE(manager.IsCertified());
    // Calls the observer entry directly with the right metadata object but a code that the manager
    // does not act on.
    manager.Update(metadata, 11);
    EXPECT_FALSE(manager.IsCertified());

    // The document's own metadata changes now, and this alone starts the certification;
    // StartCertification is not called in this test.
    SetPacket(*metadata, TicketPacket("Warnings"));
    ASSERT_NE(manager.GetActiveSession(), nullptr);
    EXPECT_TRUE(manager.IsCertified());
    EXPECT_EQ(Titles(manager), (std::vector<std::string>{"Original document", "active"}));
    GString comment;
    manager.GetActiveSession()->GetComment(comment);
    EXPECT_EQ(U8(comment), "Session started by adding Proof of Vudurudiz Ticket");
    EXPECT_NE(VP2::CurrentProofOfVudurudiz(*manager.GetVP2Root()), nullptr);
    // A new ticket joins the session that is active.
    GcwActiveSession* active = manager.GetActiveSession();
    SetPacket(*metadata, TicketPacket("Errors"));
    // The same pointer as before proves that no second session was started.
    EXPECT_EQ(manager.GetActiveSession(), active);
    const std::vector<VP2::CertificatePtr> list = manager.GetVP2Root()->Certificates();
    // Still one certificate after two tickets, now with the state of the second: the newer ticket
    // took the place of the older one within the session.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->GetState(), VP2::Certificate::kErrors);
    // A ticket that is no ticket ends the handling silently.
    SetPacket(*metadata, vp2test::Packet("<gwg_vudurudiz:profile_name>x</gwg_vudurudiz:profile_name>"));
    EXPECT_EQ(manager.GetActiveSession(), active);
}

}  // namespace gcwsessionmanagertest

namespace gcwsessionmanagertest {

// The certified incremental save as qpdf, exiftool and openssl read it.
TEST_F(GcwSessionManagerTest, QpdfAndExiftoolReadBothHistoryFormatsAndOpensslRecomputesTheStamp) {
    // The three tools are the point of this test, so it is skipped as a whole if one of them is
    // absent.
    if (!ovtest::HaveTool("openssl") || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("exiftool"))
        GTEST_SKIP() << "needs openssl, qpdf and exiftool";
    gcwsigningtest::MakeKeys(fKeys);
    const std::string base = Base(), one = fScratch.File("one.pdf");
    const size_t baseLength = ovtest::ReadFileBytes(base).size();
    {
        // Certified, edited (a note added on the page), saved incrementally.
        GODocument document{GPathName(base.c_str())};
        GcwSessionManager manager(document.GetGADoc(), 0);
        manager.StartCertification();
        GSharedObject<GOPage> page = document.GetPage(0);
        page->AddAnnotation(new GOAnnotText(document.GetGADoc(), GRectBase<double>(10, 10, 40, 40)));
        Save(document, one, true);
        for (const auto& m : fShown) ADD_FAILURE() << m;
    }
    EXPECT_NE(ovtest::ReadFileBytes(one).find("/Text"), std::string::npos);
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", one}), 0);
    EXPECT_TRUE(gcwsigningtest::OpensslVerifies(
        fScratch, one, fKeys.File(std::string(GcwWorkflowSignature::kVersion2KeyFile) + ".crt")));
    std::string json;
    // The JSON form shows the objects after qpdf has resolved the cross-references of both
    // revisions, independently of our own reader.
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json", one}, json), 0);
    EXPECT_NE(json.find("\"/ZQRN:Palvenne\""), std::string::npos);
    EXPECT_NE(json.find("\"/VarnetWF\""), std::string::npos);
    // Read as qpdf resolves it: one session record, a stream, and the
    // history's version 1.0.
    const std::string jsonFile = fScratch.File("one.json");
    gcwsigningtest::WriteFile(jsonFile, json);
    std::string summary;
    ASSERT_EQ(ovtest::RunToolCapture(
                  {"/usr/bin/python3",
                   ovtest::SourceFile("engine/CertifyWorkflowLayer/Tests/Manager/history_from_qpdf_json.py"), jsonFile},
                  summary),
              0)
        << summary;
    EXPECT_EQ(summary, "version 1.0\nsessions 1\nstreams 1\n");
    std::string tags;
    ASSERT_EQ(ovtest::RunToolCapture({"exiftool", "-G1", "-a", "-s", one}, tags), 0);
    // One format-2 session, starting where the original file ended.
    size_t ids = 0;
    // Counts the tag's occurrences, so a session listed twice would show up as 2.
    for (size_t at = tags.find("SessionsSession_id"); at != std::string::npos;
         at = tags.find("SessionsSession_id", at + 1))
        ++ids;
    EXPECT_EQ(ids, 1u) << tags;
    // The blanks in the search text are exiftool's column padding after the group name, and the
    // match depends on them.
    const size_t line = tags.find("[XMP-VP2]       SessionsStart_byte");
    ASSERT_NE(line, std::string::npos) << tags;
    const size_t colon = tags.find(": ", line);
    // The value is the text between the colon with its blank and the end of the line.
    EXPECT_EQ(tags.substr(colon + 2, tags.find('\n', colon) - colon - 2), std::to_string(baseLength));

    // The stamp's last four bytes: openssl's MD4 of the checksum it
    // carries, folded and masked.
    GBuffer stamp;
    {
        GADoc saved{GPathName(one.c_str())};
        GADict history;
        ASSERT_TRUE(GcwHistoryFormat1::FindHistory(saved, history));
        ASSERT_TRUE(GcwFormat1Records::ReadDocumentStamp(history, stamp));
        saved.Close();
    }
    // The 20 bytes are checked in three parts: 12 of the file's digest, 4 of its length and 4 that
    // check the 16 before them.
    ASSERT_EQ(stamp.Length(), 20);
    // Its first twelve bytes: openssl's MD4 of the file the history was
    // started over; then that file's length, most significant byte first.
    std::string fileDigest;
    // OpenSSL 3 keeps MD4 in its legacy provider, which has to be loaded by name; the default
    // provider is named as well because it is no longer loaded by itself then.
    ASSERT_EQ(ovtest::RunToolCapture({"openssl", "dgst", "-md4", "-provider", "legacy", "-provider", "default",
                                      "-binary", base},
                                     fileDigest),
              0);
    ASSERT_EQ(fileDigest.size(), 16u);
    for (int j = 0; j < 12; ++j) EXPECT_EQ(stamp[j], static_cast<uint8_t>(fileDigest[j])) << j;
    // Shifts by 24, 16, 8 and 0 bits. A length of 800 would give the bytes 0, 0, 3, 32, as 3 * 256
    // + 32 = 800.
    for (int j = 0; j < 4; ++j) EXPECT_EQ(stamp[12 + j], static_cast<uint8_t>(baseLength >> (8 * (3 - j)))) << j;
    const std::string plain = fScratch.File("plain.bin"), digest = fScratch.File("digest.bin");
    // Writes the first 16 bytes of the stamp to a file, so that openssl can digest them without
    // the last four.
    gcwsigningtest::WriteFile(plain, std::string(reinterpret_cast<const char*>(stamp.Data()), 16));
    ASSERT_EQ(ovtest::RunTool({"openssl", "dgst", "-md4", "-provider", "legacy", "-provider", "default", "-binary",
                               "-out", digest, plain}),
              0);
    const std::string md4 = ovtest::ReadFileBytes(digest);
    ASSERT_EQ(md4.size(), 16u);
    for (int j = 0; j < 4; ++j) {
        // Folds the 16 digest bytes into four by XOR: for j = 0 the bytes 0, 4, 8 and 12, for j =
        // 1 the bytes 1, 5, 9 and 13. The cast keeps the low 8 bits, so it does not matter whether
        // char is signed. The mask is applied last.
        const uint8_t folded = static_cast<uint8_t>(md4[j] ^ md4[4 + j] ^ md4[8 + j] ^ md4[12 + j]) ^
                               GcwFormat1Records::kDocumentStampMask[j];
        EXPECT_EQ(stamp[16 + j], folded) << j;
    }
}

}  // namespace gcwsessionmanagertest
