#pragma once
// Moves the selected objects (annotations too with handleAnnots 1) into the
// page's region (into 1) or out of it (into 0). The region is the page box
// of the box code until UsePrintingArea is switched on; then it is the
// page's bleed box when it has one, else its trim box.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVMoveObjectsInOutBox : public GOVDeclaredVisitor {
public:
    GOVMoveObjectsInOutBox(int32_t pageBox, int32_t into, int32_t handleAnnots)
        : GOVDeclaredVisitor("GOVMoveObjectsInOutBox", kFamilyChange, into != 0 ? 3176 : 3177,
                             {pageBox, into, handleAnnots}) {}
    GOVisitorBase* Clone() const override { return new GOVMoveObjectsInOutBox(*this); }
    int32_t GetPageBox() const { return GetInteger(0); }
    int32_t GetInto() const { return GetInteger(1); }
    int32_t GetHandleAnnots() const { return GetInteger(2); }
    // The printable-area operation.
    void UsePrintingArea() { SetOption("usePrintingArea", true); }
    bool GetUsePrintingArea() const { return GetOption("usePrintingArea"); }
};
