#pragma once
// The clipboard service: puts text on the clipboard and reads it back. Every
// operation opens the clipboard, does its work and closes it again, so the
// service holds no state; nothing is thrown: a clipboard that cannot be
// opened gives 0 or is left as it was.
#include <cstdint>

#include "GNonCopyable.h"

class GBuffer;
class GString;

class GClipboard : public GNonCopyable {
public:
    // The process-wide service, null until the platform start-up installs
    // one.
    static GClipboard* Instance();
    // Installs `clipboard` (may be null), deleting the one installed before.
    static void SetInstance(GClipboard* clipboard);

    // The length in bytes of the clipboard's 8-bit text; 0 when it holds none.
    virtual int32_t GetTextLength() = 0;
    // Empties `out`, then fills it with the clipboard's text, preferring the
    // Unicode form. True when the clipboard could be opened and closed.
    virtual bool GetText(GString& out) = 0;
    // Puts the text both as Unicode and as 8-bit text, line ends made the
    // platform's.
    virtual void SetText(const GString& text) = 0;
    // Puts the bytes unchanged as 8-bit text.
    virtual bool SetBytes(const GBuffer& bytes) = 0;
    virtual ~GClipboard();
};
