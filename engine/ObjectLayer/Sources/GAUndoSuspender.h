#pragma once
// Stops a document's undo recording for a scope; the previous state comes
// back at its end, so suspensions nest.
#include <cstdint>

class GADoc;

class GAUndoSuspender {
public:
    explicit GAUndoSuspender(const GADoc& doc);
    explicit GAUndoSuspender(uint8_t& flag);
    ~GAUndoSuspender();
    GAUndoSuspender(const GAUndoSuspender&) = delete;
    GAUndoSuspender& operator=(const GAUndoSuspender&) = delete;

private:
    uint8_t* fFlag;
    uint8_t fPrevious;
};
