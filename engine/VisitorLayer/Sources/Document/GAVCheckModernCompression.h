#pragma once
// Walked over the objects of a file, it looks for a stream that is not
// compressed as the caller demands: a filter chain the filter test rejects,
// or no filter at all when unfiltered streams are not allowed (an unfiltered
// stream met as the value of a "Metadata" key is always allowed). After the
// first such stream it looks at no further stream; the walk itself goes on.
#include <cstdint>

#include "GAVisitor.h"
#include "GName.h"
#include "GTable.h"

class GAStream;

class GAVCheckModernCompression : public GAVisitor {
public:
    typedef bool (*FilterTest)(int32_t kind);

    // `anyModern`: a chain passes when at least one filter passes the test;
    // otherwise every filter must pass it. The test is IsModernFilterKind.
    GAVCheckModernCompression(bool allowUnfiltered, bool anyModern);
    // The filters a conformance standard accepts (standard codes 0 to 7 of
    // the PDF/X and PDF/A checks); unfiltered streams are allowed, every
    // filter of a chain must be accepted. Other codes take
    // IsModernFilterKind.
    explicit GAVCheckModernCompression(int32_t standardCode);

    void VisitKey(const GName& key) override;
    void VisitStream(const GAStream& stream) override;
    void EndDict(const GADict& dict) override;

    bool GetFound() const { return fFound; }

    // The kinds of the filters the stream's dictionary names, first applied
    // when decoding first. Named kinds are read from the names, so that a
    // Crypt filter or an unknown name counts (255) where a decoding chain
    // would leave it out.
    static void GetFilterKinds(const GAStream& stream, GTable<int32_t>& out);

private:
    GName fKey;
    bool fHasKey = false;
    bool fAllowUnfiltered;
    bool fAnyModern;
    bool fFound = false;
    FilterTest fTest;
};
