/*
 * Chooses and builds the arrangement behind the answer buttons. A registered maker wins, otherwise
 * the Windows version nests an accessory box, a stretching space and a one-row button grid in one
 * outer row. Frame and size requests go to that row.
 */
#include "KvelUIYesNoLayout.h"

#include "KvelUIBoxLayout.h"
#include "KvelUIGridLayout.h"
#include "KvelUIOtherLayouts.h"

namespace KvelUI {

namespace {
KvelUIYesNoLayoutImp::Maker gYesNoMaker = nullptr;
}  // namespace

void KvelUIYesNoLayoutImp::SetMaker(Maker maker) { gYesNoMaker = maker; }

KvelUIYesNoLayoutImp* KvelUIYesNoLayoutImp::Create() {
    return gYesNoMaker ? gYesNoMaker() : new KvelUIYesNoLayoutImpWin();
}

KvelUIYesNoLayoutImpWin::KvelUIYesNoLayoutImpWin()
    : fRow(std::make_unique<KvelUIBoxLayout>(0, 0, 5)),
      fAccessories(new KvelUIBoxLayout(0, 0, 12)),
      fButtons(new KvelUIGridLayout(6, 1, 0, 12)) {
    // Weight 0 leaves the spare width to the area layout, which has weight 1, so the buttons stay
    // at the right.
    for (int32_t column = 0; column < 6; ++column) fButtons->SetColumnWeight(column, 0);
    fRow->AddLayout(fAccessories, 0);
    fRow->AddLayout(new KvelUIAreaLayout(0, 0), 1);
    fRow->AddLayout(fButtons, 0);
}

KvelUIYesNoLayoutImpWin::~KvelUIYesNoLayoutImpWin() = default;

void KvelUIYesNoLayoutImpWin::SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) {
    fRow->SetFrame(x, y, width, height);
}

void KvelUIYesNoLayoutImpWin::GetMinimumSize(int32_t& width, int32_t& height) { fRow->GetMinimumSize(width, height); }

void KvelUIYesNoLayoutImpWin::AddAccessoryPane(KvelUIPane* pane, int32_t) {
    // The caller's weight is ignored here: accessory panes go in with weight 1.
    fAccessories->AddPane(pane, 1, kSizePolicyFill, kSizePolicyMinimum);
}

void KvelUIYesNoLayoutImpWin::SetButton(int32_t column, KvelUIPane* pane) {
    fButtons->SetPane(column, 0, pane, kSizePolicyFill, kSizePolicyMinimum);
}

}  // namespace KvelUI
