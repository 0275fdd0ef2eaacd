#pragma once
// A handle that shares one parsed font program or CMap: parsing a font file
// is costly, so every user of the same stream shares one parse. The use
// count says how many handles share the parsed data; a cache that finds the
// count at 1 knows that nobody but itself still uses it.
#include <cstdint>

#include "GFParsedData.h"
#include "GSmartPtr.h"

class GFParsedStream {
public:
    // A handle that shares nothing.
    GFParsedStream() = default;
    // Takes ownership of `data` (null gives a handle that shares nothing).
    explicit GFParsedStream(GFParsedData* data) : fData(data) {}

    GFParsedData* Get() const { return fData.Get(); }
    bool IsValid() const { return static_cast<bool>(fData); }
    // How many handles share the parsed data (0 for an empty handle).
    int32_t GetUseCount() const { return fData.GetRefCount(); }
    // Lets go of the shared data.
    void Release() { fData.Release(); }

private:
    GSmartPtr<GFParsedData> fData;
};
