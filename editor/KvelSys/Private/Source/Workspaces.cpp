/*
 * Stores the list of workspace names and the state of each workspace in the user preferences.
 * Saving and loading hand each registered participant a group of its own, found under "Saved",
 * then the workspace's name, then the participant's name. The list itself lies under "Names" as
 * texts with the keys "0", "1" and so on; it is read once on construction and rewritten when a new
 * name is saved.
 */
#include "Workspaces.h"

#include <algorithm>

namespace KvelSys {

PreferencesHandle PreferencesHandle::GetOrCreateGroup(const std::string& name) const {
    return PreferencesHandle(fGroup->GetOrCreateGroup(name));
}

bool PreferencesHandle::IsGroup(const std::string& name) const { return fGroup->GetType(name) == kPreferenceGroup; }

bool PreferencesHandle::Contains(const std::string& name) const { return fGroup->GetType(name) != kPreferenceNone; }

void PreferencesHandle::RemoveValue(const std::string& name) const { fGroup->RemoveValue(name); }

PreferencesHandle GetUserPreferencesHandle() { return PreferencesHandle(GetUserPreferences()); }

namespace {

PreferencesHandle WorkspacesGroup() { return GetUserPreferencesHandle().GetOrCreateGroup("Workspaces"); }

}  // namespace

Workspaces& Workspaces::Get() {
    static Workspaces workspaces;
    return workspaces;
}

Workspaces::Workspaces() {
    const PreferencesGroupRef names = WorkspacesGroup().GetOrCreateGroup("Names").GetGroup();
    // Reading ends at the first index that holds no text, so the keys must run without gaps: with
    // "0", "1" and "3" just two names are read.
    for (int32_t index = 0; names->GetType(std::to_string(index)) == kPreferenceText; ++index)
        fNames.push_back(names->GetText(std::to_string(index)));
}

void Workspaces::SaveNames() {
    const PreferencesHandle workspaces = WorkspacesGroup();
    // The old group is dropped first, so that no entry from an earlier list stays behind the new
    // ones.
    workspaces.RemoveValue("Names");
    const PreferencesGroupRef names = workspaces.GetOrCreateGroup("Names").GetGroup();
    for (size_t index = 0; index < fNames.size(); ++index) names->SetText(std::to_string(index), fNames[index]);
}

void Workspaces::SaveWorkspace(const std::string& name) {
    // A known name is not entered again; saving it anew hands the participants the same groups as
    // before.
    if (std::find(fNames.begin(), fNames.end(), name) == fNames.end()) {
        fNames.push_back(name);
        SaveNames();
    }
    const PreferencesHandle saved = WorkspacesGroup().GetOrCreateGroup("Saved").GetOrCreateGroup(name);
    for (WorkspaceParticipant* participant : fParticipants) participant->Save(saved.GetOrCreateGroup(participant->GetName()));
}

bool Workspaces::LoadWorkspace(const std::string& name) {
    if (std::find(fNames.begin(), fNames.end(), name) == fNames.end()) return false;
    const PreferencesHandle saved = WorkspacesGroup().GetOrCreateGroup("Saved");
    // Tested before GetOrCreateGroup, which would otherwise create an empty group for a name
    // without state.
    if (!saved.IsGroup(name)) return false;
    // Sent before fCurrent changes, so listeners still read the former name. The result is not
    // looked at, so a refusal does not stop the load.
    BroadcastMessage(kWillLoad);
    fCurrent = name;
    const PreferencesHandle workspace = saved.GetOrCreateGroup(name);
    bool restored = false;
    // Load stands on the left of the "or", so it runs for each participant even after an earlier
    // one has restored something.
    for (WorkspaceParticipant* participant : fParticipants)
        restored = participant->Load(workspace.GetOrCreateGroup(participant->GetName())) || restored;
    return restored;
}

}  // namespace KvelSys
