// Output intents: typed reads of the entries and signal 315 for every
// change but the subtype.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOInitialize.h"
#include "GOOutputIntent.h"
#include "GReceiver.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace {

// Keeps the sender of every signal received, so a test can check both how many came and from which
// intent. It connects to the signal alone and names no particular intent.
class GOOutputIntentTestReceiver : public GReceiver<GOOutputIntent*> {
public:
    GOOutputIntentTestReceiver() { Connect(GOOutputIntent::kChangedSignal); }
    // Disconnects before the vector goes away, so that no signal can reach a receiver that is half
    // destroyed.
    ~GOOutputIntentTestReceiver() override { DisconnectAll(); }
    void Receive(int32_t, GOOutputIntent* const& intent) override { received.push_back(intent); }
    std::vector<GOOutputIntent*> received;
};

// UTF-8 text for comparing with literals.
std::string GOOITText(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

class GOOutputIntentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDoc.Open();
        fDict = GADict(fDoc, kGAIndirect);
    }
    // The dictionary handle is let go before its document closes, and both are gone before the
    // library terminates.
    void TearDown() override {
        fDict = GADict();
        fDoc.Close();
        fDoc = GADoc();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    GADoc fDoc;
    GADict fDict;
};

}  // namespace

TEST_F(GOOutputIntentTest, ReadsTellNamesFromStrings) {
    // The intent is made while the dictionary is still empty. The entries put in afterwards are
    // found, so the reads go to the dictionary each time.
    GOOutputIntent intent(fDict);
    // Starts with text in it to show that a failed read empties the string and does not leave the
    // old value standing.
    GString text("stale");
    EXPECT_FALSE(intent.GetSubtype(text));
    EXPECT_TRUE(text.IsEmpty());
    fDict.Put(GName("S"), GAName(fDoc, GBuffer("GTS_PDFX"), kGADirect));
    // The condition may be a name or a string, but the identifier only a string: the same kind of
    // name object is accepted here and refused for the next key.
    fDict.Put(GName("OutputCondition"), GAName(fDoc, GBuffer("Coated"), kGADirect));
    fDict.Put(GName("OutputConditionIdentifier"), GAName(fDoc, GBuffer("FOGRA39"), kGADirect));
    fDict.Put(GName("RegistryName"), GAString(fDoc, GString("http://www.color.org"), kGADirect));
    EXPECT_TRUE(intent.GetSubtype(text));
    EXPECT_EQ(GOOITText(text), "GTS_PDFX");
    EXPECT_TRUE(intent.GetOutputCondition(text));
    EXPECT_EQ(GOOITText(text), "Coated");
    text = GString("stale");
    EXPECT_FALSE(intent.GetOutputConditionIdentifier(text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(intent.GetRegistryName(text));
    EXPECT_EQ(GOOITText(text), "http://www.color.org");
    EXPECT_FALSE(intent.GetInfo(text));
    EXPECT_FALSE(intent.HasDestOutputProfile());
    GAObject profile;
    // A missing profile is reported as a null object and does not throw.
    intent.GetDestOutputProfile(profile);
    EXPECT_EQ(profile.GetType(), kGANull);
}

TEST_F(GOOutputIntentTest, EveryChangeButTheSubtypeSendsOneSignal) {
    GOOutputIntent intent(fDict);
    GOOutputIntentTestReceiver receiver;
    intent.SetSubtype(GString("GTS_PDFA1"));
    // The receiver was connected before the subtype was set, so an empty list means that no signal
    // was sent.
    EXPECT_TRUE(receiver.received.empty());
    GString subtype;
    EXPECT_TRUE(intent.GetSubtype(subtype));
    EXPECT_EQ(GOOITText(subtype), "GTS_PDFA1");
    const GADict profile(fDoc, kGAIndirect);
    // The order matters, as each removal follows the setting it undoes. The second
    // RemoveRegistryName finds no entry and must still send its signal.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"SetOutputCondition", [&] { intent.SetOutputCondition(GString("Coated")); }},
        {"RemoveOutputCondition", [&] { intent.RemoveOutputCondition(); }},
        {"SetOutputConditionIdentifier", [&] { intent.SetOutputConditionIdentifier(GString("FOGRA39")); }},
        {"SetRegistryName", [&] { intent.SetRegistryName(GString("reg")); }},
        {"RemoveRegistryName", [&] { intent.RemoveRegistryName(); }},
        {"RemoveRegistryName when absent", [&] { intent.RemoveRegistryName(); }},
        {"SetInfo", [&] { intent.SetInfo(GString("info")); }},
        {"SetDestOutputProfile", [&] { intent.SetDestOutputProfile(profile); }},
        {"RemoveDestOutputProfile", [&] { intent.RemoveDestOutputProfile(); }},
        {"SetDestOutputProfileRef", [&] { intent.SetDestOutputProfileRef(GADict(fDoc, kGADirect)); }},
        {"RemoveDestOutputProfileRef", [&] { intent.RemoveDestOutputProfileRef(); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.first);
        // Cleared before each change, so the count of one belongs to this change alone.
        receiver.received.clear();
        change.second();
        ASSERT_EQ(receiver.received.size(), 1u);
        EXPECT_EQ(receiver.received[0], &intent);
    }
    GString text;
    // The setter stores the identifier in a form its own getter accepts, unlike a name put in by
    // hand.
    EXPECT_TRUE(intent.GetOutputConditionIdentifier(text));
    EXPECT_EQ(GOOITText(text), "FOGRA39");
    EXPECT_FALSE(fDict.Has(GName("RegistryName")));
}
