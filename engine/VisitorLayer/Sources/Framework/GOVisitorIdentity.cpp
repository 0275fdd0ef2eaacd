/*
 * Gives an action its default identity: code -1 until a number is set, version 1 and a placeholder
 * name.
 */
#include "GOVisitorIdentity.h"

#include "GString.h"
#include "GStringTable.h"

namespace {
constexpr int32_t kGOVisitorIdentityUnknownName = 410330;
// This is 2^31 - 16, which leaves the 16 highest int32_t values from here on.
constexpr int32_t kGOVisitorIdentityReservedKeyBase = 2147483632;
}  // namespace

GOVisitorIdentity::~GOVisitorIdentity() = default;

int32_t GOVisitorIdentity::GetIdentityCode() const { return fIdentityCode; }

int32_t GOVisitorIdentity::GetVersion() const { return 1; }

void GOVisitorIdentity::GetName(GString& out) const { GStringTable::GetString(kGOVisitorIdentityUnknownName, out); }

// GetName is virtual, so a class that overrides only its name is described by it too.
void GOVisitorIdentity::GetDescription(GString& out) const { GetName(out); }

void GOVisitorIdentity::SetIdentityNumber(int32_t code) { fIdentityCode = code; }

int32_t GOVisitorIdentity::GetReservedKeyBase() const { return kGOVisitorIdentityReservedKeyBase; }
