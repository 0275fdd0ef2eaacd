/*
 * Holds the out-of-line definition of the preferences window's defaulted destructor.
 */
#include "KvelUIPreferencesWindowImpWin.h"

namespace KvelUI {

KvelUIPreferencesWindowImpWin::~KvelUIPreferencesWindowImpWin() = default;

}  // namespace KvelUI
