#pragma once
// The floating window: a palette window whose broadcasts the desktop
// follows (it hides and shows palettes with the application).
#include <cstdint>

#include "KvelUIWindow.h"

namespace KvelUI {

class KvelUIFloatingWindow : public KvelUIWindow {
public:
    explicit KvelUIFloatingWindow(KvelUIDescription description);
    KvelUIFloatingWindow(uint32_t flags, uint32_t classTag, const char* collection);
    // The desktop is held while the window lives.
    ~KvelUIFloatingWindow() override;
};

}  // namespace KvelUI
