/*
 * Answers whether paths and tree positions lie in the favourites or the recents folder. Both
 * classes share the helpers below: path questions compare path names alone, while index path
 * questions first look the folder up in the database. An unset folder, or one the database cannot
 * find, gives no node and no match by index path.
 */
#include "GfmtFavorites.h"

#include "GfmtMounting.h"

namespace {

bool GfmtFavoritesHas(const GPathName& folder) { return !folder.GetString().IsEmpty(); }

bool GfmtFavoritesContains(const GPathName& folder, const GPathName& path) {
    return GfmtFavoritesHas(folder) && GPathName::IsSameOrInside(path, folder);
}

// The length of the folder's index path when it begins `indexPath`, else -1.
int32_t GfmtFavoritesPrefix(GfmFileDatabase* database, const GPathName& folder, const GfmIndexPath& indexPath) {
    if (!database || !GfmtFavoritesHas(folder)) return -1;
    GfmIndexPath prefix;
    if (!database->FindIndexPath(folder, prefix)) return -1;
    if (prefix.Count() > indexPath.Count()) return -1;
    // With the folder at 0,2 the index path 0,2,5 gives 2, while 0,3 gives -1.
    for (int32_t i = 0; i < prefix.Count(); ++i)
        if (prefix[i] != indexPath[i]) return -1;
    return prefix.Count();
}

}  // namespace

GfmtFavorites::GfmtFavorites(GfmFileDatabase* database, GfmtMounting* mounting)
    : fDatabase(database), fMounting(mounting) {}

GfmtFavorites::~GfmtFavorites() {
    // fMounting is a plain pointer, so the mounting must outlive the favourites.
    if (HasFolder() && fMounting) fMounting->Unmount(fFolder);
}

bool GfmtFavorites::HasFolder() const { return GfmtFavoritesHas(fFolder); }

bool GfmtFavorites::Contains(const GPathName& path) const { return GfmtFavoritesContains(fFolder, path); }

GfmFileNode* GfmtFavorites::GetNode() const {
    if (!fDatabase || !HasFolder()) return nullptr;
    GfmIndexPath indexPath;
    // Looked up anew on each call, so no node pointer is kept while the tree changes.
    if (!fDatabase->FindIndexPath(fFolder, indexPath)) return nullptr;
    return fDatabase->GetTree().NodeAt(indexPath);
}

int32_t GfmtFavorites::PrefixLength(const GfmIndexPath& indexPath) const {
    return GfmtFavoritesPrefix(fDatabase, fFolder, indexPath);
}

bool GfmtFavorites::IsUnder(const GfmIndexPath& indexPath) const {
    return HasFolder() && PrefixLength(indexPath) != -1;
}

GfmtRecents::GfmtRecents(GfmFileDatabase* database, GfmtBuiltInDatabases* builtIn, GfmtMounting* mounting,
                         GfmtOrdering* ordering)
    : fDatabase(database) {}

bool GfmtRecents::HasFolder() const { return GfmtFavoritesHas(fFolder); }

bool GfmtRecents::Contains(const GPathName& path) const { return GfmtFavoritesContains(fFolder, path); }

bool GfmtRecents::IsUnder(const GfmIndexPath& indexPath) const {
    // No folder check is needed here, as the helper returns -1 for an empty folder.
    return GfmtFavoritesPrefix(fDatabase, fFolder, indexPath) != -1;
}
