#pragma once
// An entry of the thread's exception-context stack that names a font
// resource in the messages of exceptions made while it is on the stack.
// Asking a font for its name can itself fail; the depth guard turns a
// description asked for again while it is being built into
// "<Missing font name>" instead of an endless recursion.
#include "GException.h"

class GOFontResource;

class GOExceptionContextGOFontResource : public GExceptionContext {
public:
    // The font is not owned.
    explicit GOExceptionContextGOFontResource(const GOFontResource* font);
    ~GOExceptionContextGOFontResource() override;

    void Describe(GLocalizedMessage& out) const override;

private:
    const GOFontResource* fFont;
    mutable int32_t fDepthGuard;
};

// Pushes a context for `font` on the calling thread's stack; the caller pops
// it (GExceptionContext::Pop) when its font operation is done. When the push
// fails nothing stays on the stack.
void GOPushFontResourceContext(const GOFontResource* font);
