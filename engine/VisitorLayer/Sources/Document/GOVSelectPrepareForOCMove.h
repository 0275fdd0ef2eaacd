#pragma once
// The selection placed before the layer move (mode 1) and the layer removal
// (mode 2): it pushes the selection the following step works on, the
// selection so far with, in addition, every marked-content sequence and
// form that holds a selected object at any depth, so that the step reaches
// the layers around the selected objects. An operator step with code 7
// pops it afterwards.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOContent;

class GOVSelectPrepareForOCMove : public GOVDefaultSelect {
public:
    explicit GOVSelectPrepareForOCMove(int32_t mode = 1) : fMode(mode) {}
    GOVisitorBase* Clone() const override { return new GOVSelectPrepareForOCMove(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    bool SelectObject(GOObject* object) override;
    bool SelectDocument(GODocument* object) override;
    bool SelectBeginPage(GOPage* object) override;

    int32_t GetMode() const { return fMode; }

    // Whether the content holds a selected object, nested containers
    // included (each form once, at most kMaxDepth levels).
    static bool HoldsSelected(GOContent* content, int32_t depth = 0);
    static constexpr int32_t kMaxDepth = 64;

private:
    int32_t fMode;
};
