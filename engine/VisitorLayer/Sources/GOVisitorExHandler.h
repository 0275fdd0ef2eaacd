#pragma once
// The exception handler of the action families. Until failures are recorded
// in a report database it handles them as the default handler does (their
// text to the error reporter, and the walk goes on), except that memory
// exhaustion is thrown on after it was reported, and that a disabled
// handler throws every exception on unchanged.
#include "GODefaultExHandler.h"

class GOVisitorBase;

class GOVisitorExHandler : public GODefaultExHandler {
public:
    explicit GOVisitorExHandler(GOVisitorBase* visitor) : fVisitor(visitor) {}
    GOVisitorExHandler(const GOVisitorExHandler&) = delete;
    GOVisitorExHandler& operator=(const GOVisitorExHandler&) = delete;
    ~GOVisitorExHandler() override;

    void HandleCurrentException() override;
    void HandleMemoryException(GMemoryException& exception) override;

    void SetVisitor(GOVisitorBase* visitor) { fVisitor = visitor; }
    GOVisitorBase* GetVisitor() const { return fVisitor; }
    void SetEnabled(bool enabled) { fEnabled = enabled; }
    bool IsEnabled() const { return fEnabled; }

private:
    GOVisitorBase* fVisitor;
    bool fEnabled = true;
};
