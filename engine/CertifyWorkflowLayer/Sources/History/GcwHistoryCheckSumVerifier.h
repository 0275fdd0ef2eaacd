#pragma once
// Whether the stored sessions of a format-1 history still match their
// stamps, and the history's document stamp its file. A session's stamp
// covers the file's first N bytes as they were when it was saved: without
// the text of its own "Stamp" value, with the byte range and contents of a
// signature applied in the same save as they stood before signing filled
// them, and with the header's minor version digit that a later session may
// have rewritten in place.
//
// One verifier serves one pass over a history. Running digests are kept per
// header digit, so sessions verified in index order read the file once; a
// session that ends before the bytes already read starts its digest anew.
// Nothing is raised: a stamp that cannot be read, a length beyond the
// file's end and an error while reading all answer false.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GBuffer.h"
#include "GTable.h"

class GAPDFFile;
class GcwStampedSession;

class GcwHistoryCheckSumVerifier {
public:
    // `removedSignatures`: the signature dictionaries that the session in
    // progress removed and has not saved yet (none when null); their byte
    // ranges still seal earlier saves.
    explicit GcwHistoryCheckSumVerifier(const GADoc& doc, const GTable<GADict>* removedSignatures = nullptr);
    virtual ~GcwHistoryCheckSumVerifier();
    GcwHistoryCheckSumVerifier(const GcwHistoryCheckSumVerifier&) = delete;
    GcwHistoryCheckSumVerifier& operator=(const GcwHistoryCheckSumVerifier&) = delete;

    // Whether the session at `index` of the history's "Sessions" matches
    // its stamp.
    bool VerifySession(GcwStampedSession& session, int32_t index);
    // Whether the history's 20-byte document stamp matches the file.
    bool VerifyDocumentStamp(const GBuffer& stamp);

    // File bytes read so far by this verifier.
    int64_t GetBytesRead() const { return fBytesRead; }

private:
    struct Signature {
        int64_t gapStart;
        int64_t gapEnd;
        int64_t byteRangeOffset;
    };
    enum class Rule { kPlain, kSkip, kContents, kByteRange };
    struct Region {
        int64_t end;
        Rule rule;
    };
    struct PatchKey {
        bool later;
        int32_t oldMinor;
        int64_t digitOffset;
        bool operator<(const PatchKey& o) const;
    };
    class PatchedDigest;
    struct State;

    void AddSignature(const GADict& signature, const GAObject& holder);
    void AddPermissionSignatures(const GADict& catalog);
    void AddRemovedSignatures();
    void AddPageSignatures(const GADict& catalog);
    int64_t FindByteRangeText(const GAObject& holder, int64_t signedEnd, int64_t gap);
    PatchKey MakePatchKey(int32_t index);
    int64_t HeaderDigitOffset();
    State& SelectState(const PatchKey& key);
    // Feeds `regions` (sorted) from the state's position, the first region
    // to the plain digest alone; false when reading failed.
    void Feed(State& state, const std::vector<Region>& regions);
    void FeedRegion(State& state, const Region& region, bool first);
    bool Compare(State& state, const GBuffer& stamp);

    GADoc fDoc;
    GAPDFFile* fFile;
    std::map<int64_t, Signature> fSignatures;
    std::map<PatchKey, std::unique_ptr<State>> fStates;
    bool fRouting = false;
    int64_t fBytesRead = 0;
    bool fHeaderKnown = false;
    int64_t fHeaderDigit = -1;
};
