/*
 * Builds the components that work on one file database, loads and saves their settings, and finds
 * tools by file type. Initialize creates the components in dependency order and then loads them,
 * provided the tool could reserve its settings group; the destructor gives the group back, saves
 * and releases them. Two process-wide tables back this: the registry of tools and the set of
 * groups in use. A path signal received in between refreshes the database.
 */
#include "GfmtFileDatabaseTool.h"

#include <map>

#include "GPrefModule.h"
#include "GSpecialFolder.h"
#include "GUTF8Encoding.h"
#include "GfmFileDatabase.h"
#include "GfmtDatabases.h"
#include "GfmtFavorites.h"
#include "GfmtFilter.h"
#include "GfmtItemTools.h"
#include "GfmtMounting.h"
#include "GfmtOrdering.h"
#include "GfmtRename.h"
#include "GfmtSelection.h"
#include "GfmtToolStrings.h"

namespace {

// Allocated once and never deleted, so that tools destroyed during program exit can still reach
// it.
std::map<GFileType*, GfmtFileDatabaseTool*>& GfmtToolRegistry() {
    static std::map<GFileType*, GfmtFileDatabaseTool*>* registry = new std::map<GFileType*, GfmtFileDatabaseTool*>;
    return *registry;
}

GDict<GBuffer, bool>& GfmtToolGroupsInUse() {
    static GDict<GBuffer, bool>* groups = new GDict<GBuffer, bool>(7);
    return *groups;
}

// Works on a copy, so the base group stays unchanged: base Abc with _Filter gives Abc_Filter.
GBuffer GfmtToolGroup(const GBuffer& base, const char* suffix) {
    GBuffer group(base);
    group.Append(suffix);
    return group;
}

}  // namespace

GfmtFileDatabaseTool::GfmtFileDatabaseTool(GFileType* fileType, int32_t moduleId, const GBuffer& baseGroup)
    : fDatabase(new GfmFileDatabase()), fFileType(fileType), fModuleId(0), fConnected(false), fReserved(false) {
    GfmtRegisterToolStrings();
    // The database already exists at this point, and Receive needs nothing else.
    Connect(kPathChangedSignal);
    fConnected = true;
    GPathName cacheRoot;
    // Without a settings group the cache root stays empty, and so does the cache folder made from
    // it in Initialize.
    if (baseGroup.Length() > 0) {
        const GPathName caches(kSpecialFolderUserCaches);
        if (!caches.GetString().IsEmpty()) {
            cacheRoot = caches;
            cacheRoot.AppendText(GString("Caches"));
        }
    }
    Initialize(moduleId, baseGroup, cacheRoot);
}

// A copy shares the components but not the settings group, the reservation or the signal
// connection. Its own SaveAll therefore does nothing, and its destructor neither frees the group
// nor disconnects.
GfmtFileDatabaseTool::GfmtFileDatabaseTool(const GfmtFileDatabaseTool& other)
    : GNonCopyable(),
      GReceiver<GPathName>(),
      fDatabase(other.fDatabase),
      fAdditional(other.fAdditional),
      fBuiltIn(other.fBuiltIn),
      fCallBacks(other.fCallBacks),
      fFavorites(other.fFavorites),
      fFilter(other.fFilter),
      fImageManager(other.fImageManager),
      fMounting(other.fMounting),
      fOrdering(other.fOrdering),
      fRecents(other.fRecents),
      fRename(other.fRename),
      fSelection(other.fSelection),
      fFileType(other.fFileType),
      fModuleId(0),
      fConnected(false),
      fReserved(false) {}

void GfmtFileDatabaseTool::Initialize(int32_t moduleId, const GBuffer& baseGroup, const GPathName& cacheRoot) {
    // Settings are kept only for a named group, an existing module and a group no other living
    // tool has reserved. If two tools ask for the same group, the second still gets all its
    // components but neither loads nor saves, so it cannot overwrite the settings of the first.
    const bool persist = baseGroup.Length() > 0 && GPrefModule::GetModule(moduleId) != nullptr &&
                         GfmtToolGroupsInUse().Lookup(baseGroup) == nullptr;
    if (persist) {
        GfmtToolGroupsInUse().Set(baseGroup, true);
        fReserved = true;
    }
    const GString groupText(baseGroup, GUTF8Encoding::Instance());
    // Must be settled before the two database lists are made, since their constructors take the
    // folder. A group Abc ends up in FileManager/Abc under the cache root.
    if (persist && !groupText.IsEmpty() && !cacheRoot.GetString().IsEmpty()) {
        GString name(groupText);
        GPathName::ReplaceIllegalCharacters(name, 4, u'_');
        fCacheFolder = cacheRoot;
        fCacheFolder.AppendText(GString("FileManager"));
        fCacheFolder.AppendText(name);
    }
    GfmFileDatabase* database = fDatabase.Get();
    fCallBacks = GSmartPtr<GfmtCallBacks>(new GfmtCallBacks());
    fImageManager = GSmartPtr<GfmtImageManager>(new GfmtImageManager());
    // The order matters because later components receive plain pointers to earlier ones: mounting
    // comes before favourites and selection, selection before ordering and rename, built-in list
    // and ordering before recents.
    fMounting = GSmartPtr<GfmtMounting>(new GfmtMounting(database));
    fFavorites = GSmartPtr<GfmtFavorites>(new GfmtFavorites(database, fMounting.Get()));
    fSelection = GSmartPtr<GfmtSelection>(new GfmtSelection(database, fMounting.Get()));
    fOrdering = GSmartPtr<GfmtOrdering>(new GfmtOrdering(database, fSelection.Get(), fMounting.Get()));
    fBuiltIn = GSmartPtr<GfmtBuiltInDatabases>(new GfmtBuiltInDatabases(database, fFileType, fCacheFolder));
    fAdditional = GSmartPtr<GfmtAdditionalDatabases>(new GfmtAdditionalDatabases(database, fFileType, fCacheFolder));
    fFilter = GSmartPtr<GfmtFilter>(new GfmtFilter(database, fMounting.Get()));
    fRecents = GSmartPtr<GfmtRecents>(
        new GfmtRecents(database, fBuiltIn.Get(), fMounting.Get(), fOrdering.Get()));
    fRename = GSmartPtr<GfmtRename>(new GfmtRename(database, fSelection.Get()));
    if (!persist) return;
    // Set only for a tool that keeps settings; an empty fBaseGroup is what SaveAll and
    // GetSettingsLocation take as the sign of one that does not.
    fModuleId = moduleId;
    fBaseGroup = baseGroup;
    fCallBacks->Load(GfmtToolGroup(fBaseGroup, "_CallBacks"));
    fImageManager->Load(GfmtToolGroup(fBaseGroup, "_ImageMgr"));
    fMounting->Load(GfmtToolGroup(fBaseGroup, "_Mounting"));
    fFavorites->Load(GfmtToolGroup(fBaseGroup, "_Favorites"));
    fOrdering->Load(GfmtToolGroup(fBaseGroup, "_Ordering"));
    fRename->Load(GfmtToolGroup(fBaseGroup, "_Rename"));
    fSelection->Load(GfmtToolGroup(fBaseGroup, "_Selection"));
    // The built-in list is loaded before the additional one, whose roots come after the built-in
    // roots in the database.
    fBuiltIn->Load(GfmtToolGroup(fBaseGroup, "_BuiltIn"));
    fRecents->Load(GfmtToolGroup(fBaseGroup, "_Recents"));
    fAdditional->Load(GfmtToolGroup(fBaseGroup, "_Additional"));
    fFilter->Load(GfmtToolGroup(fBaseGroup, "_Filter"));
}

void GfmtFileDatabaseTool::SaveAll() {
    // The module is looked up again because it may have gone since Initialize.
    if (fBaseGroup.Length() == 0 || GPrefModule::GetModule(fModuleId) == nullptr) return;
    fImageManager->Save(fModuleId, GfmtToolGroup(fBaseGroup, "_ImageMgr"));
    fCallBacks->Save(fModuleId, GfmtToolGroup(fBaseGroup, "_CallBacks"));
    fMounting->Save(fModuleId, GfmtToolGroup(fBaseGroup, "_Mounting"));
    fFavorites->Save(fModuleId, GfmtToolGroup(fBaseGroup, "_Favorites"));
    fOrdering->Save(fModuleId, GfmtToolGroup(fBaseGroup, "_Ordering"));
    fRename->Save(fModuleId, GfmtToolGroup(fBaseGroup, "_Rename"));
    fSelection->Save(fModuleId, GfmtToolGroup(fBaseGroup, "_Selection"));
    fAdditional->Save(fModuleId, GfmtToolGroup(fBaseGroup, "_Additional"));
    fBuiltIn->Save(fModuleId, GfmtToolGroup(fBaseGroup, "_BuiltIn"));
    fRecents->Save(fModuleId, GfmtToolGroup(fBaseGroup, "_Recents"));
    fFilter->Save(fModuleId, GfmtToolGroup(fBaseGroup, "_Filter"));
}

// These setters only swap the held component; SaveAll then writes the replacement under the same
// group suffix.
void GfmtFileDatabaseTool::SetCallBacks(const GSmartPtr<GfmtCallBacks>& callBacks) { fCallBacks = callBacks; }
void GfmtFileDatabaseTool::SetFilter(const GSmartPtr<GfmtFilter>& filter) { fFilter = filter; }
void GfmtFileDatabaseTool::SetOrdering(const GSmartPtr<GfmtOrdering>& ordering) { fOrdering = ordering; }
void GfmtFileDatabaseTool::SetRename(const GSmartPtr<GfmtRename>& rename) { fRename = rename; }
void GfmtFileDatabaseTool::SetSelection(const GSmartPtr<GfmtSelection>& selection) { fSelection = selection; }

GfmtFileDatabaseTool::~GfmtFileDatabaseTool() {
    // fReserved is true only for the tool that entered the group, so a tool that was refused it
    // does not free it for others.
    if (fReserved) GfmtToolGroupsInUse().Remove(fBaseGroup);
    // The registry must not hand out a tool that is gone.
    const auto registered = GfmtToolRegistry().find(fFileType);
    // Another tool may have been registered for the file type since, and its entry must stay.
    if (registered != GfmtToolRegistry().end() && registered->second == this) GfmtToolRegistry().erase(registered);
    // Disconnecting comes before the releases, because Receive uses fDatabase without a check.
    if (fConnected) Disconnect(kPathChangedSignal);
    // Has to run while the components are still held, as it calls each of them.
    SaveAll();
    // Components that point at others go first: the favourites unmount
    // their folder from the mounting when they go.
    fRename.Release();
    fRecents.Release();
    fFilter.Release();
    fAdditional.Release();
    fBuiltIn.Release();
    fOrdering.Release();
    fSelection.Release();
    fFavorites.Release();
    fMounting.Release();
    fImageManager.Release();
    fCallBacks.Release();
    fDatabase.Release();
}

// Returns false and leaves both outputs untouched when the tool keeps no settings.
bool GfmtFileDatabaseTool::GetSettingsLocation(int32_t& outModuleId, GBuffer& outGroup) const {
    if (fBaseGroup.Length() == 0) return false;
    outModuleId = fModuleId;
    outGroup = fBaseGroup;
    return true;
}

// The signal number is ignored, since the constructor connects to one signal only.
void GfmtFileDatabaseTool::Receive(int32_t, const GPathName& path) { fDatabase->RefreshPath(path); }

void GfmtFileDatabaseTool::Register(GFileType* fileType, GfmtFileDatabaseTool* tool) {
    // A later registration for the same file type replaces the earlier one. The registry does not
    // own the tools; each removes its own entry when destroyed.
    GfmtToolRegistry()[fileType] = tool;
}

GfmtFileDatabaseTool* GfmtFileDatabaseTool::FindForFileType(GFileType* fileType) {
    // Uses find rather than the index operator, which would add a null entry for an unknown file
    // type.
    const auto found = GfmtToolRegistry().find(fileType);
    return found == GfmtToolRegistry().end() ? nullptr : found->second;
}

void FindLinksTo(GfmtFileDatabaseTool& tool, const GPathName& path, GTable<GfmFileNode*>& out) {
    tool.GetFileDatabase()->FindLinksTo(path, false, out);
}
