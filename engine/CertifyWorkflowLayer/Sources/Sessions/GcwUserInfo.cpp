#include "GcwUserInfo.h"

#include "GADict.h"
#include "GANull.h"
#include "GAString.h"
#include "GName.h"
#include "GcwHistoryKeys.h"
#include "GcwHistoryValues.h"

namespace keys = GcwHistoryKeys;

namespace {

// The fields in the order the dictionary is written.
struct UserInfoKey {
    const char* key;
    GString GcwUserInfo::*field;
};

constexpr UserInfoKey kUserInfoKeys[] = {
    {keys::kSystemLogonName, &GcwUserInfo::logonName},
    {keys::kSystemNetworkName, &GcwUserInfo::networkName},
    {keys::kSystemMacAddress, &GcwUserInfo::macAddress},
    {keys::kOperatorUserName, &GcwUserInfo::userName},
    {keys::kOperatorDepartment, &GcwUserInfo::company},
    {keys::kOperatorMessage, &GcwUserInfo::message},
    {keys::kOperatorStreet, &GcwUserInfo::street},
    {keys::kOperatorCity, &GcwUserInfo::city},
    {keys::kOperatorState, &GcwUserInfo::state},
    {keys::kOperatorCountry, &GcwUserInfo::country},
    {keys::kOperatorPhone, &GcwUserInfo::phone},
    {keys::kOperatorFax, &GcwUserInfo::fax},
    {keys::kOperatorEmail, &GcwUserInfo::email},
    {keys::kOperatorPostalCode, &GcwUserInfo::postalCode},
};

}  // namespace

GcwUserInfo::GcwUserInfo() = default;

GcwUserInfo::GcwUserInfo(const GcwContactInfo& contact, const GString& logon, const GString& network,
                         const GString& mac)
    : userName(contact.name),
      company(contact.company),
      street(contact.street),
      city(contact.city),
      state(contact.state),
      country(contact.country),
      phone(contact.phone),
      fax(contact.fax),
      email(contact.email),
      message(contact.message),
      postalCode(contact.postalCode),
      logonName(logon),
      networkName(network),
      macAddress(mac) {}

GAObject GcwUserInfo::WriteUserInfo(const GADoc& doc, bool writeEmpty) const {
    const GADict dict(doc, kGADirect);
    const auto put = [&](const char* key, const GString& text) {
        if (writeEmpty || !text.IsEmpty()) dict.Put(GName(key), GAString(doc, text, kGADirect));
    };
    for (const UserInfoKey& entry : kUserInfoKeys) put(entry.key, this->*entry.field);
    // The phone and the e-mail, the ";" only between two of them.
    GString contact = phone;
    if (!phone.IsEmpty() && !email.IsEmpty()) contact.Append(GString(";"));
    contact.Append(email);
    put(keys::kOperatorContact, contact);
    if (!writeEmpty && dict.GetCount() == 0) return GANull();
    return dict;
}

void GcwUserInfo::ReadUserInfo(const GAObject& object) {
    if (!object.IsValid() || object.GetType() != kGADict) return;
    const GADict dict(object);
    for (const UserInfoKey& entry : kUserInfoKeys) GcwHistoryValues::GetText(dict, entry.key, this->*entry.field);
    if (!GcwHistoryValues::GetText(dict, keys::kOperatorMessage, message)) {
        GcwHistoryValues::GetText(dict, keys::kOperatorContact, message);
    }
}
