#pragma once
// The PDF blend-mode names and the texts the transparency fix's editor shows
// for them. The tables are built on first use, in the language current then,
// and kept until the process ends.
#include "GBuffer.h"
#include "GString.h"
#include "GTable.h"

class GOVBlendModeNames {
public:
    // The sixteen blend modes of PDF, in the standard's order; "Compatible"
    // is known to the texts but not offered.
    static const GTable<GString>& GetOfferedNames();
    // The display text of a blend-mode name; a name without text is its own
    // text.
    static GString GetText(const GString& name);
    // The blend-mode name of a display text; "Normal" for a text that names
    // no blend mode.
    static GString GetName(const GString& text);
    // One of the sixteen blend modes or Compatible, by its PDF name.
    static bool IsBlendModeName(const GBuffer& name);
};
