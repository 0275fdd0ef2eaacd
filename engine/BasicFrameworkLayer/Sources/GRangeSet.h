#pragma once
// A set of integers kept as sorted, disjoint, closed ranges, or the set of
// every integer. Page selections typed by the user ("1-3, 7, 10-") are its
// main use.
//
// Ranges never overlap and never touch: a range that ends right before the
// next one starts is merged with it. A range may be open at either side;
// the open bounds are stored as kOpenStart and kOpenEnd and are left out when
// the set is printed.
#include <cstdint>

#include "GTable.h"
#include "GValueImp.h"

class GString;

class GRangeSet {
public:
    static constexpr int32_t kOpenStart = INT32_MIN + 1;
    static constexpr int32_t kOpenEnd = INT32_MAX - 1;
    // Count of the set of every integer (and the most any count reports).
    static constexpr int32_t kAllCount = INT32_MAX;

    // Results of AddRange and AddSet.
    static constexpr int32_t kUnchanged = 0;
    static constexpr int32_t kInserted = 1;
    static constexpr int32_t kExtended = 3;

    // Results of Parse.
    static constexpr int32_t kParseOK = 0;
    static constexpr int32_t kParseBadCharacter = 1;
    static constexpr int32_t kParseSyntaxError = 2;

    GRangeSet() : fAll(false) {}
    explicit GRangeSet(const char* text);
    explicit GRangeSet(const GString& text);
    GRangeSet(const GRangeSet& other) = default;
    GRangeSet& operator=(const GRangeSet& other) = default;

    void Clear();
    void SetAll();
    bool IsAll() const { return fAll; }

    // Adds the closed range between a and b (in either order): kUnchanged,
    // kInserted (a new range that touches no other) or kExtended.
    int32_t AddRange(int32_t a, int32_t b);
    int32_t AddValue(int32_t v) { return AddRange(v, v); }
    // n values from v upwards (n > 0) or up to v (n < 0).
    int32_t AddCount(int32_t v, int32_t n);
    // The OR of the results of adding each range of `other`.
    int32_t AddSet(const GRangeSet& other);

    // Number of integers in the set; a larger set (or every integer) counts
    // as kAllCount.
    int32_t Count() const;
    int32_t RangeCount() const { return fStarts.Count(); }
    // Start and length of range `index` (a length beyond 32 bits reports
    // INT32_MAX); false, with the outputs untouched, for a bad index.
    bool GetRange(int32_t index, int32_t& start, int32_t& length) const;
    bool Contains(int32_t v) const;
    // The next member after v: v + 1 when that is in v's range, else the
    // start of the next range, else v itself; the first start when no range
    // starts at or before v (v for an empty set).
    int32_t Next(int32_t v) const;
    // Smallest start and largest end; -1 and -1 without ranges.
    void Bounds(int32_t& min, int32_t& max) const;
    // For the range between a and b (in either order): 1 when a range equals
    // it, 0 when a range holds it (or the set is all), 2 when none does.
    int32_t Relation(int32_t a, int32_t b) const;
    // 2: this set is not inside `other`; 1: the sets are equal; 0: this set
    // is a proper subset of `other`.
    int32_t Compare(const GRangeSet& other) const;
    bool Equals(const GRangeSet& other) const;
    bool operator==(const GRangeSet& other) const { return Equals(other); }
    bool operator!=(const GRangeSet& other) const { return !Equals(other); }
    void Intersect(const GRangeSet& other, GRangeSet& out) const;

    // Replaces `out` by the ranges as text, `offset` added to every printed
    // bound: a single value as "v", a range as "start<rangeMark>end", with
    // open bounds left out. The set of every integer prints as nothing.
    void Format(GString& out, int32_t offset, const GString& separator, const GString& rangeMark) const;
    // With more than `limit` ranges only "first start<rangeMark>last end";
    // otherwise Format with `separator` and `rangeMark2`.
    void FormatBrief(GString& out, int32_t limit, const GString& rangeMark, int32_t offset,
                     const GString& separator, const GString& rangeMark2) const;

    // Reads a text of items separated by ",", where a and b are numbers with
    // an optional leading "-": "a", "a-b" (a second "-" makes b negative),
    // "a-" (open end), "--b" (open start up to -b) and "-" (open at both
    // ends); spaces and tabs are ignored. kParseBadCharacter leaves the set as it
    // was; kParseSyntaxError (also for a number beyond 32 bits) keeps what
    // the text added before the error.
    int32_t Parse(const char* text);
    int32_t Parse(const GString& text);

private:
    struct Range {
        int32_t start;
        int32_t end;
    };

    int32_t ParseBytes(const uint8_t* text, int32_t length);
    // Index of the range holding v (inside = true), or of the first range
    // that starts after v.
    int32_t Locate(int32_t v, bool& inside) const;
    void RemoveRanges(int32_t index, int32_t n);
    // Makes room for one more range, so that inserting cannot fail half-way.
    void ReserveOneMore();
    // Replaces the tables by the union of the ranges (any order, overlaps allowed).
    void AssignUnion(GTable<Range>& ranges);
    void FormatBound(GString& out, int32_t value, int32_t offset) const;

    bool fAll;
    GTable<int32_t> fStarts;
    GTable<int32_t> fEnds;
};

// A range set is held in a GValue as the range type.
template <class T>
struct GValueTypeOf;
template <>
struct GValueTypeOf<GRangeSet> {
    static constexpr uint32_t kType = GValueImp::kTypeRange;
};
