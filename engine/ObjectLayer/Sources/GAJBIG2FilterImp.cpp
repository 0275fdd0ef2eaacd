/*
 * Connects JBIG2 data to the stream factory and keeps the shared globals between calls.
 * ReadDecodeParms loads the globals, the decode methods pass them on, and WriteDecodeParms stores
 * them again as a stream. One globals stream serves the borrowing decoders, so its read position
 * is shared state.
 */
#include "GAJBIG2FilterImp.h"

#include "GADict.h"
#include "GADoc.h"
#include "GADocFactory.h"
#include "GAFilter.h"
#include "GAStream.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GTable.h"

namespace {

const GName kJBIG2Globals("JBIG2Globals");

}  // namespace

GAJBIG2FilterImp::GAJBIG2FilterImp() : fGlobals(nullptr) {}

GAJBIG2FilterImp::~GAJBIG2FilterImp() { delete fGlobals; }

GInStream* GAJBIG2FilterImp::MakeEncodeStream(GInStream& source) { return Factory().MakeJBIG2Stream(source, true); }

GInStream* GAJBIG2FilterImp::MakeOwningEncodeStream(GInStream* source) {
    return Factory().MakeOwningJBIG2Stream(source, true, nullptr);
}

GInStream* GAJBIG2FilterImp::MakeDecodeStream(GInStream& source) {
    if (!fGlobals) return Factory().MakeJBIG2Stream(source, false);
    // An earlier decoder read the globals to their end.
    fGlobals->Rewind();
    return Factory().MakeJBIG2StreamWithGlobals(source, false, *fGlobals);
}

GInStream* GAJBIG2FilterImp::MakeOwningDecodeStream(GInStream* source) {
    GInStream* globals = nullptr;
    if (fGlobals) {
        // The source already belongs to this call, so it is deleted here if the globals cannot be
        // prepared.
        try {
            fGlobals->Rewind();
            // An owning decoder gets its own clone, so its reading does not move the position of
            // fGlobals.
            globals = fGlobals->Clone();
        } catch (...) {
            delete source;
            throw;
        }
    }
    return Factory().MakeOwningJBIG2Stream(source, false, globals);
}

void GAJBIG2FilterImp::WriteDecodeParms(const GADict& dict) const {
    dict.Clear();
    if (!fGlobals) return;
    const GADoc doc = dict.GetDoc();
    const GTable<GAFilter> none;
    // PDF requires streams to be indirect objects, hence the mode.
    dict.Put(kJBIG2Globals, GAStream(doc, GADict(doc, kGADirect), fGlobalsData, none, kGAIndirect));
}

void GAJBIG2FilterImp::ReadDecodeParms(const GADict& dict) {
    GAObject value;
    // Without the entry, globals read earlier stay in place.
    dict.Get(value, kJBIG2Globals);
    // The null object is how an absent value reads.
    if (value.GetType() == kGANull) return;
    const GAStream globals(value);
    GBuffer data;
    globals.GetData(data);
    // The old bytes are replaced only after GetData has returned, so an exception above leaves the
    // filter unchanged.
    fGlobalsData.Swap(data);
    if (fGlobals)
        fGlobals->Rewind();
    else
        fGlobals = new GMemoryInStream(fGlobalsData);
}
