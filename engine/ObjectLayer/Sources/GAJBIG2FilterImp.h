#pragma once
// The filter object of JBIG2 coded bilevel images. Its one parameter is the
// stream of segments that several images share (JBIG2Globals), kept as its
// decoded bytes. There is no JBIG2 encoder: encoding makes Flate data, and
// whoever writes a filter list names Flate in place of JBIG2.
#include <cstdint>

#include "GAFilterImp.h"
#include "GBuffer.h"

class GAJBIG2FilterImp : public GAFilterImp {
public:
    GAJBIG2FilterImp();
    ~GAJBIG2FilterImp() override;

    // Flate data.
    GInStream* MakeEncodeStream(GInStream& source) override;
    GInStream* MakeOwningEncodeStream(GInStream* source) override;
    // The decoder reads the globals, when there are any, from their first
    // byte every time.
    GInStream* MakeDecodeStream(GInStream& source) override;
    GInStream* MakeOwningDecodeStream(GInStream* source) override;
    int32_t GetType() const override { return kGAFilterJBIG2; }
    // The globals, when there are any, as a new stream of the dictionary's
    // document.
    void WriteDecodeParms(const GADict& dict) const override;
    // JBIG2Globals must be a stream (GAExWrongObjectType otherwise).
    void ReadDecodeParms(const GADict& dict) override;
    GAJBIG2FilterImp* AsJBIG2Filter() override { return this; }

    // The stream over the globals, or null.
    GInStream* GetGlobals() const { return fGlobals; }

private:
    GInStream* fGlobals;  // owned; over fGlobalsData
    GBuffer fGlobalsData;
};
