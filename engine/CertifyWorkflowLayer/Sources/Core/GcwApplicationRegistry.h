#pragma once
// The applications that record sessions and certificates through the
// certify workflow, by a small identifier from 1. One process-wide registry,
// taking no locks: it is changed by the thread that starts the workflow and
// by the callers of the workflow's interface.
#include <cstdint>

#include "GString.h"

struct GcwApplicationInfo {
    GString name;
    GString product;
    // The application's identifier in the version-2 history.
    GString identifier;
    // Short version, such as "12.0".
    GString version;
    // Full version text; may be empty.
    GString longVersion;

    // The name, a blank, and the long version (the version when the long
    // version is empty).
    GString GetDisplayText() const;
};

namespace GcwApplicationRegistry {

// Stores a copy under a new identifier and answers it. Identifiers count on
// from the largest one given since the registry was last emptied, so an
// identifier still in use is never handed out again after another
// application was unregistered.
int32_t Register(const GcwApplicationInfo& info);
// False when no application has the identifier.
bool Unregister(int32_t id);
bool IsRegistered(int32_t id);
// The stored description, valid until that application is unregistered;
// null for an unknown identifier.
const GcwApplicationInfo* Find(int32_t id);
// Replaces name, product, version and long version of the description under
// the identifier (its identifier text stays); false, with nothing changed,
// for an unknown identifier.
bool Update(int32_t id, const GcwApplicationInfo& info);
// Removes every application; the next registration answers 1.
void Clear();
int32_t Count();

}  // namespace GcwApplicationRegistry
