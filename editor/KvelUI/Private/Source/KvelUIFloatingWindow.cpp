/*
 * Makes the desktop a listener of each palette window; either constructor acquires it once, and
 * the destructor's single release balances that.
 */
#include "KvelUIFloatingWindow.h"

#include "KvelUIDesktop.h"

namespace KvelUI {

KvelUIFloatingWindow::KvelUIFloatingWindow(KvelUIDescription description) : KvelUIWindow(description) {
    AddListener(AcquireDesktop());
}

KvelUIFloatingWindow::KvelUIFloatingWindow(uint32_t flags, uint32_t classTag, const char* collection)
    : KvelUIWindow(flags, classTag, collection) {
    AddListener(AcquireDesktop());
}

KvelUIFloatingWindow::~KvelUIFloatingWindow() { ReleaseDesktop(); }

}  // namespace KvelUI
