#pragma once
// The user's preferences in memory only, for tests that register them.
#include "Preferences.h"

namespace ovtest {

class MemoryPreferences : public KvelSys::Preferences {
public:
    bool Load() override { return true; }
    bool Save() override { return true; }
    KvelSys::PreferencesGroupRef GetRootGroup() override { return KvelSys::PreferencesGroupRef(&fRoot); }
    KvelSys::BasicPreferenceGroup fRoot;
};

}  // namespace ovtest
