#pragma once
// The operator's contact record, as a job information record of the
// certified history holds it: eleven texts.
#include "GString.h"

struct GcwContactInfo {
    GString name;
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

    // Equal when all eleven texts are equal.
    bool operator==(const GcwContactInfo& other) const;
    bool operator!=(const GcwContactInfo& other) const { return !(*this == other); }
};
