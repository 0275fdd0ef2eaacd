#pragma once
// The display side of progress reporting: a position that only grows towards
// a range, and the caption of the operation. The user interface derives from
// it and redraws in the three notifications, which do nothing here.
//
// A progressor attached to a progress center is called on whichever thread
// ends a step; the center serialises those calls.
#include <cstdint>

#include "GString.h"

class GProgressCenter;

class GProgressor {
public:
    // Position -1, range -1, no text.
    GProgressor();
    virtual ~GProgressor();

    GProgressor(const GProgressor&) = delete;
    GProgressor& operator=(const GProgressor&) = delete;

    // Stores `position` and notifies when it is greater than the current
    // position; a lower or equal one is ignored.
    void SetPosition(int32_t position);
    // Stores `range` (the position that stands for completion) and notifies
    // when it differs.
    void SetRange(int32_t range);
    // Stores a copy of `text` and notifies when it differs.
    void SetText(const GString& text);

    int32_t GetPosition() const { return fPosition; }
    int32_t GetRange() const { return fRange; }
    const GString& GetText() const { return fText; }

    virtual void OnPositionChanged();
    virtual void OnRangeChanged();
    virtual void OnTextChanged();

private:
    friend class GProgressCenter;

    int32_t fPosition;
    int32_t fRange;
    GString fText;
};
