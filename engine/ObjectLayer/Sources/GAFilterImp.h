#pragma once
// The implementation behind a GAFilter handle: one entry of a stream's
// filter list, that is which standard filter it is and its parameters. It
// makes the byte streams that decode or encode data with these parameters
// through the process-wide document factory, and reads and writes them as
// a DecodeParms dictionary.
#include <cstdint>

#include "GAllocator.h"
#include "GRefCount.h"

class GAASCII85FilterImp;
class GAASCIIHexFilterImp;
class GACCITTFilterImp;
class GADCTFilterImp;
class GADict;
class GADocFactory;
class GAFlateFilterImp;
class GAJBIG2FilterImp;
class GAJPXFilterImp;
class GALZWFilterImp;
class GARunLengthFilterImp;
class GInStream;
class GName;

// Filter type codes; also the index into kGAFilterNames.
enum : int32_t {
    kGAFilterASCIIHex = 0,
    kGAFilterASCII85 = 1,
    kGAFilterCCITTFax = 2,
    kGAFilterDCT = 3,
    kGAFilterFlate = 4,
    kGAFilterLZW = 5,
    kGAFilterRunLength = 6,
    kGAFilterJBIG2 = 7,
    kGAFilterJPX = 8,
    kGAFilterUnknown = 255
};

class GAFilterImp : public GRefCount, public GFastAllocatable {
public:
    ~GAFilterImp() override;

    // Each returns a new stream that the caller deletes, or null when the
    // parameters name no stream this filter can make. The plain forms
    // borrow the source (it must outlive the new stream); the owning forms
    // take it over, and delete it also when they throw or make nothing.
    virtual GInStream* MakeEncodeStream(GInStream& source) = 0;
    virtual GInStream* MakeOwningEncodeStream(GInStream* source) = 0;
    virtual GInStream* MakeDecodeStream(GInStream& source) = 0;
    virtual GInStream* MakeOwningDecodeStream(GInStream* source) = 0;

    virtual int32_t GetType() const = 0;

    // Empties the dictionary, then puts the parameters that differ from the
    // defaults of the PDF standard; an empty result means the filter needs
    // no DecodeParms entry.
    virtual void WriteDecodeParms(const GADict& dict) const = 0;
    // The parameters of an encoder of this kind; the same as
    // WriteDecodeParms except for the image codecs.
    virtual void WriteEncodeParms(const GADict& dict) const;
    // Takes the parameters from a DecodeParms dictionary; absent and
    // wrongly typed entries leave the values as they are.
    virtual void ReadDecodeParms(const GADict& dict) = 0;

    // Safe downcasts: each class answers its own with itself.
    virtual GAASCIIHexFilterImp* AsASCIIHexFilter() { return nullptr; }
    virtual GAASCII85FilterImp* AsASCII85Filter() { return nullptr; }
    virtual GACCITTFilterImp* AsCCITTFilter() { return nullptr; }
    virtual GAFlateFilterImp* AsFlateFilter() { return nullptr; }
    virtual GADCTFilterImp* AsDCTFilter() { return nullptr; }
    virtual GAJPXFilterImp* AsJPXFilter() { return nullptr; }
    virtual GALZWFilterImp* AsLZWFilter() { return nullptr; }
    virtual GARunLengthFilterImp* AsRunLengthFilter() { return nullptr; }
    virtual GAJBIG2FilterImp* AsJBIG2Filter() { return nullptr; }

protected:
    GAFilterImp() = default;

    // The factory that makes the byte streams.
    static GADocFactory& Factory();
    // Where new parameter values go: in memory for an in-memory
    // dictionary, else direct objects of the dictionary's document.
    static int32_t ModeFor(const GADict& dict);
    static void PutNumber(const GADict& dict, const GName& key, double value, int32_t mode);
    static void PutBool(const GADict& dict, const GName& key, bool value, int32_t mode);
    // The value under key when it has the type asked for (numbers
    // truncated to integers); false, leaving `out` alone, otherwise.
    static bool ReadInt(const GADict& dict, const GName& key, int32_t& out);
    static bool ReadBool(const GADict& dict, const GName& key, bool& out);
};
