/*
 * Checks the core layer from its counted start and stop to what it holds and sets up: workstation
 * identity, contact, own application, the version-2 toolkit and the workflow's texts. The layer is
 * a single shared object, made by the first start and gone with the last stop. The application
 * details come from the flavour data, so the fixture sets that before a test starts the layer.
 * Changes to the identity or contact reach attached observers as hints.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GOLexerTestSupport.h"
#include "GObserver.h"
#include "GStringTable.h"
#include "GcwCoreLayer.h"
#include "GcwStrings.h"
#include "GcwTestSupport.h"
#include "GflFlavorData.h"
#include "VP2HistoryXMP.h"
#include "VP2LangAlt.h"
#include "VP2Root.h"

namespace {

using gcwtest::U8;

class GcwCoreLayerTest : public golexertest::LexerTest {
protected:
    void SetUp() override {
        LexerTest::SetUp();
        GflFlavorData::SetFlavorData(new GflFlavorData("Ostrix Vudurudiz", "Ostrix Vudurudiz", "Ostrix Vudurudiz12.0",
                                                       "com.palvenne.engine", "9K", 12, 0, 4, 0, 48, 1, GString()));
    }
    // A failed assertion can leave a test with one or more starts not yet matched by stops. One
    // stop would only lower the count, so the loop goes on until the layer is gone, and only then
    // is the flavour data removed.
    void TearDown() override {
        while (GetCoreLayer()) GcwCoreLayerStop();
        GflFlavorData::SetFlavorData(nullptr);
        LexerTest::TearDown();
    }
};

// Keeps the hints in the order they arrive. The using declaration keeps the other overloads of the
// base visible, which the override below would otherwise hide.
class HintRecorder : public GObserver {
public:
    using GObserver::Update;
    void Update(GSubject*, int32_t hint) override { hints.push_back(hint); }
    std::vector<int32_t> hints;
};

TEST_F(GcwCoreLayerTest, StartsAndStopsAreCounted) {
    EXPECT_EQ(GetCoreLayer(), nullptr);
    ASSERT_TRUE(GcwCoreLayerStart());
    GcwCoreLayer* layer = GetCoreLayer();
    ASSERT_NE(layer, nullptr);
    // The second start succeeds without making a new layer, so two stops are needed: the first
    // leaves the same object in place, the second removes it.
    ASSERT_TRUE(GcwCoreLayerStart());
    EXPECT_EQ(GetCoreLayer(), layer);
    GcwCoreLayerStop();
    EXPECT_EQ(GetCoreLayer(), layer);
    GcwCoreLayerStop();
    EXPECT_EQ(GetCoreLayer(), nullptr);
    // A stop too many changes nothing.
    GcwCoreLayerStop();
    EXPECT_EQ(GetCoreLayer(), nullptr);
}

// The layer runs the version-2 toolkit and names the workflow's own
// application in the sessions the version-2 history begins.
TEST_F(GcwCoreLayerTest, TheLayerStartsTheVersion2ToolkitWithTheOwnApplication) {
    // Compared as a difference, so the test does not depend on whether the toolkit is already in
    // use when it begins.
    const int32_t uses = VP2::Toolkit::UseCount();
    ASSERT_TRUE(GcwCoreLayerStart());
    EXPECT_EQ(VP2::Toolkit::UseCount(), uses + 1);
    EXPECT_EQ(VP2::Root::GetApplicationId(), "com.palvenne.engine");
    EXPECT_EQ(VP2::Root::GetApplicationVersion(), "12");
    EXPECT_EQ(VP2::Root::ApplicationDescription().GetDefaultText(),
              U8(GetCoreLayer()->GetApplicationInfo().GetDisplayText()));
    GcwCoreLayerStop();
    EXPECT_EQ(VP2::Toolkit::UseCount(), uses);
    // The last stop also takes back the application's name, so sessions begun later do not carry
    // it.
    EXPECT_EQ(VP2::Root::GetApplicationId(), "");
}

TEST_F(GcwCoreLayerTest, HoldsTheWorkstationTheContactAndTheOwnApplication) {
    ASSERT_TRUE(GcwCoreLayerStart());
    GcwCoreLayer* layer = GetCoreLayer();
    // Gathered a second time, apart from the layer, to have something to compare with on whatever
    // machine the test runs.
    const GcwMachineInfo machine = GcwMachineInfo::Gather();
    EXPECT_EQ(layer->GetMachineIdentity().userName, machine.userName);
    EXPECT_EQ(layer->GetMachineIdentity().hostName, machine.hostName);
    EXPECT_EQ(layer->GetMachineIdentity().address, machine.address);
    // No contact is known at the start: the layer's record equals a default one.
    EXPECT_EQ(layer->GetContact(), GcwContactInfo());
    const GcwApplicationInfo& own = layer->GetApplicationInfo();
    EXPECT_EQ(U8(own.name), "Ostrix Vudurudiz");
    EXPECT_EQ(U8(own.product), "9K");
    EXPECT_EQ(U8(own.identifier), "com.palvenne.engine");
    EXPECT_EQ(U8(own.version), "12");
    // Under the fixture's flavour data the long version is the same as the short one, with no
    // update or beta added.
    EXPECT_EQ(U8(own.longVersion), "12");

    HintRecorder recorder;
    // Attached before the two setters, since the hints are sent while they run.
    layer->Attach(&recorder);
    layer->SetMachineIdentity(GString("jane"), GString("press-3"), GString("00:11:22:33:44:55"));
    EXPECT_EQ(U8(layer->GetMachineIdentity().userName), "jane");
    EXPECT_EQ(U8(layer->GetMachineIdentity().hostName), "press-3");
    EXPECT_EQ(U8(layer->GetMachineIdentity().address), "00:11:22:33:44:55");
    GcwContactInfo contact;
    contact.name = GString("Jane Roe");
    contact.postalCode = GString("12345");
    layer->SetContact(contact);
    EXPECT_EQ(layer->GetContact(), contact);
    // One hint for each setter, in the order of the calls; setting three texts of the identity at
    // once gives one hint, not three.
    EXPECT_EQ(recorder.hints, (std::vector<int32_t>{GcwCoreLayer::kMachineIdentityChanged,
                                                    GcwCoreLayer::kContactChanged}));
    // The layer lives on until TearDown, longer than this recorder on the stack, and would keep a
    // pointer to it.
    layer->Detach(&recorder);
}

TEST_F(GcwCoreLayerTest, OwnApplicationVersionCarriesTheUpdateNumber) {
    // Replaces the fixture's flavour data with one for which the two versions differ: the short
    // one is "9.2", the long one has a two-digit "09" followed by the update and the beta.
    GflFlavorData::SetFlavorData(new GflFlavorData("App", "App", "App9.2", "id", "9K", 9, 250, 2, 3, 7, 1, GString()));
    const GcwApplicationInfo info = GcwOwnApplicationInfo();
    EXPECT_EQ(U8(info.version), "9.2");
    EXPECT_EQ(U8(info.longVersion), "09, update 2 Beta 3");
    // Without flavour data the description comes back with empty texts instead of failing.
    GflFlavorData::SetFlavorData(nullptr);
    const GcwApplicationInfo bare = GcwOwnApplicationInfo();
    EXPECT_TRUE(bare.identifier.IsEmpty());
    EXPECT_TRUE(bare.version.IsEmpty());
}

TEST_F(GcwCoreLayerTest, ContactRecordsAreEqualWhenAllElevenTextsAre) {
    // Pointers to members let one loop try each text by itself. A field left out of the comparison
    // would show in the middle step, where only one of the two records has it set.
    GString GcwContactInfo::*fields[] = {&GcwContactInfo::name,    &GcwContactInfo::company, &GcwContactInfo::street,
                                         &GcwContactInfo::city,    &GcwContactInfo::state,   &GcwContactInfo::country,
                                         &GcwContactInfo::phone,   &GcwContactInfo::fax,     &GcwContactInfo::email,
                                         &GcwContactInfo::message, &GcwContactInfo::postalCode};
    for (auto field : fields) {
        GcwContactInfo a, b;
        EXPECT_EQ(a, b);
        b.*field = GString("x");
        EXPECT_NE(a, b);
        a.*field = GString("x");
        EXPECT_EQ(a, b);
    }
}

TEST_F(GcwCoreLayerTest, TheStartRegistersTheFortyFiveTexts) {
    ASSERT_TRUE(GcwCoreLayerStart());
    // The registered number is pinned here and the table's length below, so a change to one has to
    // be matched in the other.
    EXPECT_EQ(kGcwStringCount, 45);
    // The texts as the workflow words them.
    const struct {
        int32_t id;
        const char* text;
    } expected[] = {
        {1201010, "Changed annotation(s)"},
        {1201011, "Changed bookmark(s)"},
        {1201012, "Changed article thread(s)"},
        {1201013, "Changed name tree"},
        {1201014, "Changed num tree"},
        {1201015, "Pages are inserted"},
        {1201016, "Pages are moved"},
        {1201017, "Annotations are imported"},
        {1201018, "Article thread has been added"},
        {1201019, "Article thread has been removed"},
        {1201020, "Thumbnails have changed"},
        {1201021, "Page labels have changed"},
        {1201022, "Page content has been modified"},
        {1201023, "Pages were deleted"},
        {1201024, "Pages were replaced"},
        {1201025, "Annotation was added"},
        {1201026, "Annotation was removed"},
        {1201027, "Pages have changed (deleted, moved or removed)"},
        {1201028, "Vudurudiz Signature was updated"},
        {1201029, "Modified before Edit Log was started"},
        {1201061, "Certified Job Info Changed"},
        {1201065, "Proof of Vudurudiz Ticket was added"},
        {1201070, "Original document"},
        {1201071, "Non-Certified session"},
        {1201072, "Active Session"},
        {1201073, "Session started by adding Proof of Vudurudiz Ticket"},
        {1201080, "Not in Varnet workflow"},
        {1201081, "In Varnet workflow"},
        {1201082, "Edited outside the Varnet workflow"},
        {1201083, "Corrupt"},
        {1201090, "Palvenne Vudurudiz Certificate v%1"},
        {1201094, "Conforms to Vudurudiz Profile"},
        {1201095, "Conforms to Vudurudiz Profile %1"},
        {1201096, "Conforms to Vudurudiz Profile (no Vudurudiz Profile set)"},
        {1201105, "Not preflighted"},
        {1201106, "Vudurudized with errors"},
        {1201107, "Vudurudized successfully"},
        {1201110, "Unknown edits done outside the Varnet workflow"},
        {1201111, "Unknown edits detected (the digital signature has been made invalid)"},
        {1201150, "Varnet PDF 2 signing failed"},
        {1201151, "Signing the digital signature failed for unknown reasons"},
        {1201152, "Signing the digital signature failed: %1"},
        {1201154, "Could not add digital signature"},
        {1201156, "Could not remove digital signature"},
        {1201200, "Non-existing certificate ID"},
    };
    // The loop checks only the rows it finds, so a row dropped by mistake would pass unnoticed
    // without this.
    ASSERT_EQ(sizeof(expected) / sizeof(expected[0]), 45u);
    for (const auto& s : expected) {
        // Made anew for each row, so a failed lookup cannot pass with the text of the row before.
        GString text;
        // The language is named outright, so the result does not hang on the one currently set.
        EXPECT_TRUE(GStringTable::GetLanguageString(GString("enUS"), s.id, text)) << s.id;
        EXPECT_EQ(U8(text), s.text) << s.id;
    }
}

}  // namespace
