/*
 * Gives access to a stream object through a handle that shares the implementation. The
 * constructors check an existing object or let the document's factory create a new one; the buffer
 * variant wraps its bytes in a memory reader and goes through the reader variant. The accessors
 * forward to the stream interface without testing for an empty handle, so callers need a filled
 * one. Hashing reads a limited prefix of the stored bytes.
 */
#include "GAStream.h"

#include <memory>

#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAHashingStrategy.h"
#include "GAObjectFactory.h"
#include "GAObjectWalk.h"
#include "GAProcessingStrategy.h"
#include "GAStreamImp.h"
#include "GAVisitor.h"
#include "GBuffer.h"
#include "GInStream.h"
#include "GMemoryInStream.h"

GAStream::GAStream(const GAObject& object) : GAObject(EmptyTag()) {
    // Validity is tested first because the second test already calls into the object's
    // implementation.
    if (!object.IsValid() || !object.GetObjectImp()->AsStream()) throw GAExWrongObjectType();
    GAObject::operator=(object);
}

GAStream::GAStream(GAStreamImp* imp) : GAObject(imp->GetObjectImp()) {}

GAStream::GAStream(const GADoc& doc, const GADict& dict, GInStream& source, const GTable<GAFilter>& filters,
                   int32_t mode)
    : GAObject(doc.GetObjectFactory()->CreateStream(dict, source, mode, filters)) {}

GAStream::GAStream(const GADoc& doc, const GADict& dict, const GBuffer& data, const GTable<GAFilter>& filters,
                   int32_t mode)
    : GAObject(EmptyTag()) {
    GMemoryInStream source(data);
    *this = GAStream(doc, dict, source, filters, mode);
}

void GAStream::GetDict(GADict& out) const { fImp->AsStream()->GetDict(out); }

void GAStream::GetData(GBuffer& out) const { fImp->AsStream()->GetData(out); }

GInStream* GAStream::GetInStream(bool decode) const { return fImp->AsStream()->GetInStream(decode); }

void GAStream::GetFilters(GTable<GAFilter>& out) const { fImp->AsStream()->GetFilters(out); }

void GAStream::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    GAObjectWalk::WalkStream(*this, visitor, strategy);
}

int32_t GAStream::Hash(GAHashingStrategy& strategy) const {
    const int32_t kHashedBytes = 1024;
    uint32_t hash = 0;
    GAHashDepthScope depth(strategy);
    if (depth.Descends()) {
        // The stored bytes are hashed, so no decoder runs. When the depth scope does not descend,
        // nothing is read and the hash stays 0.
        std::unique_ptr<GInStream> data(GetInStream(false));
        // A read may deliver fewer bytes than asked for without the data
        // having ended; reading on until 1024 bytes makes the hash depend on
        // the bytes alone, not on how the stream below happens to cut them.
        int32_t hashed = 0;
        GBuffer bytes;
        while (data && hashed < kHashedBytes) {
            const int32_t n = data->Read(bytes, kHashedBytes - hashed);
            if (n <= 0) break;
            // Rotates the hash left by four bits and mixes in the next byte: 0x12 followed by 0x34
            // gives 0x120 ^ 0x34 = 0x114.
            for (int32_t i = 0; i < n; ++i) hash = (hash >> 28) ^ (hash << 4) ^ bytes[i];
            hashed += n;
        }
    }
    return static_cast<int32_t>(hash);
}
