// The two sign-off visitors as built by code: their texts, family and
// settings, the item text they carry, the configurations a run prepares
// once, and their copies. Their work on a checked document is tested with
// the library's sign-off.
#include "GOVSignOffSelectedObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GOTypeSet.h"
#include "GOVFamilyTestSupport.h"
#include "GOVUnSignOffSelectedObjects.h"
#include "GrAnyObjectID.h"
#include "GrRecordConfigStore.h"
#include "GrRecordContext.h"
#include "GrReportCategory.h"
#include "GrReportItem.h"

namespace {

std::string GOVSOText(const GString& s) { return s.ToStdString(GUTF8Encoding::Instance()); }

class GOVSignOffSelectedObjectsTest : public govfamily::LayerFixture {
protected:
    // The database has to be current and the configuration made before the item, which is built on
    // that configuration. The single entry gives the item one hit, index 0 on page 0.
    void SetUp() override {
        LayerFixture::SetUp();
        fScope.reset(new GrReportDatabaseScope(&fDatabase));
        fConfiguration = fDatabase.GetConfigurationStore().CreateConfiguration(3, true);
        // The message set here is what the sign-off later quotes in its description and carries as
        // its item text.
        fConfiguration->GetContext()->SetStringID(4310500);  // "White text does not knock out"
        fItem.reset(new GrReportItem(*fConfiguration, GRectBase<double>()));
        fItem->AddEntry(GrRecordObject(GAutoPtr<GrObjectID>(new GrAnyObjectID(1))), 0);
    }
    // Takes down in the reverse order of SetUp: the item first, then the scope that makes the
    // database current, then the base fixture.
    void TearDown() override {
        fItem.reset();
        fScope.reset();
        LayerFixture::TearDown();
    }

    // Declared first and so destroyed last, after the scope and the item that depend on it. The
    // configuration is a plain pointer obtained from its store and is not deleted by the fixture.
    GrReportDatabase fDatabase;
    std::unique_ptr<GrReportDatabaseScope> fScope;
    GrRecordConfiguration* fConfiguration = nullptr;
    std::unique_ptr<GrReportItem> fItem;
};

}  // namespace

TEST_F(GOVSignOffSelectedObjectsTest, TextsAndSettings) {
    GOVSignOffSelectedObjects signOff(fItem.get(), false, -1, GString("print as is"));
    GString text;
    signOff.GetName(text);
    EXPECT_EQ(GOVSOText(text), "Signed off");
    signOff.GetDescription(text);
    // rfind from position 0 that returns 0 means "starts with". Only the start and the reason are
    // compared, so text between the message and the closing quote does not matter.
    EXPECT_EQ(GOVSOText(text).rfind("Signed-off on 'White text does not knock out", 0), 0u) << GOVSOText(text);
    EXPECT_NE(GOVSOText(text).find("'. Reason: print as is"), std::string::npos) << GOVSOText(text);
    EXPECT_EQ(signOff.GetFamily(), GOVisitorBase::kFamilyInform);
    EXPECT_EQ(signOff.GetCategory(), GrReportCategory::kSignOff);
    EXPECT_EQ(signOff.GetCertifyCategory(), 0x40000u);
    EXPECT_EQ(signOff.GetLevel(), 2) << "logging on";
    EXPECT_EQ(signOff.GetIdentityCode(), -1) << "built by code only: no identity";
    EXPECT_TRUE(signOff.GetProcessingStrategy()->WantsObject(GOTypeSet(GOTypeSet::kAnyClip)));
    EXPECT_TRUE(signOff.GetProcessingStrategy()->WantsObject(GOTypeSet(GOTypeSet::kAnyContent)));

    // The undo is given the result's own configuration here; the next test gives it the sign-off
    // configuration instead.
    GOVUnSignOffSelectedObjects undo(fConfiguration, fItem.get(), -1);
    undo.GetName(text);
    EXPECT_EQ(GOVSOText(text), "Unsigned off");
    undo.GetDescription(text);
    EXPECT_EQ(GOVSOText(text), "Unsigned off");
    EXPECT_EQ(undo.GetCertifyCategory(), 0x40000u);
    EXPECT_EQ(undo.GetHitIndex(), -1);
}

// The run prepares the result configuration and one sign-off configuration
// that updates it, with the sign-off message; preparing again in the same
// store changes nothing. The undo finds both again.
TEST_F(GOVSignOffSelectedObjectsTest, ConfigurationsArePreparedOncePerStore) {
    GOVSignOffSelectedObjects signOff(fItem.get(), true, 0, GString("ok"));
    signOff.PrepareConfiguration();
    GrRecordConfiguration* result = signOff.GetResultConfiguration();
    GrRecordConfiguration* made = signOff.GetSignOffConfiguration();
    // Compared as pointers: the run has to find the existing configuration of the result, not make
    // an equal one.
    EXPECT_EQ(result, fConfiguration);
    ASSERT_NE(made, nullptr);
    // This link leads from the sign-off configuration back to the result it updates.
    EXPECT_EQ(made->GetUpdateConfiguration(), result);
    EXPECT_EQ(made->GetContext()->GetStringID(), 4310400);
    EXPECT_EQ(made->GetCategory(), GrReportCategory::kSignOff);
    signOff.PrepareConfiguration();
    // The same pointer after a second call shows that the configuration was reused and not made
    // again.
    EXPECT_EQ(signOff.GetSignOffConfiguration(), made);
    // Cloned after preparing, so the copy has to carry the prepared configuration along with the
    // reason and the item text.
    std::unique_ptr<GOVisitorBase> copy(signOff.Clone());
    auto* copied = static_cast<GOVSignOffSelectedObjects*>(copy.get());
    EXPECT_EQ(copied->GetSignOffConfiguration(), made);
    EXPECT_EQ(GOVSOText(copied->GetReason()), "ok");
    EXPECT_EQ(GOVSOText(copied->GetItemText()).rfind("White text does not knock out", 0), 0u);

    // Built from the sign-off configuration alone, the undo still has to arrive at the result
    // configuration.
    GOVUnSignOffSelectedObjects undo(made, fItem.get(), 0);
    undo.PrepareConfiguration();
    EXPECT_EQ(undo.GetSignOffConfiguration(), made);
    EXPECT_EQ(undo.GetResultConfiguration(), result);
    std::unique_ptr<GOVisitorBase> undoCopy(undo.Clone());
    EXPECT_EQ(static_cast<GOVUnSignOffSelectedObjects*>(undoCopy.get())->GetResultConfiguration(), result);
}

// Without a current database nothing is prepared and nothing is done.
TEST_F(GOVSignOffSelectedObjectsTest, NothingWithoutADatabase) {
    // Only the scope ends here; the database itself lives on, so the item and its configuration
    // can still be used. The second reset in TearDown then finds an empty pointer and does
    // nothing.
    fScope.reset();
    GOVSignOffSelectedObjects signOff(fItem.get(), false, -1, GString("ok"));
    signOff.PrepareConfiguration();
    EXPECT_EQ(signOff.GetSignOffConfiguration(), nullptr);
    // With no configuration prepared the visit has to return before it uses the object, which is
    // why null can be passed.
    signOff.InformObject(nullptr);
    GOVUnSignOffSelectedObjects undo(fConfiguration, fItem.get(), -1);
    undo.PrepareConfiguration();
    // The undo was handed a configuration, yet reports none, because it is only taken up when a
    // database is current during preparation.
    EXPECT_EQ(undo.GetResultConfiguration(), nullptr);
}
