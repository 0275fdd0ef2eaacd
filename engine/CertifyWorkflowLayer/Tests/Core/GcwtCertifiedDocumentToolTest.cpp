// The certified-document tools behind the workflow's interface, over real
// documents: one tool per open document, none while it closes, the
// certificates a client accepts or refuses and the messages that go with
// them, and the saves of SaveDocument.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GADocSignals.h"
#include "GADocWillSaveMessage.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GAutoPtr.h"
#include "GODocument.h"
#include "GODocumentImp.h"
#include "GOInitialize.h"
#include "GReceiver.h"
#include "GcwActiveSession.h"
#include "GcwCertificateIDException.h"
#include "GcwCertificateInSession.h"
#include "GcwCertificateTypeRegistry.h"
#include "GcwClientObserver.h"
#include "GcwCoreLayer.h"
#include "GcwSessionManager.h"
#include "GcwTestSupport.h"
#include "GcwUserMessage.h"
#include "GcwtCertifiedDocumentTool.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GflFlavorData.h"
#include "OvTestSupport.h"

namespace gcwtooltest {

using gcwtest::U8;

const char kType[] = "com.example.stamp";

// A client that prepares its certificates, or refuses them.
class Client : public gcwtest::ProbeClient {
public:
    Client(bool accepts) : ProbeClient(kType, 1), fAccepts(accepts) {}
    bool InitCertificate(const GADoc&, const GBuffer&) override { return fAccepts; }

private:
    bool fAccepts;
};

// What the observers of the type hear: "<kind>:<id>" for a certificate,
// "<kind>" for the document.
class Listener : public GcwClientObserver {
public:
    void Receive(GcwClientMessage* message) override {
        std::string entry = std::to_string(message->GetKind());
        if (auto* one = dynamic_cast<GcwClientMessageAboutSingleCertificate*>(message))
            entry += ":" + std::string(reinterpret_cast<const char*>(one->GetCertificateID().Data()),
                                       static_cast<size_t>(one->GetCertificateID().Length()));
        heard.push_back(entry);
    }
    std::vector<std::string> heard;
};

std::string Id(const GBuffer& id) {
    return std::string(reinterpret_cast<const char*>(id.Data()), static_cast<size_t>(id.Length()));
}

class Silent : public GcwUserMessage {
public:
    void Show(const GString&, const GString&) override {}
};

class GcwtCertifiedDocumentToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        GflFlavorData::SetFlavorData(new GflFlavorData("Ostrix Vudurudiz", "Ostrix Vudurudiz", "Ostrix Vudurudiz12.0",
                                                       "com.palvenne.engine", "9K", 12, 0, 4, 0, 48, 1, GString()));
        ASSERT_TRUE(GcwtCertifyWorkflowCoreImp::Start());
        SetUserMessage(new Silent());
    }
    void TearDown() override {
        SetUserMessage(nullptr);
        GcwtCertifyWorkflowCoreImp::Stop();
        EXPECT_FALSE(GcwtCertifiedDocumentToolManager::Exists());
        EXPECT_EQ(GcwtCertificateTool::TableCount(), 0);
        GflFlavorData::SetFlavorData(nullptr);
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    static GcwtCertifyWorkflowCoreImp& Core() {
        return *static_cast<GcwtCertifyWorkflowCoreImp*>(GetCertifyWorkflow());
    }
    std::string Base() {
        const std::string path = fScratch.File("base.pdf");
        GODocument document(true);
        document.EnsureCatalog();
        document.GetImp()->InsertNewPage(0, GRectBase<double>(0, 0, 300, 300));
        document.GetGADoc().Save(GADocSaveParams(0, GPathName(path.c_str()), 1, 4));
        return path;
    }
    int32_t RegisterClient(bool accepts) {
        GAutoPtr<GcwClientInterface> client(new Client(accepts));
        return Core().RegisterCertificateClient(client, -1);
    }

    ovtest::ScratchDir fScratch;
};

TEST_F(GcwtCertifiedDocumentToolTest, CallsShareOneToolUntilTheDocumentClosesAndAReopenedOneGetsANewTool) {
    const std::string base = Base();
    GcwtCertifiedDocumentToolManager& tools = GcwtCertifiedDocumentToolManager::Get();
    {
        GADoc doc{GPathName(base.c_str())};
        EXPECT_FALSE(Core().IsCertified(doc));
        GcwtCertifiedDocumentTool* tool = tools.FindTool(doc);
        ASSERT_NE(tool, nullptr);
        GcwSessionManager* manager = tool->GetSessionManager();
        EXPECT_EQ(Core().GetSessionCount(doc), 2);
        EXPECT_EQ(tools.FindTool(doc), tool);
        EXPECT_EQ(tool->GetSessionManager(), manager);
        EXPECT_EQ(tools.GetToolCount(), 1);
        doc.Close();
        // The closing message took the tool and its session manager.
        EXPECT_EQ(tools.GetToolCount(), 0);
    }
    GADoc again{GPathName(base.c_str())};
    EXPECT_EQ(Core().GetSessionCount(again), 2);
    EXPECT_EQ(tools.GetToolCount(), 1);
    again.Close();
    EXPECT_EQ(tools.GetToolCount(), 0);
    // An empty handle never gets a tool.
    EXPECT_FALSE(Core().IsCertified(GADoc()));
    EXPECT_EQ(tools.GetToolCount(), 0);
}

// A file whose header has no version number: its session manager cannot be
// made, and the document takes no part in the workflow; the calls answer
// as for a closing document and never fail.
TEST_F(GcwtCertifiedDocumentToolTest, AFileTheHistoryCannotBeReadFromGetsNoTool) {
    const std::string path = fScratch.File("header.pdf");
    {
        std::string pdf = "%PDF-1\n";
        std::vector<size_t> offsets;
        for (const char* body : {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>"}) {
            offsets.push_back(pdf.size());
            pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
        }
        const size_t xref = pdf.size();
        pdf += "xref\n0 4\n0000000000 65535 f \n";
        for (size_t offset : offsets) {
            char line[32];
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
            pdf += line;
        }
        pdf += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        std::ofstream(path, std::ios::binary) << pdf;
    }
    GADoc doc{GPathName(path.c_str())};
    EXPECT_FALSE(Core().IsCertified(doc));
    EXPECT_EQ(Core().GetSessionCount(doc), 0);
    Core().StartCertification(doc);
    EXPECT_FALSE(Core().IsCertified(doc));
    EXPECT_EQ(GcwtCertifiedDocumentToolManager::Get().GetToolCount(), 0);
    doc.Close();
}

// Between the closing message and the closed one (the file layer sends 705
// between them) the document gets no tool: the calls answer as for a
// closing document.
class ClosingProbe : public GReceiver<GADoc> {
public:
    ClosingProbe() { Connect(kGADocWillChangeFile); }
    ~ClosingProbe() override { DisconnectAll(); }
    void Receive(int32_t, const GADoc& doc) override {
        if (!GcwtCertifiedDocumentToolManager::Get().FindTool(doc) && GetCertifyWorkflow()) {
            certified = GetCertifyWorkflow()->IsCertified(doc);
            sessions = GetCertifyWorkflow()->GetSessionCount(doc);
            tools = GcwtCertifiedDocumentToolManager::Get().GetToolCount();
            asked = true;
        }
    }
    bool asked = false;
    bool certified = true;
    int32_t sessions = -1;
    int32_t tools = -1;
};

TEST_F(GcwtCertifiedDocumentToolTest, ADocumentThatIsClosingGetsNoTool) {
    const std::string base = Base();
    GADoc doc{GPathName(base.c_str())};
    Core().StartCertification(doc);
    ASSERT_TRUE(Core().IsCertified(doc));
    ClosingProbe probe;
    doc.Close();
    ASSERT_TRUE(probe.asked);
    EXPECT_FALSE(probe.certified);
    EXPECT_EQ(probe.sessions, 0);
    EXPECT_EQ(probe.tools, 0);
}

TEST_F(GcwtCertifiedDocumentToolTest, ARefusedCertificateGivesNothingAndAnAcceptedOneTheLastPositionAndOneMessage) {
    const std::string base = Base();
    GODocument document{GPathName(base.c_str())};
    const GADoc& doc = document.GetGADoc();
    const int32_t refusing = RegisterClient(false);
    ASSERT_GE(refusing, 0);
    Listener listener;
    listener.Observe(GBuffer(kType));
    Core().StartCertification(doc);
    listener.heard.clear();
    GcwtCertifiedDocumentTool* tool = GcwtCertifiedDocumentToolManager::Get().FindTool(doc);
    ASSERT_NE(tool, nullptr);
    const int32_t before = tool->GetActiveSession()->GetCertificateCount();

    GBuffer id("unchanged");
    EXPECT_FALSE(Core().AddCertificate(doc, refusing, id));
    EXPECT_EQ(Id(id), "unchanged");
    EXPECT_EQ(tool->AddCertificate(*GcwCertificateTypeRegistry::GetCertificateType(refusing)), -1);
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_EQ(tool->GetActiveSession()->GetCertificateCount(), before);

    // The type registered again by an accepting client.
    const int32_t accepting = RegisterClient(true);
    ASSERT_GE(accepting, 0);
    EXPECT_EQ(tool->AddCertificate(*GcwCertificateTypeRegistry::GetCertificateType(accepting)), before);
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].substr(0, 2), "0:");
    ASSERT_TRUE(Core().AddCertificate(doc, accepting, id));
    EXPECT_EQ(listener.heard.size(), 2u);
    EXPECT_EQ(listener.heard[1], "0:" + Id(id));
    GTable<GBuffer> ids;
    Core().GetCertificateIds(doc, ids);
    ASSERT_EQ(ids.Count(), before + 2);
    EXPECT_EQ(ids[before + 1], id);
    // A change through the interface is a certificate-modified message.
    Core().SetCertificateState(doc, id, 3);
    EXPECT_EQ(listener.heard.back(), "1:" + Id(id));
    int32_t sessionState = 0, state = 0;
    bool invalidated = true;
    Core().GetCertificateStatus(doc, id, sessionState, invalidated, state);
    EXPECT_EQ(sessionState, 1);
    EXPECT_FALSE(invalidated);
    EXPECT_EQ(state, 3);
}

TEST_F(GcwtCertifiedDocumentToolTest, RemovingTheCertificationRemovesTheLastCertificateFirstThenSaysSoOnce) {
    const std::string base = Base();
    GODocument document{GPathName(base.c_str())};
    const GADoc& doc = document.GetGADoc();
    const int32_t type = RegisterClient(true);
    Listener listener;
    listener.Observe(GBuffer(kType));
    Core().StartCertification(doc);
    std::vector<std::string> ids;
    for (int i = 0; i < 3; ++i) {
        GBuffer id;
        ASSERT_TRUE(Core().AddCertificate(doc, type, id));
        ids.push_back(Id(id));
    }
    ASSERT_EQ(GcwtCertifiedDocumentToolManager::Get().FindTool(doc)->GetActiveSession()->GetCertificateCount(), 3);
    listener.heard.clear();
    Core().RemoveCertification(doc);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"2:" + ids[2], "2:" + ids[1], "2:" + ids[0], "5"}));
    EXPECT_FALSE(Core().IsCertified(doc));
}

// A certificate standing for another of the same id and document.
class Twin : public GcwCertificateInSession {
public:
    Twin(const GcwCertificateType& type, GcwCertifiedDocumentContext* manager, const GBuffer& id)
        : GcwCertificateInSession(type, manager), fSameID(id) {}
    const GBuffer& GetID() const override { return fSameID; }

private:
    GBuffer fSameID;
};

TEST_F(GcwtCertifiedDocumentToolTest, OfTwoCertificatesWithOneIdTheFirstKeepsTheEntry) {
    const std::string base = Base();
    GODocument document{GPathName(base.c_str())};
    const GADoc& doc = document.GetGADoc();
    const int32_t type = RegisterClient(true);
    Core().StartCertification(doc);
    GcwSessionManager* manager = GcwtCertifiedDocumentToolManager::Get().FindTool(doc)->GetSessionManager();
    const GcwCertificateType& described = *GcwCertificateTypeRegistry::GetCertificateType(type);
    const int32_t tableBefore = GcwtCertificateTool::TableCount();
    Twin first(described, manager, GBuffer("same")), second(described, manager, GBuffer("same"));
    first.SetStateDescription(GString("first"));
    second.SetStateDescription(GString("second"));
    {
        GcwtCertificateTool one(&first);
        GcwtCertificateTool two(&second);
        EXPECT_EQ(GcwtCertificateTool::TableCount(), tableBefore + 1);
        EXPECT_EQ(GcwtCertificateTool::Find(doc, GBuffer("same")), &one);
        GString text;
        Core().GetCertificateStateText(doc, GBuffer("same"), text);
        EXPECT_EQ(U8(text), "first");
    }
    EXPECT_EQ(GcwtCertificateTool::TableCount(), tableBefore);
    EXPECT_EQ(GcwtCertificateTool::Find(doc, GBuffer("same")), nullptr);
}

TEST_F(GcwtCertifiedDocumentToolTest, AnIdTheDocumentDoesNotHaveThrows) {
    const std::string base = Base();
    GODocument document{GPathName(base.c_str())};
    const GADoc& doc = document.GetGADoc();
    Core().StartCertification(doc);
    GcwCertificateType type;
    try {
        Core().GetCertificateTypeInfo(doc, GBuffer("no such id"), type);
        ADD_FAILURE() << "no exception";
    } catch (const GcwCertificateIDException& e) {
        EXPECT_EQ(e.GetID(), 1201200);
        EXPECT_EQ(e.GetCertificateID(), GBuffer("no such id"));
    }
}

// The flags of each save the file layer announces.
class SaveModes : public GReceiver<GADocWillSaveMessage> {
public:
    SaveModes() { Connect(kGADocWillSave); }
    ~SaveModes() override { DisconnectAll(); }
    void Receive(int32_t, const GADocWillSaveMessage& message) override {
        flags.push_back(message.GetParams().GetFlags() & 3u);
    }
    std::vector<uint32_t> flags;
};

TEST_F(GcwtCertifiedDocumentToolTest, SaveOptionsChooseTheWritersModeAndTheEditLogIsReleasedAfterAFailedSave) {
    const struct {
        int32_t options, mode;
    } modes[] = {{0, 3}, {1, 1}, {2, 2}, {3, 0}};
    for (const auto& m : modes) EXPECT_EQ(GcwtCertifyWorkflowCoreImp::SaveModeOfOptions(m.options), m.mode);

    const std::string base = Base();
    {
        GODocument document{GPathName(base.c_str())};
        SaveModes saves;
        Core().SaveDocument(document.GetGADoc(), GString(), 1, GPathName(fScratch.File("one.pdf").c_str()));
        Core().SaveDocument(document.GetGADoc(), GString(), 2, GPathName(fScratch.File("two.pdf").c_str()));
        EXPECT_EQ(saves.flags, (std::vector<uint32_t>{1u, 2u}));
    }
    GODocument document{GPathName(base.c_str())};
    const GADoc& doc = document.GetGADoc();
    Core().StartCertification(doc);
    GcwActiveSession* active = GcwtCertifiedDocumentToolManager::Get().FindTool(doc)->GetActiveSession();
    ASSERT_NE(active, nullptr);
    EXPECT_FALSE(active->GetEditLogger().IsSuspended());
    // A folder stands where the file would go: the save fails.
    const std::string folder = fScratch.File("folder.pdf");
    mkdir(folder.c_str(), 0700);
    bool threw = false;
    try {
        Core().SaveDocument(doc, GString("comment"), 0, GPathName(folder.c_str()));
    } catch (const GException&) {
        threw = true;
    }
    EXPECT_TRUE(threw);
    active = GcwtCertifiedDocumentToolManager::Get().FindTool(doc)->GetActiveSession();
    ASSERT_NE(active, nullptr);
    EXPECT_FALSE(active->GetEditLogger().IsSuspended());
}

}  // namespace gcwtooltest
