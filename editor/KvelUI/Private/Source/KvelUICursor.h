#pragma once
// Mouse cursors by id: 1-17 the standard kinds, 18 and up made from UI
// pictures listed in tables of the modules.
#include <cstdint>
#include <map>
#include <memory>

namespace KvelUI {

class KvelUIDrawingImage;

// A platform cursor. The portable one keeps what it was made from.
class KvelUICursorImp {
public:
    virtual ~KvelUICursorImp() = default;
    // Hot spot: y, then x.
    virtual void CreateFromImage(KvelUIDrawingImage* image, int32_t hotSpotY, int32_t hotSpotX);
    virtual void MakeStandard(int32_t kind);
    // Makes it the cursor on screen.
    virtual void Show() {}

    KvelUIDrawingImage* GetImage() const { return fImage; }
    int32_t GetKind() const { return fKind; }
    int32_t GetHotSpotY() const { return fHotSpotY; }
    int32_t GetHotSpotX() const { return fHotSpotX; }

    // The platform's maker of cursor imps (null: the portable one).
    using Maker = KvelUICursorImp* (*)();
    static void SetMaker(Maker maker);
    static KvelUICursorImp* Create();

private:
    KvelUIDrawingImage* fImage = nullptr;
    int32_t fKind = 0;
    int32_t fHotSpotY = 0, fHotSpotX = 0;
};

// One entry of a module's cursor table; a null name ends the table.
struct KvelUICursorTableEntry {
    const char* name;
    const char* group;
    int32_t hotSpotX;
    int32_t hotSpotY;
};

class KvelUICursorManager {
public:
    static constexpr int32_t kFirstCustomCursor = 18;

    static KvelUICursorManager& Instance();
    KvelUICursorManager() = default;
    ~KvelUICursorManager();
    KvelUICursorManager(const KvelUICursorManager&) = delete;
    KvelUICursorManager& operator=(const KvelUICursorManager&) = delete;

    // Owned; an id taken already keeps its first cursor (the new one is
    // deleted).
    void Register(KvelUICursorImp* imp, int32_t id);
    KvelUICursorImp* Get(int32_t id) const;
    // False for 0 or an id without cursor.
    bool SetCursor(int32_t id);
    int32_t GetCurrentCursor() const { return fCurrent; }
    // The standard cursors on the first call; then one cursor per picture
    // of the table that exists and has none yet.
    void SetUpCursors(const KvelUICursorTableEntry* table);
    // The id of the cursor made from that picture; 1 (arrow) when none.
    int32_t FindCursorId(const char* name, const char* group);

private:
    std::map<int32_t, std::unique_ptr<KvelUICursorImp>> fCursors;
    std::map<const KvelUIDrawingImage*, int32_t> fCustom;
    int32_t fNextCustom = kFirstCustomCursor;
    bool fStandardMade = false;
    int32_t fCurrent = 0;
};

}  // namespace KvelUI
