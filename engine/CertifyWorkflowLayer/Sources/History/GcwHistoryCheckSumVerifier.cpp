#include "GcwHistoryCheckSumVerifier.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

#include "GAArray.h"
#include "GAPDFFile.h"
#include "GAStream.h"
#include "GException.h"
#include "GMD4Digest.h"
#include "GcwHistoryCheckSumGenerator.h"
#include "GcwHistoryFormat1.h"
#include "GcwHistoryKeys.h"
#include "GcwHistoryValues.h"
#include "GcwPDFFileDigSig.h"
#include "GcwPDFFileSession.h"
#include "GcwStampedSession.h"

namespace keys = GcwHistoryKeys;
namespace values = GcwHistoryValues;

namespace {

// The file is read in chunks of at most 1 MiB.
constexpr int32_t kVerifyChunk = 1048576;
// The header digit lies in the file's first bytes.
constexpr int32_t kHeaderWindow = 1000;
// What signing writes before it knows the byte range: the stamp of its save
// was taken over this text.
constexpr char kByteRangePlaceholder[] = "[0 2147483647 2147483647 2147483647]";
constexpr int32_t kByteRangePlaceholderLength = 36;
// How much of a contents gap a search for the byte-range text reads past.
constexpr int64_t kLargestGapWindow = 64 * 1048576;
// Byte offsets in a "ByteRange" beyond this are no file's.
constexpr double kLargestOffset = 9007199254740992.0;  // 2^53

bool HasTypeName(const GADict& dict, const char* key, const char* name) {
    GBuffer value;
    return values::GetName(dict, key, value) && value == GBuffer(name);
}

}  // namespace

// ---------------------------------------------------------------------------
// A running digest that holds back the file's first bytes until the
// header's minor digit among them can be set to the digit it had before a
// later session rewrote it.

class GcwHistoryCheckSumVerifier::PatchedDigest {
public:
    explicit PatchedDigest(const PatchKey& key) { Reset(key); }

    void Reset(const PatchKey& key) {
        fDigest = GMD4Digest();
        fArmed = key.later;
        fDigit = static_cast<uint8_t>('0' + key.oldMinor);
        fOffset = key.digitOffset;
        fHead.Clear();
    }

    void Update(const uint8_t* data, int32_t length) {
        if (length <= 0) return;
        if (!fArmed) {
            fDigest.Update(data, static_cast<size_t>(length));
            return;
        }
        fHead.Append(data, length);
        if (fHead.Length() > std::max<int64_t>(kHeaderWindow, fOffset)) {
            Patch(fHead);
            fDigest.Update(fHead);
            fHead.Clear();
            fArmed = false;
        }
    }

    // The digest of what was fed, the patch applied to bytes still held.
    void Final(uint8_t out[16]) const {
        if (!fArmed) {
            fDigest.Final(out);
            return;
        }
        GMD4Digest copy(fDigest);
        GBuffer head(fHead);
        Patch(head);
        copy.Update(head);
        copy.Final(out);
    }

private:
    void Patch(GBuffer& head) const {
        if (fOffset >= 0 && fOffset < head.Length()) head.Data()[fOffset] = fDigit;
    }

    GMD4Digest fDigest;
    bool fArmed = false;
    uint8_t fDigit = '3';
    int64_t fOffset = -1;
    GBuffer fHead;
};

// The plain digest takes the file's bytes; the substituted one, split off
// it where a session's substitutions begin, takes the session's stamp input.
struct GcwHistoryCheckSumVerifier::State {
    explicit State(const PatchKey& k) : key(k), plain(k), substituted(k) {}
    void Reset() {
        plain.Reset(key);
        substituted.Reset(key);
        position = 0;
    }
    PatchKey key;
    PatchedDigest plain;
    PatchedDigest substituted;
    int64_t position = 0;
};

bool GcwHistoryCheckSumVerifier::PatchKey::operator<(const PatchKey& o) const {
    if (later != o.later) return later < o.later;
    if (oldMinor != o.oldMinor) return oldMinor < o.oldMinor;
    return digitOffset < o.digitOffset;
}

// ---------------------------------------------------------------------------
// The signature table

GcwHistoryCheckSumVerifier::GcwHistoryCheckSumVerifier(const GADoc& doc, const GTable<GADict>* removedSignatures)
    : fDoc(doc), fFile(doc.IsValid() ? doc.GetPDFFile() : nullptr) {
    if (!fFile) return;
    GADict catalog;
    try {
        fDoc.GetCatalog(catalog);
    } catch (const GException&) {
        return;
    }
    // Each source on its own: one that cannot be read leaves the others.
    try {
        AddPermissionSignatures(catalog);
    } catch (const GException&) {
    }
    try {
        AddRemovedSignatures();
    } catch (const GException&) {
    }
    try {
        AddPageSignatures(catalog);
    } catch (const GException&) {
    }
    if (removedSignatures) {
        for (int32_t i = 0; i < removedSignatures->Count(); ++i) AddSignature((*removedSignatures)[i], (*removedSignatures)[i]);
    }
}

GcwHistoryCheckSumVerifier::~GcwHistoryCheckSumVerifier() = default;

void GcwHistoryCheckSumVerifier::AddPermissionSignatures(const GADict& catalog) {
    GADict perms;
    if (!values::GetDict(catalog, "Perms", perms)) return;
    GADict docMDP;
    if (values::GetDict(perms, "DocMDP", docMDP) && docMDP.IsIndirect()) AddSignature(docMDP, docMDP);
    GADict ur3;
    if (values::GetDict(perms, "UR3", ur3)) {
        if (ur3.IsIndirect()) {
            AddSignature(ur3, ur3);
        } else if (perms.IsIndirect()) {
            AddSignature(ur3, perms);
        } else {
            AddSignature(ur3, catalog);
        }
    }
}

void GcwHistoryCheckSumVerifier::AddRemovedSignatures() {
    GADict history;
    GAArray sessions;
    if (!GcwHistoryFormat1::FindHistory(fDoc, history) || !values::GetArray(history, keys::kSessions, sessions)) return;
    for (int32_t i = 0; i < sessions.GetCount(); ++i) {
        GAStream stream;
        if (!values::GetStream(sessions, i, stream)) continue;
        GADict dict;
        GAArray changes;
        stream.GetDict(dict);
        if (!values::GetArray(dict, keys::kStampChanges, changes)) continue;
        for (int32_t k = 0; k < changes.GetCount(); ++k) {
            GADict change;
            GADict signature;
            if (values::GetDict(changes, k, change) && HasTypeName(change, keys::kType, keys::kTypeRemovedDigSig) &&
                values::GetDict(change, keys::kSigRef, signature)) {
                AddSignature(signature, stream);
            }
        }
    }
}

void GcwHistoryCheckSumVerifier::AddPageSignatures(const GADict& catalog) {
    GADict root;
    if (!values::GetDict(catalog, "Pages", root)) return;
    // Depth first, kids in order; a node met twice (a cycle in a damaged
    // tree) is walked once.
    std::vector<GADict> pending{root};
    std::set<std::pair<uint32_t, uint16_t>> seen;
    while (!pending.empty()) {
        const GADict node = pending.back();
        pending.pop_back();
        if (node.IsIndirect() && !seen.emplace(node.GetObjectNumber(), node.GetGeneration()).second) continue;
        if (HasTypeName(node, "Type", "Pages")) {
            GAArray kids;
            if (!values::GetArray(node, "Kids", kids)) continue;
            for (int32_t i = kids.GetCount() - 1; i >= 0; --i) {
                GADict kid;
                if (values::GetDict(kids, i, kid)) pending.push_back(kid);
            }
            continue;
        }
        GAArray annots;
        if (!values::GetArray(node, "Annots", annots)) continue;
        for (int32_t i = 0; i < annots.GetCount(); ++i) {
            GADict annot;
            GADict signature;
            if (values::GetDict(annots, i, annot) && HasTypeName(annot, "Subtype", "Widget") && HasTypeName(annot, "FT", "Sig") &&
                values::GetDict(annot, "V", signature)) {
                AddSignature(signature, annot);
            }
        }
    }
}

void GcwHistoryCheckSumVerifier::AddSignature(const GADict& signature, const GAObject& holder) {
    try {
        GAArray range;
        if (!values::GetArray(signature, "ByteRange", range) || range.GetCount() != 4) return;
        int64_t r[4];
        for (int32_t i = 0; i < 4; ++i) {
            double v = 0;
            if (!values::GetNumber(range, i, v) || !(v >= 0 && v < kLargestOffset)) return;
            r[i] = static_cast<int64_t>(v);
        }
        const int64_t gapStart = r[0] + r[1];
        const int64_t gapEnd = r[2];
        if (!(gapStart < gapEnd)) return;
        const int64_t signedEnd = r[2] + r[3];
        const int64_t bracket =
            FindByteRangeText(signature.IsIndirect() ? GAObject(signature) : holder, signedEnd, gapEnd - gapStart);
        // Without its byte-range text the signature cannot be undone; fed
        // as a range at the file's start it would only spoil the session.
        if (bracket < 0) return;
        fSignatures[signedEnd] = Signature{gapStart, gapEnd, bracket};
    } catch (const GException&) {
        // This signature only.
    }
}

int64_t GcwHistoryCheckSumVerifier::FindByteRangeText(const GAObject& holder, int64_t signedEnd, int64_t gap) {
    if (!holder.IsValid() || !holder.IsIndirect() || fFile->GetLength() < signedEnd) return -1;
    GTable<int64_t> ends;
    fDoc.GetRevisionOffsets(ends);
    for (int32_t i = 0; i < ends.Count(); ++i) {
        if (ends[i] < signedEnd) continue;
        const int64_t offset = fDoc.GetObjectOffsetInRevision(static_cast<int32_t>(holder.GetObjectNumber()),
                                                              holder.GetGeneration(), i);
        if (offset <= 0) return -1;
        // Signing may write the "Contents" string, the contents gap, before
        // the byte range: the window reaches past it.
        const int64_t window = GcwPDFFileDigSig::kWindow + std::min<int64_t>(gap, kLargestGapWindow);
        return GcwPDFFileDigSig(*fFile, static_cast<uint64_t>(offset), static_cast<int32_t>(window)).GetByteRangeOffset();
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Digest states

int64_t GcwHistoryCheckSumVerifier::HeaderDigitOffset() {
    if (fHeaderKnown) return fHeaderDigit;
    fHeaderKnown = true;
    // The minor digit the session manager patched, found as it found it.
    // A file without a header has no digit that could have been
    // rewritten: no patch at all.
    int64_t digits = -1;
    int32_t length = 0;
    fHeaderDigit = GcwPDFFileElement::FindHeaderDigits(*fFile, digits, length) ? digits + length - 1 : -1;
    return fHeaderDigit;
}

GcwHistoryCheckSumVerifier::PatchKey GcwHistoryCheckSumVerifier::MakePatchKey(int32_t index) {
    PatchKey key{false, 3, -1};
    GADict history;
    GAArray sessions;
    if (!GcwHistoryFormat1::FindHistory(fDoc, history) || !values::GetArray(history, keys::kSessions, sessions)) {
        return key;
    }
    for (int32_t j = std::max(index + 1, 0); j < sessions.GetCount(); ++j) {
        GAStream stream;
        if (!values::GetStream(sessions, j, stream)) continue;
        GADict dict;
        GAArray changes;
        stream.GetDict(dict);
        if (!values::GetArray(dict, keys::kStampChanges, changes)) continue;
        for (int32_t k = 0; k < changes.GetCount(); ++k) {
            GADict change;
            double minor = -1;
            if (values::GetDict(changes, k, change) && HasTypeName(change, keys::kType, keys::kTypeVersion) &&
                values::GetNumber(change, keys::kOldMinor, minor) && minor >= 0 && minor <= 9 &&
                minor == std::floor(minor)) {
                const int64_t offset = HeaderDigitOffset();
                // Without a header there is nothing to undo.
                if (offset < 0) return key;
                return PatchKey{true, static_cast<int32_t>(minor), offset};
            }
        }
    }
    return key;
}

GcwHistoryCheckSumVerifier::State& GcwHistoryCheckSumVerifier::SelectState(const PatchKey& key) {
    std::unique_ptr<State>& state = fStates[key];
    if (!state) state.reset(new State(key));
    return *state;
}

// ---------------------------------------------------------------------------
// Feeding

void GcwHistoryCheckSumVerifier::FeedRegion(State& state, const Region& region, bool first) {
    const int64_t end = region.end;
    if (state.position >= end) {
        // A later region that ends where the last one did is empty; a
        // first region behind the bytes already digested starts anew.
        if (!first) return;
        state.Reset();
    }
    const int64_t start = state.position;
    fFile->Seek(start);
    GBuffer chunk;
    GBuffer substitute;
    while (state.position < end) {
        const int32_t want = static_cast<int32_t>(std::min<int64_t>(end - state.position, kVerifyChunk));
        if (fFile->Read(chunk, want) <= 0 || chunk.IsEmpty()) break;
        const int32_t n = std::min(chunk.Length(), want);
        state.plain.Update(chunk.Data(), n);
        if (fRouting) {
            switch (region.rule) {
            case Rule::kPlain: state.substituted.Update(chunk.Data(), n); break;
            case Rule::kSkip: break;
            case Rule::kContents:
            case Rule::kByteRange:
                // By the byte's place in the whole region, so that a gap
                // read in several chunks is still framed once.
                substitute.SetLength(n);
                for (int32_t i = 0; i < n; ++i) {
                    const int64_t at = state.position + i - start;
                    uint8_t b;
                    if (region.rule == Rule::kContents) {
                        b = at == 0 ? '<' : (state.position + i == end - 1 ? '>' : '0');
                    } else {
                        b = at < kByteRangePlaceholderLength ? static_cast<uint8_t>(kByteRangePlaceholder[at]) : ' ';
                    }
                    substitute.Data()[i] = b;
                }
                state.substituted.Update(substitute.Data(), n);
                break;
            }
        }
        state.position += n;
        fBytesRead += n;
    }
}

void GcwHistoryCheckSumVerifier::Feed(State& state, const std::vector<Region>& regions) {
    fRouting = false;
    FeedRegion(state, regions.front(), true);
    state.substituted = state.plain;
    fRouting = true;
    for (size_t i = 1; i < regions.size(); ++i) FeedRegion(state, regions[i], false);
}

bool GcwHistoryCheckSumVerifier::Compare(State& state, const GBuffer& stamp) {
    uint8_t digest[16];
    state.substituted.Final(digest);
    return stamp.Length() >= 12 && std::memcmp(digest, stamp.Data(), 12) == 0;
}

// ---------------------------------------------------------------------------
// Verification

bool GcwHistoryCheckSumVerifier::VerifySession(GcwStampedSession& session, int32_t index) {
    if (!fFile) return false;
    std::vector<Region> regions;
    GBuffer stamp;
    int64_t length = 0;
    try {
        if (!session.GetStamp(stamp) || stamp.Length() != 16) return false;
        length = GcwHistoryCheckSumGenerator::GetLength(stamp);
        if (length > fFile->GetLength()) return false;
        if (session.GetRecordedState() != 4) {
            const auto found = fSignatures.find(length);
            if (found != fSignatures.end()) {
                const Signature& s = found->second;
                regions.push_back({s.gapStart, Rule::kPlain});
                regions.push_back({s.gapEnd, Rule::kContents});
                regions.push_back({s.byteRangeOffset, Rule::kPlain});
                regions.push_back({s.byteRangeOffset + kByteRangePlaceholderLength, Rule::kByteRange});
            }
        }
        // The session's own stamp text, in the revision that ends at N.
        const GAObject stream = session.GetSessionStream();
        const int32_t revision = fDoc.FindRevision(length);
        if (stream.IsValid() && stream.IsIndirect() && revision >= 0) {
            const int32_t number = static_cast<int32_t>(stream.GetObjectNumber());
            const int32_t generation = stream.GetGeneration();
            const int64_t offset = fDoc.GetObjectOffsetInRevision(number, generation, revision);
            const int64_t text = offset > 0 ? GcwPDFFileSession(*fFile, static_cast<uint64_t>(offset)).GetValueOffset() : -1;
            if (text > 0) {
                // 16 bytes as the security handler stores them, in hexadecimal.
                GBuffer sample;
                sample.SetLength(16);
                std::memset(sample.Data(), 0, 16);
                fDoc.EncryptData(sample, number, generation);
                regions.push_back({text, Rule::kPlain});
                regions.push_back({text + 2 * static_cast<int64_t>(sample.Length()) + 2, Rule::kSkip});
            }
        }
    } catch (const GException&) {
        return false;
    }
    regions.push_back({length, Rule::kPlain});
    std::stable_sort(regions.begin(), regions.end(), [](const Region& a, const Region& b) { return a.end < b.end; });
    // The stamp covers the first N bytes and nothing after them.
    regions.erase(std::remove_if(regions.begin(), regions.end(), [length](const Region& r) { return r.end > length; }),
                  regions.end());

    PatchKey key{false, 3, -1};
    try {
        key = MakePatchKey(index);
    } catch (const GException&) {
        return false;
    }
    State& state = SelectState(key);
    try {
        Feed(state, regions);
        return Compare(state, stamp);
    } catch (const GException&) {
        // What was digested is no longer known: the next session starts anew.
        fStates.erase(key);
        return false;
    }
}

bool GcwHistoryCheckSumVerifier::VerifyDocumentStamp(const GBuffer& stamp) {
    if (!fFile || stamp.Length() != 20) return false;
    const int64_t length = GcwHistoryCheckSumGenerator::GetLength(stamp);
    PatchKey key{false, 3, -1};
    try {
        if (length > fFile->GetLength()) return false;
        key = MakePatchKey(-1);
    } catch (const GException&) {
        return false;
    }
    State& state = SelectState(key);
    try {
        Feed(state, {Region{length, Rule::kPlain}});
        return Compare(state, stamp);
    } catch (const GException&) {
        fStates.erase(key);
        return false;
    }
}
