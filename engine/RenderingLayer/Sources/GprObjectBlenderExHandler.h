#pragma once
// The exception handler of a rendering: any error ends it. Whichever of its
// three parts is asked to handle the exception caught during a visit raises
// that same exception again, unchanged, so that it leaves the visit, the
// enclosing visits and the rendering's caller, and no partial page is
// delivered. It reports nothing: logging a failed rendering is the caller's
// business.
#include "GODefaultExHandler.h"

class GprObjectBlenderExHandler : public GODefaultExHandler {
public:
    ~GprObjectBlenderExHandler() override;

    // Only inside a catch block, as the bases' operations.
    void HandleCurrent() override;
    void HandleCurrentException() override;
};
