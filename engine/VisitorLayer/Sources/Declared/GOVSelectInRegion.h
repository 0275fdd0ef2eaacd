#pragma once
// Selects the objects inside (inside 1) or outside (0) the page box of the
// box code; or-overlapping 1 adds those across its edge; handleAnnots 1
// includes annotations. The region is the page box of the box code until
// the printable-area operation makes it the page's printable area: its
// bleed box when it has one, else its art box when it has one, else its
// trim box.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectInRegion : public GOVDeclaredVisitor {
public:
    GOVSelectInRegion(int32_t pageBox, int32_t inside, int32_t orOverlapping, int32_t handleAnnots)
        : GOVDeclaredVisitor("GOVSelectInRegion", kFamilySelect, -1, {pageBox, inside, orOverlapping, handleAnnots}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectInRegion(*this); }
    int32_t GetPageBox() const { return GetInteger(0); }
    int32_t GetInside() const { return GetInteger(1); }
    int32_t GetOrOverlapping() const { return GetInteger(2); }
    int32_t GetHandleAnnots() const { return GetInteger(3); }
    // The printable-area operation.
    void UsePrintableArea() { SetOption("usePrintableArea", true); }
    bool GetUsePrintableArea() const { return GetOption("usePrintableArea"); }
    // Which box makes the region (1 to 5; 4: the art box when the page has
    // one, else the trim box); another value changes nothing.
    void SetUse(int32_t use) {
        static const char* const kNames[] = {"use=1", "use=2", "use=3", "use=4", "use=5"};
        if (use >= 1 && use <= 5) SetOption(kNames[use - 1], true);
    }
};
