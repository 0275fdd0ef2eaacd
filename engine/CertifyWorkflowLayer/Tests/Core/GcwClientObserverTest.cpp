// Client messages and observers: the kinds of the messages, delivery to an
// observer of two types, and the registrations an observer takes with it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GOLexerTestSupport.h"
#include "GcwClientObserver.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GflFlavorData.h"

namespace gcwclientobservertest {

// Logs the kind of each message into a vector the test owns. Several recorders can share one log,
// and it can still be read after they are gone, so it must be declared before them.
class Recorder : public GcwClientObserver {
public:
    explicit Recorder(std::vector<int32_t>* kinds) : fKinds(kinds) {}
    void Receive(GcwClientMessage* message) override { fKinds->push_back(message->GetKind()); }

private:
    std::vector<int32_t>* fKinds;
};

class GcwClientObserverTest : public golexertest::LexerTest {
protected:
    void SetUp() override {
        LexerTest::SetUp();
        GflFlavorData::SetFlavorData(new GflFlavorData("Ostrix Vudurudiz", "Ostrix Vudurudiz", "Ostrix Vudurudiz12.0",
                                                       "com.palvenne.engine", "9K", 12, 0, 4, 0, 48, 1, GString()));
        SetCertifyWorkflow(new GcwtCertifyWorkflowCoreImp());
    }
    // Undoes the set-up in reverse: the workflow goes while the flavour data is still there.
    void TearDown() override {
        SetCertifyWorkflow(nullptr);
        GflFlavorData::SetFlavorData(nullptr);
        LexerTest::TearDown();
    }
};

TEST_F(GcwClientObserverTest, MessagesReadTheirKinds) {
    const GBuffer id("0123");
    // A document message reports the number it was made with, while the three certificate messages
    // have fixed kinds: 0 added, 1 modified, 2 removed.
    EXPECT_EQ(GcwClientMessageCertDoc(fDoc, 3).GetKind(), 3);
    EXPECT_EQ(GcwClientMessageCertDoc(fDoc, 5).GetKind(), 5);
    EXPECT_EQ(GcwClientMessageAddedCertificate(fDoc, id).GetKind(), 0);
    EXPECT_EQ(GcwClientMessageModifiedCertificate(fDoc, id).GetKind(), 1);
    const GcwClientMessageRemovedCertificate removed(fDoc, id);
    EXPECT_EQ(removed.GetKind(), 2);
    EXPECT_TRUE(removed.GetCertificateID() == id);
}

TEST_F(GcwClientObserverTest, AnObserverOfTwoTypesHearsTheDocumentTwiceAndItsCertificateOnce) {
    GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
    const GBuffer one("com.example.one"), two("com.example.two");
    std::vector<int32_t> kinds;
    {
        Recorder observer(&kinds);
        observer.Observe(one);
        observer.Observe(two);
        EXPECT_EQ(observer.GetObservedTypes().Count(), 2);
        GcwClientMessageCertDoc changed(fDoc, 5);
        // Goes through the observers of every type, and one registered under two types is in both,
        // hence two entries of 5.
        workflow->NotifyAllObservers(&changed);
        EXPECT_EQ(kinds, (std::vector<int32_t>{5, 5}));
        GcwClientMessageModifiedCertificate modified(fDoc, GBuffer("id"));
        workflow->NotifyObservers(two, &modified);
        // No one observes this type, so nothing is added and the log ends with a single 1.
        workflow->NotifyObservers(GBuffer("com.example.other"), &modified);
        EXPECT_EQ(kinds, (std::vector<int32_t>{5, 5, 1}));
        // A second observer keeps the table of "one" after the first goes.
        Recorder other(&kinds);
        other.Observe(one);
        {
            Recorder leaving(&kinds);
            // Leaves at the end of this inner block and must take only its own registration under
            // the second type; the one of the first observer stays.
            leaving.Observe(two);
        }
        // 0 means the type still has its table, unlike the -1 expected after the block.
        EXPECT_EQ(workflow->RemoveObserver(&observer, two), 0);
        // Put back so that the end of the block has to clear the first observer from both types
        // again. The second recorder goes before it, as locals are destroyed in reverse order.
        workflow->AddObserver(&observer, two);
    }
    // Every registration went with the observers: no table is left.
    EXPECT_EQ(workflow->RemoveObserver(nullptr, one), -1);
    EXPECT_EQ(workflow->RemoveObserver(nullptr, two), -1);
    GcwClientMessageCertDoc saved(fDoc, 3);
    // Drops the entries from the block, so anything found below could only come from the last
    // message.
    kinds.clear();
    workflow->NotifyAllObservers(&saved);
    EXPECT_TRUE(kinds.empty());
}

TEST_F(GcwClientObserverTest, AnObserverOutlivingTheWorkflowLeavesQuietly) {
    std::vector<int32_t> kinds;
    Recorder observer(&kinds);
    observer.Observe(GBuffer("com.example.one"));
    // The observer is still registered here, and its destructor runs after this line with no
    // workflow to sign off from. The test passes if that does no harm.
    SetCertifyWorkflow(nullptr);
}

}  // namespace gcwclientobservertest
