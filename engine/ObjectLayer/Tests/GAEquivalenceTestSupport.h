#pragma once
// Helpers of the equivalence, hashing and document-kind tests: a stream
// object whose stored bytes are Flate data (or plain), which counts how
// often its data are opened; zlib compression at a chosen level; and a
// document with a path.
#include <cstdint>
#include <string>

#include "ObjectLayerTestSupport.h"

namespace equivtest {

// A stream of a document. The stored bytes are delivered in pieces of at
// most `piece` bytes (short reads, as file streams give them); the decoded
// data go through the Flate decoder when the dictionary's /Filter is
// /FlateDecode, else they are the stored bytes.
class DataStreamImp : public GAStreamImp, public GAObjectInlineImp {
public:
    DataStreamImp(GADocImp* doc, const GADict& dict, const std::string& stored, int32_t mode = kGAIndirect,
                  int32_t piece = 4096);

    void GetDict(GADict& out) const override { out = fDict; }
    void GetData(GBuffer& out) const override;
    GAObjectImp* GetObjectImp() override { return this; }
    GInStream* GetInStream(bool decode) const override;
    void GetFilters(GTable<GAFilter>&) const override {}

    bool IsInline() const override { return fMode == kGAInline; }
    int32_t GetCreationMode() const override { return fMode; }
    bool IsIndirect() const override { return fMode == kGAIndirect; }
    bool IsDirect() const override { return fMode != kGAIndirect; }
    GADoc GetDoc() const override { return GADoc(fDoc); }
    int32_t GetType() const override { return kGAStream; }
    GAStreamImp* AsStream() const override { return const_cast<DataStreamImp*>(this); }
    GAObjectImp* CopyTo(int32_t, const GADoc&, GACopyTable&) const override;
    GAObjectImp* Clone(GACloneStrategy&, const GADoc&) const override;
    bool IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const override;
    int32_t Hash(GAHashingStrategy& strategy) const override;
    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const override;

    // How often the stored and the decoded data were opened.
    mutable int32_t storedOpens = 0;
    mutable int32_t decodedOpens = 0;
    // Decoding then fails with a file-layer error instead.
    bool failDecodingLowLevel = false;

private:
    GADocImp* fDoc;  // not counted, as file-backed objects hold their document
    GADict fDict;
    GBuffer fStored;
    int32_t fMode;
    int32_t fPiece;
};

// zlib data of `data` at compression level `level` (0 to 9).
std::string Deflate(const std::string& data, int level);

// A document with a path of its own (the stand-in documents have none).
class PathDocImp : public objtest::TestDocImp {
public:
    explicit PathDocImp(const char* path) : fOwnPath(path) {}
    const GPathName& PathName() const override { return fOwnPath; }

private:
    GPathName fOwnPath;
};

}  // namespace equivtest
