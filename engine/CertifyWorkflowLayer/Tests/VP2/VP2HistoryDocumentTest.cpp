// The version-2 history in a document's metadata survives the save, which
// rewrites the packet's dates.
#include <gtest/gtest.h>

#include <string>

#include "GADocSaveParams.h"
#include "GBuffer.h"
#include "GODocument.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOInitialize.h"
#include "GOXMPMetadata.h"
#include "GPathName.h"
#include "OvTestSupport.h"
#include "VP2HistoryXMP.h"
#include "VP2TestSupport.h"

namespace vp2historydocumenttest {

// Takes a history through a real PDF file: it is built in a Root, written into a toolkit packet,
// set as a document's metadata, saved, and read back from the reopened document. The fixture
// starts the file layer, the engine and the toolkit before a test, and stops the toolkit before
// the engine afterwards. ToolkitPacket turns the engine's metadata object into the toolkit object
// that HistoryXMP works on, both before the save and after it.
class VP2HistoryDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        VP2::Toolkit::Start();
    }
    void TearDown() override {
        VP2::Toolkit::Stop();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
};

// The packet of an object of the metadata class, as the toolkit's object.
vp2test::XMPHolder ToolkitPacket(GOXMPMetadata& xmp) {
    GBuffer bytes;
    xmp.Serialize(bytes);
    // The length comes from the buffer, so nothing here relies on a terminating zero.
    return vp2test::ParsePacket(std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Length()));
}

TEST_F(VP2HistoryDocumentTest, TheHistoryArraysSurviveTheSavesDateRewrite) {
    VP2::Root root;
    for (int64_t start : {0, 900}) {
        VP2::Session* s = root.StartSession(false);
        s->SetStartByte(start);
        // A certificate belongs to the active session, so it is appended before EndSession.
        root.AppendCertificate(vp2test::Complete("com.example.t" + std::to_string(start)));
        root.EndSession();
    }
    GOXMPMetadata metadata(GBuffer(vp2test::Packet("<dc:format>application/pdf</dc:format>").c_str()));
    ASSERT_TRUE(metadata.IsParsed());
    vp2test::XMPHolder target = ToolkitPacket(metadata);
    VP2::HistoryXMP::WriteInto(root, target.get());
    ovtest::ScratchDir scratch;
    const std::string path = scratch.File("history.pdf");
    {
        // The block destroys the writing document before the file is opened again.
        GODocument document(true);
        document.EnsureCatalog();
        document.InsertNewPage(0, GRectBase<double>(0, 0, 100, 100));
        GOXMPMetadata* written = document.GetXMP(true);
        ASSERT_NE(written, nullptr);
        written->SetPacket(GBuffer(vp2test::Serialized(target.get()).c_str()));
        ASSERT_TRUE(written->IsParsed());
        document.Save(GADocSaveParams(0, GPathName(path.c_str()), 0, 0));
    }
    GODocument reopened{GPathName(path.c_str())};
    GOXMPMetadata* saved = reopened.GetXMP(true);
    ASSERT_NE(saved, nullptr);
    // The save stamped the metadata date, and the history is all there.
    EXPECT_TRUE(saved->Exists(GBuffer("http://ns.adobe.com/xap/1.0/"), GBuffer("MetadataDate")));
    vp2test::XMPHolder packet = ToolkitPacket(*saved);
    VP2::Root read;
    VP2::HistoryXMP::Read(packet.get(), read);
    ASSERT_EQ(read.Sessions().size(), 2u);
    // The second session is checked because its 900 cannot be mistaken for a default of 0.
    EXPECT_EQ(read.Sessions()[1]->GetStartByte(), 900);
    ASSERT_EQ(read.Certificates().size(), 2u);
    EXPECT_EQ(read.Certificates()[1]->GetTypeId(), "com.example.t900");
    // Writing puts the model back into read's working XMP, so that both roots can be compared path
    // by path, with items counted from 1.
    VP2::HistoryXMP::Write(read);
    for (const char* array : {"VP2:sessions", "VP2:certificates"}) {
        for (int32_t i = 1; i <= 2; ++i) {
            const std::string item = std::string(array) + "[" + std::to_string(i) + "]";
            EXPECT_EQ(vp2test::Value(read.GetWorkingXMP(), item + "/VP2:start_byte"),
                      vp2test::Value(root.GetWorkingXMP(), item + "/VP2:start_byte"));
            EXPECT_EQ(vp2test::Value(read.GetWorkingXMP(), item + "/VP2:type_id"),
                      vp2test::Value(root.GetWorkingXMP(), item + "/VP2:type_id"));
        }
    }
}

}  // namespace vp2historydocumenttest
