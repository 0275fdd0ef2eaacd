#include "GOColorStrings.h"

#include "GBuffer.h"
#include "GOInitialize.h"
#include "GStringTable.h"

// One table serves start-up and the colour side: the colour texts are
// among the model's start-up texts.
void GORegisterColorStrings() {
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kGOStartupStrings, kGOStartupStringCount);
}

GString GOGetColorString(int32_t id) {
    GString text;
    if (!GStringTable::GetString(id, text)) {
        GORegisterColorStrings();
        GStringTable::GetString(id, text);
    }
    return text;
}
