/*
 * Keeps the cursors by id and puts one on screen on request. SetUpCursors fills the manager: the
 * standard kinds once, then one cursor for each new picture in a module's table. Lookups by name
 * go from picture to id, so FindCursorId answers 1 for a picture until a table listing it has been
 * set up.
 */
#include "KvelUICursor.h"

#include <string>

#include "KvelUIResourceManager.h"

namespace KvelUI {

namespace {
KvelUICursorImp::Maker gCursorImpMaker = nullptr;
}  // namespace

void KvelUICursorImp::CreateFromImage(KvelUIDrawingImage* image, int32_t hotSpotY, int32_t hotSpotX) {
    fImage = image;
    // Kind 0 marks a cursor made from a picture; the standard ones carry 1 to 17.
    fKind = 0;
    fHotSpotY = hotSpotY;
    fHotSpotX = hotSpotX;
}

void KvelUICursorImp::MakeStandard(int32_t kind) {
    fImage = nullptr;
    fKind = kind;
}

void KvelUICursorImp::SetMaker(Maker maker) { gCursorImpMaker = maker; }

KvelUICursorImp* KvelUICursorImp::Create() { return gCursorImpMaker ? gCursorImpMaker() : new KvelUICursorImp(); }

KvelUICursorManager& KvelUICursorManager::Instance() {
    static KvelUICursorManager manager;
    return manager;
}

KvelUICursorManager::~KvelUICursorManager() = default;

void KvelUICursorManager::Register(KvelUICursorImp* imp, int32_t id) {
    // Ownership is taken before the tests, so a cursor refused for a taken id is deleted on
    // return.
    std::unique_ptr<KvelUICursorImp> owned(imp);
    if (!owned || fCursors.count(id)) return;
    fCursors[id] = std::move(owned);
}

KvelUICursorImp* KvelUICursorManager::Get(int32_t id) const {
    auto found = fCursors.find(id);
    return found == fCursors.end() ? nullptr : found->second.get();
}

bool KvelUICursorManager::SetCursor(int32_t id) {
    KvelUICursorImp* imp = id == 0 ? nullptr : Get(id);
    // On failure the cursor shown and fCurrent both stay as they were.
    if (!imp) return false;
    imp->Show();
    fCurrent = id;
    return true;
}

void KvelUICursorManager::SetUpCursors(const KvelUICursorTableEntry* table) {
    if (!fStandardMade) {
        fStandardMade = true;
        for (int32_t kind = 1; kind <= 17; ++kind) {
            KvelUICursorImp* imp = KvelUICursorImp::Create();
            imp->MakeStandard(kind);
            Register(imp, kind);
        }
    }
    if (!table) return;
    KvelUIResourceManager& pictures = KvelUIResourceManager::Instance();
    for (const KvelUICursorTableEntry* entry = table; entry->name; ++entry) {
        KvelUIDrawingImage* image = pictures.GetImage(entry->name, entry->group);
        // Pictures are compared by pointer: a second entry for the same picture makes no cursor,
        // and the hot spot of the first entry stands.
        if (!image || fCustom.count(image)) continue;
        KvelUICursorImp* imp = KvelUICursorImp::Create();
        // The table entry holds x before y, while the call takes y first.
        imp->CreateFromImage(image, entry->hotSpotY, entry->hotSpotX);
        fCustom[image] = fNextCustom;
        Register(imp, fNextCustom);
        ++fNextCustom;
    }
}

int32_t KvelUICursorManager::FindCursorId(const char* name, const char* group) {
    KvelUIResourceManager& pictures = KvelUIResourceManager::Instance();
    if (!name || !pictures.HasImage(name, group)) return 1;
    auto found = fCustom.find(pictures.GetImage(name, group));
    return found == fCustom.end() ? 1 : found->second;
}

}  // namespace KvelUI
