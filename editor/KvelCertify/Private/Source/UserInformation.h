#pragma once
// What certified sessions record of who worked where with what: the user's
// details from the preference group "UserInformation", the machine's
// identity and the application's. Each record is made once per process, at
// its first use, and kept to the end of the process.
#include <cstdint>

#include "Uni16String.h"

namespace KvelCertify {

class UserInformation {
public:
    static constexpr int32_t kFieldCount = 10;
    // The keys of the fields in the group, in field order: "Name", "Company",
    // "Street", "PostalCode", "City", "State", "Country", "Phone", "Email",
    // "Message".
    static const char* const kKeys[kFieldCount];
    static const char kGroupName[];  // "UserInformation"

    // Read from the user's preferences at the first call; every field empty
    // when there are none.
    static const UserInformation& Get();

    // Empty for a number outside 0 to 9.
    const KvelSys::Core::uni16string& GetField(int32_t field) const;

private:
    UserInformation();
    KvelSys::Core::uni16string fFields[kFieldCount];
};

class MachineInformation {
public:
    static const MachineInformation& Get();
    const KvelSys::Core::uni16string& GetUserName() const { return fUserName; }
    const KvelSys::Core::uni16string& GetComputerName() const { return fComputerName; }
    const KvelSys::Core::uni16string& GetAddress() const { return fAddress; }

private:
    MachineInformation();
    KvelSys::Core::uni16string fUserName;
    KvelSys::Core::uni16string fComputerName;
    KvelSys::Core::uni16string fAddress;
};

class ApplicationInformation {
public:
    static const ApplicationInformation& Get();
    const KvelSys::Core::uni16string& GetName() const { return fName; }
    const std::string& GetVersion() const { return fVersion; }
    const std::string& GetBuildCode() const { return fBuildCode; }

private:
    ApplicationInformation();
    KvelSys::Core::uni16string fName;
    std::string fVersion;
    std::string fBuildCode;
};

// Whether each record has been made yet.
bool HasUserInformation();
bool HasMachineInformation();
bool HasApplicationInformation();

}  // namespace KvelCertify
