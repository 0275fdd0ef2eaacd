#include "GADefaultEquivStrategy.h"

#include <cstring>
#include <functional>
#include <memory>

#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GName.h"
#include "GNumerics.h"
#include "GString.h"

namespace {

// Stream data are compared in pieces of this size, so that neither stream
// is ever held whole.
const int32_t kStreamChunk = 102400;

// Delivers the bytes of a stream piece by piece.
class ChunkReader {
public:
    explicit ChunkReader(GInStream* stream) : fStream(stream), fPos(0), fEnded(stream == nullptr) {}

    // Whether unread bytes are buffered; false once the stream has ended.
    bool Fill() {
        while (!fEnded && fPos >= fPiece.Length()) {
            fPos = 0;
            if (fStream->Read(fPiece, kStreamChunk) < 0) fEnded = true;
        }
        return !fEnded;
    }
    int32_t Available() const { return fPiece.Length() - fPos; }
    const uint8_t* Bytes() const { return fPiece.Data() + fPos; }
    void Advance(int32_t n) { fPos += n; }

private:
    GInStream* fStream;
    GBuffer fPiece;
    int32_t fPos;
    bool fEnded;
};

// Whether both streams deliver the same bytes; stops at the first difference.
// A missing stream counts as an empty one.
bool SameBytes(GInStream* a, GInStream* b) {
    ChunkReader left(a);
    ChunkReader right(b);
    for (;;) {
        const bool moreLeft = left.Fill();
        const bool moreRight = right.Fill();
        if (!moreLeft || !moreRight) return moreLeft == moreRight;
        const int32_t n = left.Available() < right.Available() ? left.Available() : right.Available();
        if (std::memcmp(left.Bytes(), right.Bytes(), static_cast<size_t>(n)) != 0) return false;
        left.Advance(n);
        right.Advance(n);
    }
}

const GName& InfoKey() {
    static const GName key("Info");
    return key;
}

const GName& RootKey() {
    static const GName key("Root");
    return key;
}

}  // namespace

// ---------------------------------------------------------------------------
// The pair memo

size_t GADefaultEquivStrategy::PairTraits::Hash(const Pair& pair) {
    // Identities taken as 32-bit values: the sum does not depend on the order.
    const uint32_t low = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pair.low.GetObjectImp()));
    const uint32_t high = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pair.high.GetObjectImp()));
    return static_cast<uint32_t>(low + high);
}

bool GADefaultEquivStrategy::PairTraits::Equal(const Pair& a, const Pair& b) {
    return a.low.IsSameObject(b.low) && a.high.IsSameObject(b.high);
}

GADefaultEquivStrategy::Pair GADefaultEquivStrategy::MakePair(const GAObject& first, const GAObject& second) {
    if (std::less<const GAObjectImp*>()(second.GetObjectImp(), first.GetObjectImp())) return Pair{second, first};
    return Pair{first, second};
}

// ---------------------------------------------------------------------------

GADefaultEquivStrategy::GADefaultEquivStrategy()
    : fCompareModes(false), fMemo(7), fTopLevel(true), fCurrentFirst(nullptr), fCurrentSecond(nullptr), fNesting(0) {}

GADefaultEquivStrategy::~GADefaultEquivStrategy() {}

void GADefaultEquivStrategy::GetDescription(GString& out) { out.Clear(); }

void GADefaultEquivStrategy::GetCurrentPair(GAObject& first, GAObject& second) {
    first = fCurrentFirst;
    second = fCurrentSecond;
}

void GADefaultEquivStrategy::SetCompareModes(bool compare) { fCompareModes = compare; }

void GADefaultEquivStrategy::Reset() {
    fMemo.RemoveAll();
    fTopLevel = true;
    fCurrentFirst.Reset();
    fCurrentSecond.Reset();
}

void GADefaultEquivStrategy::BeginCompare(const GAObject& first, const GAObject& second) {
    fCurrentFirst = first;
    fCurrentSecond = second;
    // Direct objects sit inside one container each and cannot be met twice;
    // indirect and in-memory ones can, so their pairs are remembered.
    const bool reachableTwice =
        (fCompareModes && first.GetCreationMode() != kGADirect) || second.GetCreationMode() != kGADirect;
    if (reachableTwice || fTopLevel) fMemo.Set(MakePair(first, second), 1);
    fTopLevel = false;
}

bool GADefaultEquivStrategy::IsPairKnown(const GAObject& first, const GAObject& second) {
    return fMemo.Contains(MakePair(first, second));
}

bool GADefaultEquivStrategy::RequireEqualCounts() { return true; }

void GADefaultEquivStrategy::EnterKey(const GName&) {}

void GADefaultEquivStrategy::LeaveKey() {}

void GADefaultEquivStrategy::EnterIndex(int32_t) {}

void GADefaultEquivStrategy::LeaveIndex() {}

bool GADefaultEquivStrategy::Decided(const GAObject& first, const GAObject& second, int32_t type, bool checkModes,
                                     bool& result) {
    BeginCompare(first, second);
    if (first.IsSameObject(second)) {
        result = true;
        return true;
    }
    if (second.GetType() != type) {
        result = false;
        return true;
    }
    if (checkModes && fCompareModes && first.GetCreationMode() != second.GetCreationMode()) {
        result = false;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Scalars

bool GADefaultEquivStrategy::CompareNull(const GAObject& first, const GAObject& second) {
    BeginCompare(first, second);
    return second.GetType() == kGANull;
}

bool GADefaultEquivStrategy::CompareBool(const GAObject& first, const GAObject& second) {
    bool result = false;
    if (Decided(first, second, kGABool, true, result)) return result;
    return GABool(first).GetValue() == GABool(second).GetValue();
}

bool GADefaultEquivStrategy::CompareNumber(const GAObject& first, const GAObject& second) {
    bool result = false;
    if (Decided(first, second, kGANumber, true, result)) return result;
    const GEngineTolerance tolerance = GGetEngineTolerance();
    return GIsEqualDouble(GANumber(first).GetValue(), GANumber(second).GetValue(), tolerance.tolerance,
                          tolerance.relative);
}

bool GADefaultEquivStrategy::CompareName(const GAObject& first, const GAObject& second) {
    bool result = false;
    if (Decided(first, second, kGAName, true, result)) return result;
    GBuffer a;
    GBuffer b;
    GAName(first).GetString(a);
    GAName(second).GetString(b);
    return a == b;
}

bool GADefaultEquivStrategy::CompareString(const GAObject& first, const GAObject& second) {
    bool result = false;
    if (Decided(first, second, kGAString, true, result)) return result;
    // Literal and hexadecimal forms of the same bytes are the same string.
    GBuffer a;
    GBuffer b;
    GAString(first).GetBytes(a);
    GAString(second).GetBytes(b);
    return a == b;
}

// ---------------------------------------------------------------------------
// Containers

bool GADefaultEquivStrategy::CompareArray(const GAObject& first, const GAObject& second) {
    bool result = false;
    if (Decided(first, second, kGAArray, true, result)) return result;
    const GAArray a(first);
    const GAArray b(second);
    const int32_t count = a.GetCount();
    if (count != b.GetCount()) return false;
    NestingScope nesting(*this);
    if (nesting.TooDeep()) return false;
    GAObject mine;
    GAObject theirs;
    for (int32_t i = 0; i < count; ++i) {
        a.Get(mine, i);
        b.Get(theirs, i);
        if (!IsElementConsidered(mine) || IsPairKnown(mine, theirs)) continue;
        EnterIndex(i);
        // The path hooks are left as they are on a difference, so that a
        // subclass can tell where it was found.
        if (!mine.GetObjectImp()->IsEquivalent(theirs, *this)) return false;
        LeaveIndex();
    }
    return true;
}

bool GADefaultEquivStrategy::CompareDict(const GAObject& first, const GAObject& second) {
    bool result = false;
    if (Decided(first, second, kGADict, true, result)) return result;
    const GADict a(first);
    const GADict b(second);
    const bool equalCounts = RequireEqualCounts();
    if (equalCounts && a.GetCount() != b.GetCount()) return false;
    NestingScope nesting(*this);
    if (nesting.TooDeep()) return false;
    GName key("");
    GAObject theirs;
    GAObject mine;
    {
        GADictIterator it(b);
        while (it.Next(key, theirs)) {
            if (!IsKeyConsidered(key, theirs)) continue;
            EnterKey(key);
            if (!a.Has(key)) return false;
            a.Get(mine, key);
            if (!IsPairKnown(theirs, mine) && !theirs.GetObjectImp()->IsEquivalent(mine, *this)) return false;
            LeaveKey();
        }
    }
    if (!equalCounts) {
        GADictIterator it(a);
        while (it.Next(key, mine)) {
            if (IsKeyConsidered(key, mine) && !b.Has(key)) return false;
        }
    }
    return true;
}

bool GADefaultEquivStrategy::CompareStream(const GAObject& first, const GAObject& second) {
    bool result = false;
    if (Decided(first, second, kGAStream, true, result)) return result;
    const GAStream a(first);
    const GAStream b(second);
    {
        // Different dictionaries (another /Filter, say) settle it before any
        // data is read.
        GADict dictA;
        GADict dictB;
        a.GetDict(dictA);
        b.GetDict(dictB);
        if (!dictA.GetObjectImp()->IsEquivalent(dictB, *this)) return false;
    }
    {
        // Equal stored bytes need no decoding.
        const std::unique_ptr<GInStream> rawA(a.GetInStream(false));
        const std::unique_ptr<GInStream> rawB(b.GetInStream(false));
        if (SameBytes(rawA.get(), rawB.get())) return true;
    }
    try {
        const std::unique_ptr<GInStream> decodedA(a.GetInStream(true));
        const std::unique_ptr<GInStream> decodedB(b.GetInStream(true));
        return SameBytes(decodedA.get(), decodedB.get());
    } catch (const GSimpleException&) {
        // Data that cannot be decoded equals nothing.
        return false;
    }
}

bool GADefaultEquivStrategy::CompareDoc(const GAObject& first, const GAObject& second) {
    bool result = false;
    if (Decided(first, second, kGADoc, false, result)) return result;
    const GADoc a(first);
    const GADoc b(second);
    EnterKey(InfoKey());
    GAObject infoA;
    GAObject infoB;
    a.GetInfo(infoA);
    b.GetInfo(infoB);
    if (!infoA.GetObjectImp()->IsEquivalent(infoB, *this)) return false;
    LeaveKey();
    EnterKey(RootKey());
    GADict catalogA;
    GADict catalogB;
    a.GetCatalog(catalogA);
    b.GetCatalog(catalogB);
    if (!catalogA.GetObjectImp()->IsEquivalent(catalogB, *this)) return false;
    LeaveKey();
    return true;
}
