/*
 * Keeps one program-wide dictionary from path to display name, holding only names that differ from
 * the file name. Lookups fall back to the file name, and observers are told only when a stored
 * name really changed.
 */
#include "GfmRenamedFiles.h"

GfmRenamedFiles& GfmRenamedFiles::Instance() {
    static GfmRenamedFiles instance;
    return instance;
}

void GfmRenamedFiles::SetDisplayName(const GPathName& path, const GString& name) {
    if (name.IsEmpty() || name == path.GetLeafName()) {
        if (!fNames.Contains(path)) return;
        fNames.Remove(path);
        Notify(kChanged, path);
        return;
    }
    const GString* stored = fNames.Lookup(path);
    if (stored && *stored == name) return;
    fNames.Set(path, name);
    Notify(kChanged, path);
}

bool GfmRenamedFiles::GetDisplayName(const GPathName& path, GString& out) const {
    if (const GString* stored = fNames.Lookup(path)) {
        out = *stored;
        return true;
    }
    out = path.GetLeafName();
    return false;
}
