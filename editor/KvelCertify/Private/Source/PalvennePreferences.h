#pragma once
// An engine preference module whose values live in a group of the editor's
// preferences: each engine group is a sub-group there and each value a
// Unicode text entry, so the engine's settings are saved with the editor's
// preferences file. The module reads the group when it is made; every value
// set or removed through it goes to the group at once.
#include "GPrefModule.h"
#include "Preferences.h"

namespace KvelCertify {

class PalvennePreferences : public GPrefModule {
public:
    explicit PalvennePreferences(KvelSys::PreferencesGroupRef group);
    ~PalvennePreferences() override;

    void Set(const GBuffer& group, const GBuffer& key, const GString& value) override;
    void Remove(const GBuffer& group, const GBuffer& key) override;
    void RemoveGroup(const GBuffer& group) override;
    // Replaces the table from the editor's group: its text entries in
    // sub-groups.
    void Load() override;
    // Writes every value into the editor's group.
    void Save() override;

private:
    KvelSys::PreferencesGroupRef fGroup;
};

}  // namespace KvelCertify
