// Snapshots of the sessions of certified files made by the workflow's own
// saves: cut from the file itself, or from the original a full save
// referred to (embedded, by path), checked against its seal.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GODocument.h"
#include "GODocumentImp.h"
#include "GOInitialize.h"
#include "GcwSession.h"
#include "GcwSharedEditingInterface.h"
#include "GcwSessionManager.h"
#include "GcwSigningTestSupport.h"
#include "GcwUserMessage.h"
#include "GcwtCertifiedDocumentTool.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GcwtDocumentSessions.h"
#include "GflFlavorData.h"
#include "OvTestSupport.h"

namespace gcwsnapshottest {

class Silent : public GcwUserMessage {
public:
    void Show(const GString&, const GString&) override {}
};

// Asks nothing, but says yes to an unreliable snapshot.
class Confirming : public GcwtCreateSnapshotNoUserInteraction {
public:
    bool ConfirmUnreliable() override { return true; }
};

class GcwtDocumentSessionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        GflFlavorData::SetFlavorData(new GflFlavorData("Ostrix Vudurudiz", "Ostrix Vudurudiz", "Ostrix Vudurudiz12.0",
                                                       "com.palvenne.engine", "9K", 12, 0, 4, 0, 48, 1, GString()));
        ASSERT_TRUE(GcwtCertifyWorkflowCoreImp::Start());
        SetUserMessage(new Silent());
        fHaveKeys = ovtest::HaveTool("openssl");
        if (fHaveKeys) gcwsigningtest::MakeKeys(fKeys);
        GcwtCertifyWorkflowCoreImp::SetSignatureKeyFolder(GPathName(fKeys.Path().c_str()));
    }
    void TearDown() override {
        GcwtCertifyWorkflowCoreImp::SetSignatureKeyFolder(GPathName());
        SetUserMessage(nullptr);
        GcwtCertifyWorkflowCoreImp::Stop();
        GflFlavorData::SetFlavorData(nullptr);
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    std::string Base(const std::string& name = "base.pdf") {
        const std::string path = fScratch.File(name);
        GODocument document(true);
        document.EnsureCatalog();
        document.GetImp()->InsertNewPage(0, GRectBase<double>(0, 0, 300, 300));
        document.GetGADoc().Save(GADocSaveParams(0, GPathName(path.c_str()), 1, 4));
        return path;
    }
    // One certified save of `source` into `out`; `mapping` the session
    // option of a full save (1 embeds the earlier file).
    void CertifiedSave(const std::string& source, const std::string& out, bool incremental, int32_t mapping = 0) {
        GODocument document{GPathName(source.c_str())};
        const GADoc& doc = document.GetGADoc();
        GcwCertifyWorkflowInterface& workflow = *GetCertifyWorkflow();
        if (!workflow.IsCertified(doc)) workflow.StartCertification(doc);
        workflow.SetSessionOption(doc, mapping);
        document.SetInfoText(GName("Title"), GString(out.c_str()));
        document.Save(GADocSaveParams(incremental ? GADocSaveParams::kIncremental : 0, GPathName(out.c_str()), 0, 0));
    }
    // The snapshot of entry `index` of `file` into `target`.
    int32_t Snapshot(const std::string& file, int32_t index, const std::string& target,
                     GcwtCreateSnapshotUserInteraction* interaction = nullptr) {
        GODocument document{GPathName(file.c_str())};
        GcwtCertifiedDocumentTool* tool = GcwtCertifiedDocumentToolManager::Get().GetTool(document.GetGADoc());
        if (!tool) return -1;
        GTable<GcwtSessionEntry> entries;
        GcwtDocumentSessions(*tool).ListSessions(entries);
        if (index >= entries.Count()) return -1;
        GcwtCreateSnapshotNoUserInteraction none;
        return entries[index].CreateSnapshotWith(GPathName(target.c_str()), interaction ? *interaction : none);
    }
    static bool Exists(const std::string& path) { return std::ifstream(path).good(); }

    ovtest::ScratchDir fScratch;
    ovtest::ScratchDir fKeys;
    bool fHaveKeys = false;
};

TEST_F(GcwtDocumentSessionsTest, EntriesOfTheFileItselfAreCutFromIt) {
    if (!fHaveKeys) GTEST_SKIP() << "needs openssl";
    const std::string base = Base(), one = fScratch.File("one.pdf"), two = fScratch.File("two.pdf");
    CertifiedSave(base, one, true);
    CertifiedSave(one, two, true);
    {
        GODocument document{GPathName(two.c_str())};
        GcwtCertifiedDocumentTool* tool = GcwtCertifiedDocumentToolManager::Get().GetTool(document.GetGADoc());
        ASSERT_NE(tool, nullptr);
        GTable<GcwtSessionEntry> entries;
        GcwtDocumentSessions(*tool).ListSessions(entries);
        ASSERT_EQ(entries.Count(), 4);
        for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(entries[i].IsNotLast(), i < 3) << i;
        EXPECT_TRUE(entries[3].GetSession()->IsKindOf(GcwSession::ActiveSessionKind()));
    }
    // The first stored session of the three-session file: the file's bytes
    // up to the end of that session's revision, which ends where the first
    // save ended.
    const std::string snapshot = fScratch.File("snapshot.pdf");
    EXPECT_EQ(Snapshot(two, 1, snapshot), 2);
    const size_t length = ovtest::ReadFileBytes(snapshot).size();
    const size_t oneLength = ovtest::ReadFileBytes(one).size();
    EXPECT_LE(length > oneLength ? length - oneLength : oneLength - length, 6u);
    EXPECT_EQ(ovtest::RunTool({"sh", "-c", "head -c " + std::to_string(length) + " \"$0\" | cmp - \"$1\"", two, snapshot}),
              0);
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", snapshot}), 0);
    }
    // The original document: an unknown session followed by an intact one.
    EXPECT_EQ(Snapshot(two, 0, snapshot), 2);
    const size_t baseLength = ovtest::ReadFileBytes(base).size();
    EXPECT_EQ(ovtest::ReadFileBytes(snapshot).substr(0, baseLength), ovtest::ReadFileBytes(base));
}

TEST_F(GcwtDocumentSessionsTest, AnUnknownSessionIsCutOnlyWhenItsEndIsSure) {
    if (!fHaveKeys) GTEST_SKIP() << "needs openssl";
    // Before the session in progress: cut without a question.
    const std::string base = Base(), snapshot = fScratch.File("snapshot.pdf");
    EXPECT_EQ(Snapshot(base, 0, snapshot), 2);
    EXPECT_EQ(ovtest::RunTool({"cmp", snapshot, base}), 0);
    // Before a corrupt session: not made unless the user says yes.
    const std::string one = fScratch.File("one.pdf");
    CertifiedSave(base, one, true);
    // A byte of the binary comment after the header.
    std::string bytes = ovtest::ReadFileBytes(one);
    ASSERT_EQ(bytes.compare(0, 10, "%PDF-1.4\r%"), 0);
    bytes[12] = static_cast<char>(bytes[12] ^ 1);
    const std::string tampered = fScratch.File("tampered.pdf");
    std::ofstream(tampered, std::ios::binary) << bytes;
    EXPECT_EQ(Snapshot(tampered, 0, snapshot), 0);
    EXPECT_FALSE(Exists(snapshot));
    Confirming yes;
    EXPECT_EQ(Snapshot(tampered, 0, snapshot, &yes), 2);
    // A cut of no length makes no file.
    const std::string empty = fScratch.File("empty.pdf");
    EXPECT_EQ(GcwtSessionEntry::CutFile(GPathName(base.c_str()), 0, GPathName(empty.c_str())), 0);
    EXPECT_FALSE(Exists(empty));
}

TEST_F(GcwtDocumentSessionsTest, ASessionBeforeAFullSaveComesFromItsOriginal) {
    if (!fHaveKeys) GTEST_SKIP() << "needs openssl";
    const std::string one = fScratch.File("one.pdf"), full = fScratch.File("full.pdf"),
                      embedded = fScratch.File("embedded.pdf"), snapshot = fScratch.File("snapshot.pdf");
    CertifiedSave(Base(), one, true);
    const std::string oneBytes = ovtest::ReadFileBytes(one);
    CertifiedSave(one, full, false);
    CertifiedSave(one, embedded, false, 1);
    // By its path.
    EXPECT_EQ(Snapshot(full, 0, snapshot), 2);
    EXPECT_EQ(ovtest::ReadFileBytes(snapshot), oneBytes);
    // Another certified file in its place: its seal differs.
    const std::string other = fScratch.File("other.pdf");
    CertifiedSave(Base("other-base.pdf"), other, true);
    std::rename(one.c_str(), fScratch.File("moved.pdf").c_str());
    std::rename(other.c_str(), one.c_str());
    EXPECT_EQ(Snapshot(full, 0, snapshot), 1);
    EXPECT_FALSE(Exists(snapshot));
    // Moved away: nothing; a folder in its place is no original either.
    std::remove(one.c_str());
    EXPECT_EQ(Snapshot(full, 0, snapshot), 0);
    EXPECT_FALSE(Exists(snapshot));
    ASSERT_EQ(mkdir(one.c_str(), 0700), 0);
    EXPECT_EQ(Snapshot(full, 0, snapshot), 0);
    EXPECT_FALSE(Exists(snapshot));
    rmdir(one.c_str());
    // Embedded: rebuilt from the copy, and the copy goes again.
    EXPECT_EQ(Snapshot(embedded, 0, snapshot), 2);
    EXPECT_EQ(ovtest::ReadFileBytes(snapshot), oneBytes);
}

// A names B as its original and B names A: the chain ends with nothing
// made instead of going round.
TEST_F(GcwtDocumentSessionsTest, AChainOfOriginalsThatLeadsBackEndsWithNothing) {
    if (!fHaveKeys) GTEST_SKIP() << "needs openssl";
    const std::string p = fScratch.File("p.pdf"), a = fScratch.File("a.pdf"), b = fScratch.File("b.pdf"),
                      snapshot = fScratch.File("snapshot.pdf");
    CertifiedSave(Base(), p, true);
    CertifiedSave(p, a, false);
    CertifiedSave(a, b, false);
    // A's original is now B, whose original is A.
    ASSERT_EQ(std::rename(b.c_str(), p.c_str()), 0);
    EXPECT_EQ(Snapshot(a, 0, snapshot), 0);
    EXPECT_FALSE(Exists(snapshot));
}

// A later session changed the header version, which the saves patch into
// the file's first bytes: the snapshot gets the version back it had.
TEST_F(GcwtDocumentSessionsTest, AnEarlierSessionGetsItsHeaderVersionBack) {
    if (!fHaveKeys) GTEST_SKIP() << "needs openssl";
    const std::string one = fScratch.File("one.pdf"), two = fScratch.File("two.pdf"),
                      snapshot = fScratch.File("snapshot.pdf");
    CertifiedSave(Base(), one, true);
    {
        GODocument document{GPathName(one.c_str())};
        ASSERT_TRUE(GetSharedEditing()->SetDocumentVersion(document.GetGADoc(), 1, 6));
        document.Save(GADocSaveParams(GADocSaveParams::kIncremental, GPathName(two.c_str()), 0, 0));
    }
    ASSERT_EQ(ovtest::ReadFileBytes(two).compare(0, 8, "%PDF-1.6"), 0);
    EXPECT_EQ(Snapshot(two, 1, snapshot), 2);
    EXPECT_EQ(ovtest::ReadFileBytes(snapshot).compare(0, 8, "%PDF-1.4"), 0);
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", snapshot}), 0);
    }
}

}  // namespace gcwsnapshottest
