/*
 * Checks the preference module over an editor group and without one. The first test follows values
 * from the group into the module, back out through changes, and into a second module made over the
 * same group. Engine and editor strings are compared as UTF-8, which gives the two types a common
 * form.
 */
#include <gtest/gtest.h>

#include "GBaseInitialize.h"
#include "GUTF8Encoding.h"
#include "PalvennePreferences.h"
#include "Uni16Conversions.h"

namespace {

std::string Utf8(const KvelSys::Core::uni16string& text) { return KvelSys::Core::Uni16ToUtf8String(text); }
std::string Utf8(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }
GString Engine(const char* text) { return GString(text, GUTF8Encoding::Instance()); }

class PalvennePreferencesTest : public ::testing::Test {
protected:
    // A failed engine start is a fatal failure here, so the test body does not run.
    void SetUp() override { ASSERT_TRUE(GBaseInitialize()); }
    void TearDown() override { GBaseTerminate(); }

    KvelSys::BasicPreferenceGroup fRoot;
};

TEST_F(PalvennePreferencesTest, ValuesLiveInTheEditorsGroup) {
    KvelSys::PreferencesGroupRef palvenne = fRoot.GetOrCreateGroup("Palvenne");
    palvenne->GetOrCreateGroup("General")->SetUnicodeText("Unit", u"mm");
    // A text entry beside the sub-groups, which Load has to pass over because its type is not a
    // group.
    palvenne->SetText("NotAGroup", "x");
    {
        KvelCertify::PalvennePreferences module(palvenne);
        EXPECT_EQ(Utf8(module.Get(GBuffer("General"), GBuffer("Unit"))), "mm");
        // The two bytes after the space are one non-ASCII character in UTF-8, so the checks below
        // also cover the conversion to the editor's Unicode text and back.
        module.Set(GBuffer("WayholdReport"), GBuffer("MaxNumReportItems"), Engine("500 \xC3\xA9"));
        module.Set(GBuffer("General"), GBuffer("Unit"), Engine("pt"));
        module.Set(GBuffer("General"), GBuffer("Gone"), Engine("1"));
        module.Remove(GBuffer("General"), GBuffer("Gone"));
    }
    // Every change reached the group at once.
    EXPECT_EQ(Utf8(palvenne->GetGroup("WayholdReport")->GetUnicodeText("MaxNumReportItems")), "500 \xC3\xA9");
    EXPECT_EQ(Utf8(palvenne->GetGroup("General")->GetUnicodeText("Unit")), "pt");
    EXPECT_EQ(palvenne->GetGroup("General")->GetType("Gone"), KvelSys::kPreferenceNone);
    // A new module reads them back.
    KvelCertify::PalvennePreferences again(palvenne);
    EXPECT_EQ(Utf8(again.Get(GBuffer("WayholdReport"), GBuffer("MaxNumReportItems"))), "500 \xC3\xA9");
    EXPECT_FALSE(again.Has(GBuffer("General"), GBuffer("Gone")));
    again.RemoveGroup(GBuffer("WayholdReport"));
    EXPECT_FALSE(static_cast<bool>(palvenne->GetGroup("WayholdReport")));
}

TEST_F(PalvennePreferencesTest, WithoutAGroupTheModuleKeepsValuesInMemory) {
    KvelCertify::PalvennePreferences module{KvelSys::PreferencesGroupRef()};
    module.Set(GBuffer("General"), GBuffer("Unit"), Engine("cm"));
    EXPECT_EQ(Utf8(module.Get(GBuffer("General"), GBuffer("Unit"))), "cm");
    // With no group Save returns at once, so this call must simply do no harm.
    module.Save();
}

}  // namespace
