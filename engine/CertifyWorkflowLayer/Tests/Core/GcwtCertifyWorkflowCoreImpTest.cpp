#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GAutoPtr.h"
#include "GName.h"
#include "GOLexerTestSupport.h"
#include "GPathName.h"
#include "GPrefMemoryModule.h"
#include "GcwApplicationRegistry.h"
#include "GcwCertificateIDException.h"
#include "GcwCertificateType.h"
#include "GcwCertificateTypeRegistry.h"
#include "GcwClientObserver.h"
#include "GcwCoreLayer.h"
#include "GcwSharedEditingInterface.h"
#include "GcwTestSupport.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GflFlavorData.h"

namespace {

using gcwtest::ProbeClient;
using gcwtest::U8;

int gProcessingStarts = 0;
int gProcessingStops = 0;
bool gProcessingFails = false;
bool ProcessingStart() {
    if (gProcessingFails) return false;
    ++gProcessingStarts;
    return true;
}
void ProcessingStop() { ++gProcessingStops; }

class GcwtCertifyWorkflowCoreImpTest : public golexertest::LexerTest {
protected:
    void SetUp() override {
        LexerTest::SetUp();
        gProcessingStarts = gProcessingStops = 0;
        gProcessingFails = false;
        GflFlavorData::SetFlavorData(new GflFlavorData("Ostrix Vudurudiz", "Ostrix Vudurudiz", "Ostrix Vudurudiz12.0",
                                                       "com.palvenne.engine", "9K", 12, 0, 4, 0, 48, 1, GString()));
        GcwtCertifyWorkflowCoreImp::SetProcessingLayer(&ProcessingStart, &ProcessingStop);
    }
    void TearDown() override {
        for (int i = 0; i < 4; ++i) GcwtCertifyWorkflowCoreImp::Stop();
        for (int i = 0; i < 4; ++i) GcwCoreLayerStop();
        EXPECT_EQ(GetCertifyWorkflow(), nullptr);
        GcwtCertifyWorkflowCoreImp::SetProcessingLayer(nullptr, nullptr);
        GflFlavorData::SetFlavorData(nullptr);
    }

    static GcwtCertifyWorkflowCoreImp& Core() { return *static_cast<GcwtCertifyWorkflowCoreImp*>(GetCertifyWorkflow()); }
};

TEST_F(GcwtCertifyWorkflowCoreImpTest, ToolsLayerStartsAndStopsAreCounted) {
    EXPECT_EQ(GetCertifyWorkflow(), nullptr);
    ASSERT_TRUE(GcwtCertifyWorkflowCoreImp::Start());
    ASSERT_TRUE(GcwtCertifyWorkflowCoreImp::Start());
    GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
    GcwSharedEditingInterface* editing = GetSharedEditing();
    GcwCoreLayer* layer = GetCoreLayer();
    ASSERT_NE(workflow, nullptr);
    ASSERT_NE(editing, nullptr);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(HasCertifyWorkflow());
    EXPECT_EQ(gProcessingStarts, 1);
    GcwtCertifyWorkflowCoreImp::Stop();
    EXPECT_EQ(GetCoreLayer(), layer);
    EXPECT_EQ(GetCertifyWorkflow(), workflow);
    EXPECT_EQ(GetSharedEditing(), editing);
    EXPECT_EQ(gProcessingStops, 0);
    GcwtCertifyWorkflowCoreImp::Stop();
    EXPECT_EQ(GetCoreLayer(), nullptr);
    EXPECT_EQ(GetCertifyWorkflow(), nullptr);
    EXPECT_EQ(GetSharedEditing(), nullptr);
    EXPECT_FALSE(HasCertifyWorkflow());
    EXPECT_EQ(gProcessingStops, 1);
    EXPECT_EQ(GcwApplicationRegistry::Count(), 0);
}

TEST_F(GcwtCertifyWorkflowCoreImpTest, AProcessingLayerThatDoesNotStartLeavesNothingInstalled) {
    gProcessingFails = true;
    EXPECT_FALSE(GcwtCertifyWorkflowCoreImp::Start());
    EXPECT_EQ(GetCertifyWorkflow(), nullptr);
    EXPECT_EQ(GetSharedEditing(), nullptr);
    EXPECT_EQ(GetCoreLayer(), nullptr);
    gProcessingFails = false;
    ASSERT_TRUE(GcwtCertifyWorkflowCoreImp::Start());
    EXPECT_EQ(Core().GetDefaultApplicationId(), 1);
}

TEST_F(GcwtCertifyWorkflowCoreImpTest, ACoreLayerOutlivingTheToolsLayerKeepsTheNextCoresApplication) {
    ASSERT_TRUE(GcwCoreLayerStart());
    ASSERT_TRUE(GcwtCertifyWorkflowCoreImp::Start());
    GcwtCertifyWorkflowCoreImp::Stop();
    ASSERT_TRUE(GcwtCertifyWorkflowCoreImp::Start());
    EXPECT_NE(GcwApplicationRegistry::Find(Core().GetDefaultApplicationId()), nullptr);
    GcwtCertifyWorkflowCoreImp::Stop();
    GcwCoreLayerStop();
    EXPECT_EQ(GetCertifyWorkflow(), nullptr);
}

TEST_F(GcwtCertifyWorkflowCoreImpTest, TheCoreRegistersItsOwnApplication) {
    ASSERT_TRUE(GcwtCertifyWorkflowCoreImp::Start());
    const int32_t own = Core().GetDefaultApplicationId();
    EXPECT_EQ(own, 1);
    const GcwApplicationInfo* info = GcwApplicationRegistry::Find(own);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(U8(info->name), "Ostrix Vudurudiz");
    EXPECT_EQ(U8(info->product), "9K");
    EXPECT_EQ(U8(info->identifier), "com.palvenne.engine");
    EXPECT_EQ(U8(info->version), "12");
    EXPECT_EQ(U8(info->longVersion), "12");

    GcwApplicationInfo editor;
    editor.name = GString("Editor");
    editor.version = GString("12.0");
    EXPECT_EQ(Core().RegisterApplication(editor), 2);
    EXPECT_EQ(Core().RegisterApplication(editor), 3);
    Core().UnregisterApplication(2);
    EXPECT_FALSE(GcwApplicationRegistry::IsRegistered(2));
    EXPECT_EQ(Core().RegisterApplication(editor), 4);
    Core().UnregisterApplication(77);
    EXPECT_EQ(GcwApplicationRegistry::Count(), 3);

    // Handing over the application information replaces the texts of a
    // known application only.
    GcwApplicationInfo library;
    library.name = GString("Library");
    library.product = GString("Engine");
    library.version = GString("3.1");
    EXPECT_TRUE(Core().SetApplicationInfo(3, library));
    EXPECT_EQ(U8(GcwApplicationRegistry::Find(3)->name), "Library");
    EXPECT_FALSE(Core().SetApplicationInfo(2, library));
    EXPECT_TRUE(Core().SetApplicationInfo(-1, library));
    EXPECT_EQ(U8(GcwApplicationRegistry::Find(own)->name), "Library");
    EXPECT_EQ(U8(GcwApplicationRegistry::Find(own)->identifier), "com.palvenne.engine");
}

TEST_F(GcwtCertifyWorkflowCoreImpTest, HistoryFormatModeFromThePreferences) {
    const int32_t kModule = 9701;
    const struct {
        const char* first;  // null: absent
        const char* second;
        int32_t mode;
    } cases[] = {
        {nullptr, nullptr, 3}, {"false", "false", 3}, {nullptr, "false", 1}, {"false", nullptr, 2},
        {"true", "true", 3},   {"TRUE", "true", 2},   {"true", "yes", 1},    {"", "", 3},
    };
    for (const auto& c : cases) {
        auto* module = new GPrefMemoryModule();
        if (c.first) module->Set(GBuffer("VarnetPDF"), GBuffer("WriteVarnetPDF1"), GString(c.first));
        if (c.second) module->Set(GBuffer("VarnetPDF"), GBuffer("WriteVarnetPDF2"), GString(c.second));
        GPrefModule::Register(kModule, module, true);
        EXPECT_EQ(GcwtCertifyWorkflowCoreImp::GetHistoryFormatMode(), c.mode)
            << (c.first ? c.first : "-") << " " << (c.second ? c.second : "-");
        GPrefModule::Unregister(kModule);
    }
}

TEST_F(GcwtCertifyWorkflowCoreImpTest, CertificateClientsByType) {
    ASSERT_TRUE(GcwtCertifyWorkflowCoreImp::Start());
    bool firstDeleted = false, secondDeleted = false, refusedDeleted = false;
    GAutoPtr<GcwClientInterface> first(new ProbeClient("com.example.cert", 2, &firstDeleted));
    GAutoPtr<GcwClientInterface> second(new ProbeClient("com.example.cert", 1, &secondDeleted));
    GAutoPtr<GcwClientInterface> refused(new ProbeClient("com.example.other", 0, &refusedDeleted));
    GcwClientInterface* secondClient = second.Get();
    EXPECT_EQ(Core().RegisterCertificateClient(first, -1), 0);
    EXPECT_EQ(Core().RegisterCertificateClient(second, 5), 1);
    EXPECT_TRUE(firstDeleted);
    EXPECT_EQ(GcwCertificateTypeRegistry::GetCertificateType(0), nullptr);
    EXPECT_EQ(Core().RegisterCertificateClient(refused, -1), -1);
    EXPECT_TRUE(refusedDeleted);
    EXPECT_EQ(Core().FindCertificateTypeIndex(GBuffer("com.example.cert")), 1);
    EXPECT_EQ(Core().FindCertificateTypeIndex(GBuffer("com.example.none")), -1);
    EXPECT_EQ(Core().GetCertificateClient(GBuffer("com.example.cert")), secondClient);
    EXPECT_EQ(Core().GetCertificateClient(GBuffer("com.example.none")), nullptr);
    EXPECT_EQ(GcwCertificateTypeRegistry::GetCertificateTypeApplication(GBuffer("com.example.cert")), 5);
    EXPECT_FALSE(Core().UnregisterCertificateType(0));
    EXPECT_FALSE(Core().UnregisterCertificateType(7));

    // The default application stands for -1.
    bool thirdDeleted = false;
    GAutoPtr<GcwClientInterface> third(new ProbeClient("com.example.third", 1, &thirdDeleted));
    EXPECT_EQ(Core().RegisterCertificateClient(third, -1), 2);
    EXPECT_EQ(GcwCertificateTypeRegistry::GetCertificateTypeApplication(GBuffer("com.example.third")),
              Core().GetDefaultApplicationId());
    EXPECT_TRUE(Core().UnregisterCertificateType(2));
    EXPECT_TRUE(thirdDeleted);
    GcwtCertifyWorkflowCoreImp::Stop();
    EXPECT_TRUE(secondDeleted);
    EXPECT_EQ(GcwCertificateTypeRegistry::GetCertificateTypeCount(), 0);
}

class TestMessage : public GcwClientMessage {
public:
    int32_t GetKind() const override { return 5; }
};

class ActingObserver : public GcwClientObserver {
public:
    ActingObserver(std::vector<std::string>* log, const char* name) : fLog(log), fName(name) {}
    void Receive(GcwClientMessage* message) override {
        fLog->push_back(fName + ":" + std::to_string(message->GetKind()));
        if (action) action();
    }
    std::function<void()> action;

private:
    std::vector<std::string>* fLog;
    std::string fName;
};

TEST_F(GcwtCertifyWorkflowCoreImpTest, ObserversMayRemoveThemselvesAndOthersDuringDelivery) {
    ASSERT_TRUE(GcwtCertifyWorkflowCoreImp::Start());
    GcwtCertifyWorkflowCoreImp& core = Core();
    const GBuffer type("com.example.cert");
    std::vector<std::string> log;
    ActingObserver a(&log, "a"), b(&log, "b"), c(&log, "c"), d(&log, "d");
    core.AddObserver(&a, type);
    core.AddObserver(&b, type);
    core.AddObserver(&c, type);
    // a removes itself, b removes c (not reached yet) and adds d.
    a.action = [&] { core.RemoveObserver(&a, type); };
    b.action = [&] {
        core.RemoveObserver(&c, type);
        core.AddObserver(&d, type);
    };
    TestMessage message;
    core.NotifyObservers(type, &message);
    EXPECT_EQ(log, (std::vector<std::string>{"a:5", "b:5", "d:5"}));

    // Every observer leaves during the next delivery: the emptied table is
    // gone afterwards.
    log.clear();
    a.action = nullptr;
    b.action = [&] { EXPECT_EQ(core.RemoveObserver(&b, type), 1); };
    d.action = [&] { EXPECT_EQ(core.RemoveObserver(&d, type), 0); };
    core.NotifyObservers(type, &message);
    EXPECT_EQ(log, (std::vector<std::string>{"b:5", "d:5"}));
    EXPECT_EQ(core.RemoveObserver(&b, type), -1);
    core.NotifyObservers(type, &message);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(GcwtCertifyWorkflowCoreImpTest, NotifyAllReachesEveryTypeAndObserversMayRepeat) {
    ASSERT_TRUE(GcwtCertifyWorkflowCoreImp::Start());
    GcwtCertifyWorkflowCoreImp& core = Core();
    std::vector<std::string> log;
    ActingObserver a(&log, "a"), b(&log, "b");
    core.AddObserver(&a, GBuffer("one"));
    core.AddObserver(&a, GBuffer("one"));
    core.AddObserver(&b, GBuffer("two"));
    // An observer dropping another type's table meanwhile.
    a.action = [&] { core.RemoveObserver(&b, GBuffer("two")); };
    TestMessage message;
    core.NotifyAllObservers(&message);
    // Table order is not defined: "two" may come first.
    EXPECT_TRUE(log == (std::vector<std::string>{"a:5", "a:5"}) || log == (std::vector<std::string>{"b:5", "a:5", "a:5"}))
        << log.size();
    EXPECT_EQ(core.RemoveObserver(&a, GBuffer("one")), 1);
    EXPECT_EQ(core.RemoveObserver(&a, GBuffer("one")), 0);
    EXPECT_EQ(core.RemoveObserver(&a, GBuffer("one")), -1);
}

TEST_F(GcwtCertifyWorkflowCoreImpTest, SuspensionsNest) {
    ASSERT_TRUE(GcwtCertifyWorkflowCoreImp::Start());
    GcwtCertifyWorkflowCoreImp& core = Core();
    EXPECT_TRUE(core.IsNotSuspended());
    core.SuspendNotifications(false);
    core.SuspendNotifications(false);
    core.SuspendNotifications(true);
    EXPECT_FALSE(core.IsNotSuspended());
    core.SuspendNotifications(true);
    EXPECT_TRUE(core.IsNotSuspended());
}

TEST_F(GcwtCertifyWorkflowCoreImpTest, DocumentsWithoutAToolAnswerAsClosingDocuments) {
    ASSERT_TRUE(GcwtCertifyWorkflowCoreImp::Start());
    GcwtCertifyWorkflowCoreImp& core = Core();
    const GADoc doc;
    core.StartCertification(doc);
    EXPECT_FALSE(core.IsCertified(doc));
    EXPECT_FALSE(core.IsCertifiedDocument(doc));
    core.RemoveCertification(doc);
    EXPECT_EQ(core.GetSessionCount(doc), 0);
    GBuffer id("unchanged");
    EXPECT_FALSE(core.AddCertificate(doc, 0, id));
    EXPECT_EQ(id, GBuffer("unchanged"));
    GTable<GBuffer> ids;
    ids.Append(GBuffer("stale"));
    core.GetCertificateIds(doc, ids);
    EXPECT_TRUE(ids.IsEmpty());
    EXPECT_FALSE(core.GetPublishedCertificateId(doc, id));
    EXPECT_TRUE(id.IsEmpty());
    EXPECT_FALSE(core.HoldEditLog(doc, -1));
    EXPECT_FALSE(core.ReleaseEditLog(doc, -1));
    int32_t recordId = 17;
    EXPECT_FALSE(core.RemoveEditLogRecord(doc, 1, -1));
    EXPECT_EQ(recordId, 17);
    core.SaveDocument(doc, GString("comment"), 0, GPathName());
    core.RecordChange(doc, 0xFFFFFFFFu);
    core.TakeOverHistory(doc, doc, 0);
    core.RecordSavedSession(doc, GString("comment"));
    core.SetSessionOption(doc, 1);
    EXPECT_FALSE(core.SetSessionComment(doc, GString("comment")));
    EXPECT_EQ(core.GetPreflightRecordId(doc), -1);
    EXPECT_EQ(core.WriteKeptReport(doc, 0, GPathName("/nonexistent/report.rdb")), 0);
    EXPECT_FALSE(core.WriteKeptSignOffs(doc, 0, GPathName("/nonexistent/signoffs.rdb")));
}

TEST_F(GcwtCertifyWorkflowCoreImpTest, CertificateAccessorsRaiseForAnUnknownId) {
    ASSERT_TRUE(GcwtCertifyWorkflowCoreImp::Start());
    GcwtCertifyWorkflowCoreImp& core = Core();
    const GADoc doc;
    const GBuffer id("0123456789abcdef0123456789abcdef");
    GcwCertificateType type;
    GString text;
    uint32_t zones = 0;
    int32_t state = 0, kind = 0;
    bool invalidated = false;
    GBuffer bytes;
    const std::vector<std::function<void()>> calls = {
        [&] { core.SetCertificateTypeInfo(doc, id, type); },
        [&] { core.GetCertificateTypeInfo(doc, id, type); },
        [&] { core.SetCertificateStatement(doc, id, text); },
        [&] { core.GetCertificateStatement(doc, id, text); },
        [&] { core.SetCertificateZones(doc, id, 1); },
        [&] { core.GetCertificateZones(doc, id, zones); },
        [&] { core.SetCertificateState(doc, id, 3); },
        [&] { core.GetCertificateStatus(doc, id, state, invalidated, state); },
        [&] { core.SetCertificateStateText(doc, id, text); },
        [&] { core.GetCertificateStateText(doc, id, text); },
        [&] { core.SetCertificateProperty(doc, id, GName("Key"), bytes, 1); },
        [&] { core.HasCertificateProperty(doc, id, GName("Key")); },
        [&] { core.GetCertificateProperty(doc, id, GName("Key"), bytes, kind); },
        [&] { core.RemoveCertificateProperty(doc, id, GName("Key")); },
        [&] { core.SetCertificateDataInfo(doc, id, text, bytes); },
        [&] { core.GetCertificateDataInfo(doc, id, text, bytes); },
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        try {
            calls[i]();
            ADD_FAILURE() << "accessor " << i << " did not raise";
        } catch (const GcwCertificateIDException& e) {
            EXPECT_EQ(e.GetID(), 1201200) << i;
            EXPECT_EQ(e.GetCertificateID(), id) << i;
            EXPECT_EQ(U8(e.GetMessageText()), "Non-existing certificate ID") << i;
        }
    }
}

TEST_F(GcwtCertifyWorkflowCoreImpTest, TheClientSlotOwnsItsClient) {
    ASSERT_TRUE(GcwtCertifyWorkflowCoreImp::Start());
    bool firstDeleted = false, secondDeleted = false;
    auto* first = new ProbeClient("com.example.lib", 1, &firstDeleted);
    auto* second = new ProbeClient("com.example.lib", 1, &secondDeleted);
    Core().SetClient(first);
    Core().SetClient(first);
    EXPECT_FALSE(firstDeleted);
    EXPECT_EQ(Core().GetClient(), first);
    Core().SetClient(second);
    EXPECT_TRUE(firstDeleted);
    // Apart from the certificate clients.
    EXPECT_EQ(Core().GetCertificateClient(GBuffer("com.example.lib")), nullptr);
    GcwtCertifyWorkflowCoreImp::Stop();
    EXPECT_TRUE(secondDeleted);
}

TEST_F(GcwtCertifyWorkflowCoreImpTest, TheSignatureKeyFolderIsKept) {
    GcwtCertifyWorkflowCoreImp::SetSignatureKeyFolder(GPathName("/opt/ov/Resources/Signatures"));
    EXPECT_EQ(U8(GcwtCertifyWorkflowCoreImp::GetSignatureKeyFolder().GetString()), "/opt/ov/Resources/Signatures");
    GcwtCertifyWorkflowCoreImp::SetSignatureKeyFolder(GPathName());
    EXPECT_TRUE(GcwtCertifyWorkflowCoreImp::GetSignatureKeyFolder().GetString().IsEmpty());
}

}  // namespace
