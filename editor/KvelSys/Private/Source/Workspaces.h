#pragma once
// Named, saved arrangements of the user interface, kept in the user
// preferences ("Workspaces"/"Names" and "Workspaces"/"Saved"), and the
// handles through which they reach those preferences.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Broadcaster.h"
#include "Preferences.h"

namespace KvelSys {

// A counted handle to a preferences group.
class PreferencesHandle {
public:
    PreferencesHandle() = default;
    explicit PreferencesHandle(const PreferencesGroupRef& group) : fGroup(group) {}

    // Created when the name is absent.
    PreferencesHandle GetOrCreateGroup(const std::string& name) const;
    bool IsGroup(const std::string& name) const;
    bool Contains(const std::string& name) const;
    void RemoveValue(const std::string& name) const;
    const PreferencesGroupRef& GetGroup() const { return fGroup; }

private:
    PreferencesGroupRef fGroup;
};

PreferencesHandle GetUserPreferencesHandle();

// What saves its state into a workspace and restores it from one.
class WorkspaceParticipant {
public:
    virtual ~WorkspaceParticipant() = default;
    virtual std::string GetName() const = 0;
    // True when it restored something.
    virtual bool Load(const PreferencesHandle& group) = 0;
    virtual void Save(const PreferencesHandle& group) = 0;
};

class Workspaces : public Broadcaster {
public:
    static constexpr uint32_t kWillLoad = 0x70726C6F;  // 'prlo'

    static Workspaces& Get();
    // Reads the saved names from the user preferences.
    Workspaces();

    std::vector<std::string> GetNames() const { return fNames; }
    const std::string& GetCurrentName() const { return fCurrent; }
    void AddParticipant(WorkspaceParticipant* participant) { fParticipants.insert(participant); }
    void RemoveParticipant(WorkspaceParticipant* participant) { fParticipants.erase(participant); }

    void SaveWorkspace(const std::string& name);
    // False for a name never saved or without saved state.
    bool LoadWorkspace(const std::string& name);

private:
    void SaveNames();

    std::set<WorkspaceParticipant*> fParticipants;
    std::vector<std::string> fNames;
    std::string fCurrent = "DEFAULT";
};

}  // namespace KvelSys
