#pragma once
// Win32 cursors, screens, standard icons and theme colours: cursors from
// pictures or the system's kinds, the click-and-hold imp (no gesture on
// this platform), the screen holding a window, icons as pictures, and the
// system's colours for themes.
#include <windows.h>

#include "KvelUIClickAndHold.h"
#include "KvelUICursor.h"
#include "KvelUIDrawing.h"
#include "KvelUITheme.h"

namespace KvelUI {

// The system cursor of a kind (shared, never destroyed): 5 I-beam, 6 cross,
// 10 hand, 11 wait, 12 and 13 east-west and north-south sizing, 17 no;
// the arrow for every other kind.
HCURSOR GetSystemCursor(int32_t kind);

class KvelUICursorImpWin : public KvelUICursorImp {
public:
    ~KvelUICursorImpWin() override;
    void CreateFromImage(KvelUIDrawingImage* image, int32_t hotSpotY, int32_t hotSpotX) override;
    void MakeStandard(int32_t kind) override;
    void Show() override;
    HCURSOR GetHandle() const { return fCursor; }
    bool OwnsHandle() const { return fOwned; }

private:
    void Drop();
    HCURSOR fCursor = nullptr;
    // Made from a picture, destroyed with the imp or when it is remade.
    bool fOwned = false;
};

class ClickAndHoldHelperImp : public ClickAndHoldHelperImpBase {
public:
    using ClickAndHoldHelperImpBase::ClickAndHoldHelperImpBase;
};

// Kind 0 error, 1 warning, 2 information; null for other kinds. Owned by
// the caller.
KvelUIDrawingImage* GetStandardIconImage(int32_t kind);
// Icon resource 1 of the program, else the system's application icon.
KvelUIDrawingImage* GetApplicationIconImage();

}  // namespace KvelUI
