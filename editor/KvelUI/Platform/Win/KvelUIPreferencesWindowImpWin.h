#pragma once
// The preferences window on Windows: a window whose pages are tabs over
// the portable tabbed arrangement.
#include "KvelUIPreferencesWindow.h"
#include "KvelUIWindowImpWin.h"

namespace KvelUI {

class KvelUIPreferencesWindowImpWin : public KvelUIWindowImpWin, public KvelUIPreferencesPagesOnTabs {
public:
    explicit KvelUIPreferencesWindowImpWin(KvelUIWindow* window)
        : KvelUIWindowImpWin(window), KvelUIPreferencesPagesOnTabs(window) {}
    ~KvelUIPreferencesWindowImpWin() override;
};

}  // namespace KvelUI
