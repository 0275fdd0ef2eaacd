#pragma once
// The smallest view of a settings store: text values under a group name and
// a key. Preference modules implement it; code that only reads and writes
// settings may take this interface instead of a module.
#include "GBuffer.h"

class GString;

class GSettingsInterface {
public:
    virtual ~GSettingsInterface();

    // The value, or an empty text when the group or the key is absent. The
    // reference stays valid until the store changes.
    virtual const GString& Get(const GBuffer& group, const GBuffer& key) const = 0;
    // Stores (or replaces) the value, creating the group when it is absent.
    virtual void Set(const GBuffer& group, const GBuffer& key, const GString& value) = 0;
    virtual bool Has(const GBuffer& group, const GBuffer& key) const = 0;

protected:
    GSettingsInterface() = default;
    GSettingsInterface(const GSettingsInterface&) = default;
    GSettingsInterface& operator=(const GSettingsInterface&) = default;
};
