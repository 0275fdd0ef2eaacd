#pragma once
// The handle of a stream: a dictionary and its data.
#include <cstdint>

#include "GAObject.h"
#include "GTable.h"

class GADict;
class GADoc;
class GAFilter;
class GAHashingStrategy;
class GAProcessingStrategy;
class GAStreamImp;
class GAVisitor;
class GBuffer;
class GInStream;

class GAStream : public GAObject {
public:
    // An empty handle.
    GAStream() : GAObject(EmptyTag()) {}
    // Throws GAExWrongObjectType for another type.
    explicit GAStream(const GAObject& object);
    explicit GAStream(GAStreamImp* imp);
    // A new stream made by the document's object factory from the source's
    // bytes; `mode` is handed to the factory unchanged.
    GAStream(const GADoc& doc, const GADict& dict, GInStream& source, const GTable<GAFilter>& filters, int32_t mode);
    // The same over the bytes of `data`, which the factory takes before the
    // constructor returns.
    GAStream(const GADoc& doc, const GADict& dict, const GBuffer& data, const GTable<GAFilter>& filters,
             int32_t mode);

    void GetDict(GADict& out) const;
    // The whole decoded data; damaged data that a decoder ended early raise
    // its data error (GSimpleException) instead of reading as complete.
    void GetData(GBuffer& out) const;
    // A new stream (the caller deletes it) over the decoded data, or over
    // the stored bytes when `decode` is false.
    GInStream* GetInStream(bool decode) const;
    void GetFilters(GTable<GAFilter>& out) const;

    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const;
    // Hashes the first 1024 stored bytes; the dictionary does not take part.
    int32_t Hash(GAHashingStrategy& strategy) const;
};
