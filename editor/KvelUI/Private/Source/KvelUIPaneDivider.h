#pragma once
// Thin etched lines that part groups of controls in dialogs and palettes,
// horizontal or vertical, and the plain separator pane the imp factory can
// make a platform line for.
#include <cstdint>

#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"

namespace KvelUI {

class KvelUIPaneDividerImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneDividerImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    // Orientation 1 a horizontal line, 0 a vertical one.
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame, int32_t orientation) = 0;
};

class KvelUIPaneSeparatorImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneSeparatorImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    // The separator takes the pane's own frame and has no orientation.
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame, int32_t orientation) = 0;
};

class KvelUIPaneDivider : public KvelUIPane {
public:
    enum : int32_t { kVertical = 0, kHorizontal = 1 };

    KvelUIPaneDivider(KvelUIPane* parent, uint32_t id, int32_t orientation);
    // Horizontal unless the pane's "orie" record is 1 (vertical); "orie" 0
    // and any other value keep it horizontal.
    KvelUIPaneDivider(KvelUIPane* parent, uint32_t id, KvelUIDescription description);

    uint32_t GetKind() override;
    int32_t GetOrientation() const { return fOrientation; }

private:
    void CreateImp();

    int32_t fOrientation = kHorizontal;
};

// A pane that is nothing but its platform separator line.
class KvelUIPaneSeparator : public KvelUIPane {
public:
    KvelUIPaneSeparator(KvelUIPane* parent, uint32_t id, const KvelUIRect& frame);

    uint32_t GetKind() override;
};

}  // namespace KvelUI
