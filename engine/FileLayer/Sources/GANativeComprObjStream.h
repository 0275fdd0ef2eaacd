#pragma once
// The objects of an object stream, and the reader that presents them to the
// object parser as one array: "[ ", the object part of the stream's decoded
// data (from offset First on), " ]" and a zero byte.
#include <cstdint>

#include "GBuffer.h"
#include "GInStream.h"
#include "GTable.h"

class GAArray;
class GANativeFactoryBase;
class GAObject;
class GAObjectId;
class GAXRef;

class GANativeComprObjStream : public GInStream {
public:
    // Takes over `source`, the object part of the decoded data.
    explicit GANativeComprObjStream(GInStream* source);
    ~GANativeComprObjStream() override;

    GInStream* Clone() override;
    // The closing bytes follow once the source has reported its end, not at
    // the first short read: a decoder may deliver less than asked before it
    // is done.
    int32_t Read(GBuffer& out, int32_t max) override;
    // Back to "[ " and the start of the object part.
    void Rewind() override;

    // Reads an object stream: the object numbers of its header, in header
    // order, and the array of its objects (element i is object numbers[i];
    // the array has the stream's document, its elements no ids yet; the
    // header offsets are read but objects are taken by position). Not a
    // stream, a header that ends early, a negative First or a parse that
    // gives no direct array: GASimpleException 1000110; N or First missing
    // or not numbers: GAExWrongObjectType. A First past the data gives an
    // empty array.
    static void ReadObjectStream(const GAObject& objectStream, GTable<uint32_t>& numbers, GAArray& objects);
    // The objects of a read object stream that become loaded objects:
    // element i, when it is not the null object, when the model places
    // object {numbers[i], 0} in the object stream `streamId` and when the
    // factory has not loaded that object already. Each taken object gets
    // its id and is appended to `taken`, for the caller's table. A
    // reference is no object of its own and is never taken.
    static void TakeObjects(const GAObjectId& streamId, const GTable<uint32_t>& numbers, const GAArray& objects,
                            GAXRef& xref, GANativeFactoryBase& factory, GTable<GAObject>& taken);

private:
    GANativeComprObjStream(GInStream* source, const GBuffer& pending, bool ended, bool closed);

    GInStream* fSource;  // owned
    GBuffer fPending;
    bool fEnded;   // the source has reported its end
    bool fClosed;  // the closing bytes have been queued
};
