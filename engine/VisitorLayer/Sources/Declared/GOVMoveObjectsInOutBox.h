#pragma once
// Moves the selected objects, annotations too when handleAnnots is 1, into
// (into 1) or out of (0) the region of the page: the page box of the code,
// or, once the printable area is used, the bleed box when the page has one
// and its trim box otherwise.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVMoveObjectsInOutBox : public GOVDeclaredVisitor {
public:
    GOVMoveObjectsInOutBox(int32_t pageBox, int32_t into, int32_t handleAnnots)
        : GOVDeclaredVisitor("GOVMoveObjectsInOutBox", kFamilyChange, into ? 3176 : 3177,
                             {pageBox, into, handleAnnots}) {}
    GOVisitorBase* Clone() const override { return new GOVMoveObjectsInOutBox(*this); }
    int32_t GetPageBox() const { return GetInteger(0); }
    int32_t GetInto() const { return GetInteger(1); }
    int32_t GetHandleAnnots() const { return GetInteger(2); }

    void SetUsePrintingArea(bool on) { SetOption("UsePrintingArea", on); }
    bool GetUsePrintingArea() const { return GetOption("UsePrintingArea"); }
};
