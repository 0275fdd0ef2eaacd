/*
 * Exercises the process-wide records against a preference store held in memory. The steps depend
 * on their order: the store is filled and registered before the first UserInformation::Get, and
 * the check that no user record exists yet holds only before that call.
 */
#include <gtest/gtest.h>

#include "ApplicationFolders.h"
#include "Preferences.h"
#include "Uni16Conversions.h"
#include "UserInformation.h"

namespace {

// A store that is never loaded from or saved to a file.
class UserInformationTestStore : public KvelSys::Preferences {
public:
    bool Load() override { return true; }
    bool Save() override { return true; }
    // Refers to the member itself, so what the test writes to fRoot is what a reader of the
    // preferences finds.
    KvelSys::PreferencesGroupRef GetRootGroup() override { return KvelSys::PreferencesGroupRef(&fRoot); }
    KvelSys::BasicPreferenceGroup fRoot;
};

TEST(UserInformationTest, TheRecordsAreReadOnceFromTheUsersPreferences) {
    auto* store = new UserInformationTestStore();
    KvelSys::PreferencesGroupRef group = store->fRoot.GetOrCreateGroup("UserInformation");
    group->SetUnicodeText("Name", u"Ada");
    group->SetUnicodeText("PostalCode", u"1010");
    group->SetUnicodeText("Message", u"Hi");
    group.Reset();
    KvelSys::RegisterUserPreferences(store);
    EXPECT_FALSE(KvelCertify::HasUserInformation());
    const KvelCertify::UserInformation& user = KvelCertify::UserInformation::Get();
    EXPECT_TRUE(KvelCertify::HasUserInformation());
    EXPECT_EQ(KvelSys::Core::Uni16ToUtf8String(user.GetField(0)), "Ada");
    EXPECT_EQ(KvelSys::Core::Uni16ToUtf8String(user.GetField(3)), "1010");
    EXPECT_EQ(KvelSys::Core::Uni16ToUtf8String(user.GetField(9)), "Hi");
    // Field 1 is "Company", which the store lacks, and field 10 lies past the last index, 9; both
    // read as empty.
    EXPECT_TRUE(user.GetField(1).empty());
    EXPECT_TRUE(user.GetField(10).empty());
    EXPECT_STREQ(KvelCertify::UserInformation::kKeys[3], "PostalCode");
    // Made once: a later change of the preferences is not read.
    KvelSys::GetUserPreferences()->GetOrCreateGroup("UserInformation")->SetUnicodeText("Name", u"Bob");
    EXPECT_EQ(KvelSys::Core::Uni16ToUtf8String(KvelCertify::UserInformation::Get().GetField(0)), "Ada");
    KvelSys::UnregisterPreferences("UserPreferences");

    EXPECT_EQ(KvelCertify::ApplicationInformation::Get().GetBuildCode(), KvelSys::GetBuildCode());
    // Equal addresses show that both calls return the same object.
    EXPECT_EQ(&KvelCertify::MachineInformation::Get(), &KvelCertify::MachineInformation::Get());
    EXPECT_TRUE(KvelCertify::HasMachineInformation());
}

}  // namespace
