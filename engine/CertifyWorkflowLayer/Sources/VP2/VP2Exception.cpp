/*
 * Turns a numeric failure type into its fixed message, with one table serving both the plain types
 * and those that name a property. The range given to the lookup keeps each class to its own part
 * of the table, and the constants in the header must stay in step with the table's order.
 */
#include "VP2Exception.h"

namespace {

// Indexed by type; the property types hold their prefixes.
constexpr const char* kVP2Messages[] = {
    "The Adobe XMP ToolKit could not be initialized.",
    "A string could not be interpreted into a certificate state.",
    "A required property is absent or empty in the Proof of Vudurudiz ticket.",
    "A property of the Proof of Vudurudiz ticket contains invalid data.",
    "There is no active session.",
    "You cannot start a session when there is already an active session.",
    "The Root object was not configured to read and/or write referenced private data.",
    "You cannot read or write Certificates for which no CertificateClass was registered.",
    "Sorting can only be done on all existing Certificates.",
    "A required property is absent or empty : ",
    "A property is of the wrong type or is incomplete : ",
    "A duplicate user_id was found in a user : ",
    "An invalid user_id_ref was found in a session : ",
    "An invalid session_id was found in a session : ",
    "An invalid session_id_ref was found in a certificate : ",
};

// The range check also guards the array index; types outside it yield an empty string, not null,
// so callers may look at the first character.
const char* VP2Text(int32_t type, int32_t first, int32_t last) {
    return type >= first && type <= last ? kVP2Messages[type] : "";
}

}  // namespace

namespace VP2 {

SimpleException::SimpleException(int32_t type) : Exception(type, MessageOf(type)) {}

const char* SimpleException::MessageOf(int32_t type) { return VP2Text(type, 0, 8); }

// For an unknown type the whole message stays empty, yet GetName still returns the name.
PropertyException::PropertyException(int32_t type, const std::string& name)
    : Exception(type, PrefixOf(type)[0] != '\0' ? PrefixOf(type) + name : std::string()), fName(name) {}

const char* PropertyException::PrefixOf(int32_t type) { return VP2Text(type, 9, 14); }

XMPException::XMPException(const XMPError& error)
    : Exception(kType, "An error occurred while reading or writing the XMP metadata (" + error.message + ")"),
      fError(error) {}

}  // namespace VP2
