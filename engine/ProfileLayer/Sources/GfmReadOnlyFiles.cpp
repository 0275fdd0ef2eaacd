/*
 * Keeps one program-wide list of read-only paths. Membership covers everything inside a listed
 * folder, while adding and removing work on exact entries; observers hear of a change once the
 * list already holds it.
 */
#include "GfmReadOnlyFiles.h"

GfmReadOnlyFiles& GfmReadOnlyFiles::Instance() {
    static GfmReadOnlyFiles instance;
    return instance;
}

bool GfmReadOnlyFiles::Contains(const GPathName& path) const {
    for (int32_t i = 0; i < fPaths.Count(); ++i) {
        if (GPathName::IsSameOrInside(path, fPaths[i])) return true;
    }
    return false;
}

void GfmReadOnlyFiles::SetReadOnly(const GPathName& path, bool readOnly) {
    if (!readOnly) {
        Remove(path);
        return;
    }
    // A path inside a listed folder still gets its own entry.
    if (fPaths.Find(path) >= 0) return;
    fPaths.Append(path);
    Notify(kChanged, path);
}

void GfmReadOnlyFiles::Remove(const GPathName& path) {
    const int32_t index = fPaths.Find(path);
    if (index < 0) return;
    fPaths.RemoveAt(index);
    Notify(kChanged, path);
}
