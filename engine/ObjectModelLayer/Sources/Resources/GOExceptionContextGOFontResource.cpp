/*
 * Names a font in exception messages by asking the font itself, with a counter kept in the context
 * object to stop that question from recursing.
 */
#include "GOExceptionContextGOFontResource.h"

#include "GLocalizedMessage.h"
#include "GOFontResource.h"
#include "GOMessageIDs.h"
#include "GString.h"

namespace {

// Lowers the guard for one description and raises it again on every way out.
class GOFontContextGuard {
public:
    explicit GOFontContextGuard(int32_t& guard) : fGuard(guard) { --fGuard; }
    ~GOFontContextGuard() { ++fGuard; }
    GOFontContextGuard(const GOFontContextGuard&) = delete;
    GOFontContextGuard& operator=(const GOFontContextGuard&) = delete;

private:
    int32_t& fGuard;
};

}  // namespace

GOExceptionContextGOFontResource::GOExceptionContextGOFontResource(const GOFontResource* font)
    : fFont(font), fDepthGuard(1) {}

GOExceptionContextGOFontResource::~GOExceptionContextGOFontResource() = default;

void GOExceptionContextGOFontResource::Describe(GLocalizedMessage& out) const {
    GOFontContextGuard guard(fDepthGuard);
    // The counter starts at 1, so the first call sees 0 and goes on to ask the font. If
    // GetFontName leads back here for the same context, the nested call sees -1 and takes the
    // fixed text.
    if (fDepthGuard < 0 || !fFont) {
        out = GLocalizedMessage(kGOMissingFontName);
        return;
    }
    GString name;
    fFont->GetFontName(name, 1);
    out = GLocalizedMessage(name);
}

void GOPushFontResourceContext(const GOFontResource* font) {
    GExceptionContext::Push(new GOExceptionContextGOFontResource(font));
}
