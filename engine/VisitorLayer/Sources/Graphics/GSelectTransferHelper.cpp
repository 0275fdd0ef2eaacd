/*
 * Keeps a running total over the dictionaries handed to it, so one ExtGState with both keys can
 * add two and an invalid dictionary adds nothing.
 */
#include "GSelectTransferHelper.h"

#include "GADict.h"
#include "GAName.h"
#include "GAObject.h"
#include "GBuffer.h"
#include "GName.h"

void GSelectTransferHelper::HandleExtGState(const GADict& extGState) {
    if (!extGState.IsValid()) return;
    if (extGState.Has(GName("TR"))) ++fCount;
    GAObject tr2;
    extGState.Get(tr2, GName("TR2"));
    if (tr2.GetType() == kGANull) return;
    if (fSkipDefault && tr2.GetType() == kGAName) {
        GBuffer name;
        GAName(tr2).GetString(name);
        if (name == GBuffer("Default")) return;
    }
    ++fCount;
}
