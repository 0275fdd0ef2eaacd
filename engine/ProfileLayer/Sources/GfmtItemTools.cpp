/*
 * Looks up images and callbacks by path for the browser's tree items. Both lookups cope with a
 * path that has no entry: images report false, callbacks give an empty text or do nothing.
 */
#include "GfmtItemTools.h"

namespace {

const GString& GfmtItemToolsEmptyText() {
    // Never deleted, so the reference that GetText returns stays valid until the process ends.
    static const GString* empty = new GString();
    return *empty;
}

}  // namespace

GfmtImageManager::GfmtImageManager() : fShowImages(true), fImages(7), fProvider(nullptr) {}

bool GfmtImageManager::GetImages(const GPathName& path, GfmtImagePair& out) const {
    if (fProvider && fProvider(path, out)) return true;
    return fImages.Get(path, out);
}

GfmtCallBacks::GfmtCallBacks() : fCallBacks(7) {}

void GfmtCallBacks::SetCallBack(const GPathName& path, const GString& text, const Action& action) {
    fCallBacks.Set(path, Entry{text, action});
}

const GString& GfmtCallBacks::GetText(const GPathName& path) const {
    const Entry* entry = fCallBacks.Lookup(path);
    return entry ? entry->text : GfmtItemToolsEmptyText();
}

void GfmtCallBacks::Invoke(const GPathName& path) const {
    const Entry* entry = fCallBacks.Lookup(path);
    // Covers no entry, a null pointer and an empty function; calling an empty std::function would
    // throw.
    if (!entry || !entry->action || !*entry->action) return;
    // A copy keeps the action alive should it replace its own callback.
    const Action action = entry->action;
    (*action)();
}
