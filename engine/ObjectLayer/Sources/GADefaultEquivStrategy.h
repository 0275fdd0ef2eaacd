#pragma once
// The comparison rules of the equivalence strategies: scalars by value
// (numbers within the engine's tolerance), containers entry by entry,
// streams by dictionary and data, documents by Info and catalog.
//
// A memo of compared pairs keeps graphs with cycles (a page tree links back
// through /Parent) finite: a comparison records its pair when one of the
// objects can be reached twice (indirect and in-memory objects), and the
// containers take a pair they meet again as equivalent instead of entering
// it once more. Recorded pairs stay until Reset, so a strategy serves one
// top-level comparison; callers make a fresh one each time.
//
// Subclasses decide which dictionary entries and array elements take part,
// and may follow the path of a comparison through the Enter/Leave hooks.
#include <cstddef>
#include <cstdint>

#include "GAEquivalenceStrategy.h"
#include "GAObject.h"
#include "GDict.h"

class GName;
class GString;

class GADefaultEquivStrategy : public GAEquivalenceStrategy {
public:
    // How many containers a comparison enters one inside the other before it
    // stops and answers "not equivalent". Chains of indirect objects (a
    // thousand outline entries linked by /Next) nest one level each, so the
    // limit is generous; it only keeps the stack from overflowing on hostile
    // files.
    static constexpr int32_t kMaxNesting = 5000;

    GADefaultEquivStrategy();
    ~GADefaultEquivStrategy() override;
    GADefaultEquivStrategy(const GADefaultEquivStrategy&) = delete;
    GADefaultEquivStrategy& operator=(const GADefaultEquivStrategy&) = delete;

    bool CompareString(const GAObject& first, const GAObject& second) override;
    bool CompareStream(const GAObject& first, const GAObject& second) override;
    bool CompareNumber(const GAObject& first, const GAObject& second) override;
    bool CompareNull(const GAObject& first, const GAObject& second) override;
    bool CompareName(const GAObject& first, const GAObject& second) override;
    bool CompareDoc(const GAObject& first, const GAObject& second) override;
    bool CompareDict(const GAObject& first, const GAObject& second) override;
    bool CompareBool(const GAObject& first, const GAObject& second) override;
    bool CompareArray(const GAObject& first, const GAObject& second) override;

    // Where the compared objects differ; empty here.
    virtual void GetDescription(GString& out);
    // The two objects of the latest BeginCompare (empty handles before the first).
    virtual void GetCurrentPair(GAObject& first, GAObject& second);
    // With `compare` set, objects of different creation modes (direct,
    // indirect, in-memory) are never equivalent.
    virtual void SetCompareModes(bool compare);
    // Forgets the recorded pairs and the current pair.
    virtual void Reset();
    // Called first by every comparison: makes the pair current and records
    // it when the memo rule asks for it.
    virtual void BeginCompare(const GAObject& first, const GAObject& second);
    // Whether the pair was recorded, in either order.
    virtual bool IsPairKnown(const GAObject& first, const GAObject& second);
    // Whether a dictionary entry takes part in the comparison.
    virtual bool IsKeyConsidered(const GName& key, const GAObject& value) = 0;
    // Whether an array element takes part in the comparison.
    virtual bool IsElementConsidered(const GAObject& element) = 0;
    // Whether dictionaries must have the same number of entries.
    virtual bool RequireEqualCounts();
    // Around the comparison of one dictionary entry or array element.
    virtual void EnterKey(const GName& key);
    virtual void LeaveKey();
    virtual void EnterIndex(int32_t index);
    virtual void LeaveIndex();

private:
    // An unordered pair of objects, the lower identity first; each handle
    // keeps its object alive while the pair is recorded.
    struct Pair {
        GAObject low;
        GAObject high;
    };
    struct PairTraits {
        static size_t Hash(const Pair& pair);
        static bool Equal(const Pair& a, const Pair& b);
    };
    typedef GDict<Pair, uint8_t, PairTraits> PairMemo;

    static Pair MakePair(const GAObject& first, const GAObject& second);

    // The steps every comparison but CompareNull starts with. Returns true
    // when they decide, with the answer in `result`.
    bool Decided(const GAObject& first, const GAObject& second, int32_t type, bool checkModes, bool& result);
    // Counts one container level for the life of one container comparison.
    class NestingScope {
    public:
        explicit NestingScope(GADefaultEquivStrategy& strategy) : fStrategy(strategy) { ++fStrategy.fNesting; }
        ~NestingScope() { --fStrategy.fNesting; }
        NestingScope(const NestingScope&) = delete;
        NestingScope& operator=(const NestingScope&) = delete;
        bool TooDeep() const { return fStrategy.fNesting > kMaxNesting; }

    private:
        GADefaultEquivStrategy& fStrategy;
    };

    bool fCompareModes;
    PairMemo fMemo;
    bool fTopLevel;
    GAObject fCurrentFirst;
    GAObject fCurrentSecond;
    int32_t fNesting;
};
