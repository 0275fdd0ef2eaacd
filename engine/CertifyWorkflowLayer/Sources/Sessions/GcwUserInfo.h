#pragma once
// Who worked on a certified document and on which workstation: the
// operator's contact texts and the workstation's three, as a session
// records them, and their dictionary form ("UserID" of a session record).
#include "GAObject.h"
#include "GString.h"
#include "GcwContactInfo.h"

class GADoc;

struct GcwUserInfo {
    GString userName;
    GString company;
    GString street;
    GString city;
    GString state;
    GString country;
    GString phone;
    GString fax;
    GString email;
    GString message;
    GString postalCode;
    GString logonName;
    GString networkName;
    GString macAddress;

    // All texts empty.
    GcwUserInfo();
    GcwUserInfo(const GcwContactInfo& contact, const GString& logon, const GString& network, const GString& mac);

    // A new direct dictionary of text strings in `doc`. Without
    // `writeEmpty`, empty texts are left out, and a record with nothing left
    // is the null object.
    GAObject WriteUserInfo(const GADoc& doc, bool writeEmpty) const;
    // Every field from its key when that holds a string, else empty; the
    // message from "OperatorContact" when "OperatorMessage" is no string (as
    // older writers kept it). Nothing changes when `object` is no dictionary.
    void ReadUserInfo(const GAObject& object);
};
