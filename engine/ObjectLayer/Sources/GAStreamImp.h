#pragma once
// Type interface of streams.
#include "GTable.h"

class GADict;
class GAFilter;
class GAObjectImp;
class GBuffer;
class GInStream;

class GAStreamImp {
public:
    virtual ~GAStreamImp() {}
    virtual void GetDict(GADict& out) const = 0;
    // The whole decoded data.
    virtual void GetData(GBuffer& out) const = 0;
    virtual GAObjectImp* GetObjectImp() = 0;
    // A new stream (the caller deletes it) over the decoded data, or over
    // the stored bytes when `decode` is false.
    virtual GInStream* GetInStream(bool decode) const = 0;
    // The stream's filter chain.
    virtual void GetFilters(GTable<GAFilter>& out) const = 0;
};
