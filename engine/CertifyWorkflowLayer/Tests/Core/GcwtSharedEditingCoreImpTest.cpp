// The shared-editing implementation over real documents: a version set
// through it goes through the document's tool and asks the next save to
// patch the header; a document that is closing answers false.
#include <gtest/gtest.h>

#include <string>

#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GADocSignals.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GODocument.h"
#include "GODocumentImp.h"
#include "GOInitialize.h"
#include "GReceiver.h"
#include "GcwSessionManager.h"
#include "GcwUserMessage.h"
#include "GcwtCertifiedDocumentTool.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GcwtSharedEditingCoreImp.h"
#include "GflFlavorData.h"
#include "OvTestSupport.h"

namespace {

class Silent : public GcwUserMessage {
public:
    void Show(const GString&, const GString&) override {}
};

class GcwtSharedEditingCoreImpTest : public ::testing::Test {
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
        GflFlavorData::SetFlavorData(nullptr);
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    std::string Base() {
        const std::string path = fScratch.File("base.pdf");
        GODocument document(true);
        document.EnsureCatalog();
        document.GetImp()->InsertNewPage(0, GRectBase<double>(0, 0, 300, 300));
        document.GetGADoc().Save(GADocSaveParams(0, GPathName(path.c_str()), 1, 4));
        return path;
    }
    ovtest::ScratchDir fScratch;
};

// Asks the shared editing to set the version while the document closes.
class ClosingSetter : public GReceiver<GADoc> {
public:
    ClosingSetter() { Connect(kGADocWillChangeFile); }
    ~ClosingSetter() override { DisconnectAll(); }
    void Receive(int32_t, const GADoc& doc) override {
        asked = true;
        answer = GetSharedEditing()->SetDocumentVersion(doc, 1, 6);
    }
    bool asked = false;
    bool answer = true;
};

TEST_F(GcwtSharedEditingCoreImpTest, TheVersionGoesThroughTheToolAndAlwaysAsksForTheHeaderPatch) {
    const std::string base = Base();
    GODocument document{GPathName(base.c_str())};
    const GADoc& doc = document.GetGADoc();
    GcwSharedEditingInterface& editing = *GetSharedEditing();
    int32_t major = 0, minor = 0;
    EXPECT_TRUE(editing.GetDocumentVersion(doc, major, minor));
    EXPECT_EQ(major * 10 + minor, 14);
    GetCertifyWorkflow()->StartCertification(doc);
    GcwSessionManager* manager = GcwtCertifiedDocumentToolManager::Get().FindTool(doc)->GetSessionManager();
    ASSERT_FALSE(manager->IsVersionPatchForced());
    // The version it has already: the flag is set all the same.
    EXPECT_TRUE(editing.SetDocumentVersion(doc, 1, 4));
    EXPECT_TRUE(manager->IsVersionPatchForced());
    manager->ForceVersionPatch(false);
    editing.RequestHeaderPatch(doc);
    EXPECT_TRUE(manager->IsVersionPatchForced());
    EXPECT_TRUE(editing.SetDocumentVersion(doc, 1, 6));
    doc.GetVersion(major, minor);
    EXPECT_EQ(major * 10 + minor, 16);
}

TEST_F(GcwtSharedEditingCoreImpTest, ADocumentThatIsClosingAnswersFalse) {
    const std::string base = Base();
    GADoc doc{GPathName(base.c_str())};
    ClosingSetter setter;
    doc.Close();
    ASSERT_TRUE(setter.asked);
    EXPECT_FALSE(setter.answer);
    EXPECT_EQ(GcwtCertifiedDocumentToolManager::Get().GetToolCount(), 0);
}

}  // namespace
