/*
 * Builds stream objects over bytes held in memory, hands them out in short reads, raw or
 * Flate-decoded, and makes such bytes with zlib. GetData drains what GetInStream(true) returns, so
 * it counts as a decoded open. Both ways of opening wrap a new PieceInStream over the stored
 * bytes, so two readers never share a position. Comparing, hashing and visiting go through a
 * GAStream handle on the object itself.
 */
#include "GAEquivalenceTestSupport.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "GAException.h"
#include "GAObjectLayerConstants.h"
#include "GFlateDecode.h"
#include "GInStream.h"

namespace equivtest {

namespace {

// Delivers a copy of the bytes in pieces of at most `piece` bytes.
class PieceInStream : public GInStream {
public:
    PieceInStream(const GBuffer& bytes, int32_t piece) : fBytes(bytes.Data(), bytes.Length()), fPiece(piece) {}

    GInStream* Clone() override {
        auto* clone = new PieceInStream(fBytes, fPiece);
        // The clone goes on from the current position, not from the start; after that the two
        // advance independently.
        clone->fPos = fPos;
        return clone;
    }
    int32_t Read(GBuffer& out, int32_t max) override {
        // With a piece of 4096, requests for 65536 bytes on 5000 stored ones give 4096, then 904,
        // then -1.
        const int32_t n = std::min({max, fPiece, fBytes.Length() - fPos});
        // The end of the data and a request for no bytes both give -1 and an empty buffer, which
        // ends the loop in GetData.
        if (n <= 0) {
            out = GBuffer();
            return -1;
        }
        out = GBuffer(fBytes.Data() + fPos, n);
        fPos += n;
        return n;
    }
    void Rewind() override { fPos = 0; }

private:
    GBuffer fBytes;
    int32_t fPiece;
    int32_t fPos = 0;
};

}  // namespace

DataStreamImp::DataStreamImp(GADocImp* doc, const GADict& dict, const std::string& stored, int32_t mode,
                             int32_t piece)
    : GAObjectInlineImp(GADoc()),
      fDoc(doc),
      fDict(dict),
      fStored(stored.data(), static_cast<int32_t>(stored.size())),
      fMode(mode),
      fPiece(piece) {}

void DataStreamImp::GetData(GBuffer& out) const {
    std::unique_ptr<GInStream> in(GetInStream(true));
    out = GBuffer();
    GBuffer piece;
    while (in->Read(piece, 65536) > 0) out.Append(piece);
}

GInStream* DataStreamImp::GetInStream(bool decode) const {
    if (!decode) {
        ++storedOpens;
        return new PieceInStream(fStored, fPiece);
    }
    // Counted before the failure below, so an attempt that throws is counted too.
    ++decodedOpens;
    if (failDecodingLowLevel) throw GAExLowLevelNative(1000116);
    GAObject filter;
    fDict.Get(filter, kGAKeyFilter);
    // A /Filter array does not match, even one that holds only FlateDecode; it gets the stored
    // bytes.
    if (filter.GetType() == kGAName && GAName(filter).Equals("FlateDecode"))
        return new GFlateDecode(new PieceInStream(fStored, fPiece));
    return new PieceInStream(fStored, fPiece);
}

// Neither copying nor cloning is supported: both throw whatever the arguments.
GAObjectImp* DataStreamImp::CopyTo(int32_t, const GADoc&, GACopyTable&) const { throw GAExWrongObjectType(); }

GAObjectImp* DataStreamImp::Clone(GACloneStrategy&, const GADoc&) const { throw GAExWrongObjectType(); }

bool DataStreamImp::IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const {
    return strategy.CompareStream(GAStream(AsStream()), other);
}

int32_t DataStreamImp::Hash(GAHashingStrategy& strategy) const { return GAStream(AsStream()).Hash(strategy); }

void DataStreamImp::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    GAStream(AsStream()).Accept(visitor, strategy);
}

std::string Deflate(const std::string& data, int level) {
    // The bound is large enough for any result of this input length. compress2 then lowers size to
    // the bytes really written, and only those are returned.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<Bytef> out(size);
    const int result = compress2(out.data(), &size, reinterpret_cast<const Bytef*>(data.data()),
                                 static_cast<uLong>(data.size()), level);
    EXPECT_EQ(result, Z_OK);
    return std::string(reinterpret_cast<const char*>(out.data()), size);
}

}  // namespace equivtest
