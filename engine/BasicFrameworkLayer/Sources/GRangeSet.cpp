#include "GRangeSet.h"

#include <algorithm>
#include <cstring>

#include "GASCIIEncoding.h"
#include "GException.h"
#include "GString.h"

namespace {

// Whether a range ending at `end` and one starting at `start` touch. The
// bounds may be the extreme integers, so the sum is taken in 64 bits.
bool Adjacent(int32_t end, int32_t start) { return static_cast<int64_t>(end) + 1 == start; }

int32_t Saturated(int64_t value) { return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value); }

int32_t Clamped(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

GRangeSet::GRangeSet(const char* text) : fAll(false) { Parse(text); }

GRangeSet::GRangeSet(const GString& text) : fAll(false) { Parse(text); }

void GRangeSet::Clear() {
    fAll = false;
    fStarts.RemoveAll();
    fEnds.RemoveAll();
}

void GRangeSet::SetAll() {
    Clear();
    fAll = true;
}

int32_t GRangeSet::Locate(int32_t v, bool& inside) const {
    const int32_t* starts = fStarts.Data();
    const int32_t n = fStarts.Count();
    // The last range that starts at or before v.
    const int32_t i = n == 0 ? -1 : static_cast<int32_t>(std::upper_bound(starts, starts + n, v) - starts) - 1;
    inside = i >= 0 && fEnds[i] >= v;
    return inside ? i : i + 1;
}

void GRangeSet::RemoveRanges(int32_t index, int32_t n) {
    if (n <= 0) return;
    const int32_t count = fStarts.Count();
    // One pass down and a cut at the end: removing range by range would move
    // the tail once per range.
    for (int32_t i = index + n; i < count; ++i) {
        fStarts[i - n] = fStarts[i];
        fEnds[i - n] = fEnds[i];
    }
    fStarts.SetCount(count - n);
    fEnds.SetCount(count - n);
}

void GRangeSet::ReserveOneMore() {
    const int32_t count = fStarts.Count();
    if (count == INT32_MAX) throw GMemoryException();
    const int32_t grown = count >= INT32_MAX / 2 ? INT32_MAX : (count < 4 ? 4 : count * 2);
    if (fStarts.Capacity() <= count) fStarts.Reserve(grown);
    if (fEnds.Capacity() <= count) fEnds.Reserve(grown);
}

int32_t GRangeSet::AddRange(int32_t a, int32_t b) {
    if (a > b) std::swap(a, b);
    if (fAll) return kUnchanged;
    bool aInside = false;
    bool bInside = false;
    const int32_t f = Locate(a, aInside);
    const int32_t g = Locate(b, bInside);
    if (aInside && bInside) {
        if (f == g) return kUnchanged;
        const int32_t end = fEnds[g];
        RemoveRanges(f + 1, g - f);
        fEnds[f] = end;
        return kExtended;
    }
    if (aInside) {
        // g is the first range after b.
        RemoveRanges(f + 1, g - f - 1);
        fEnds[f] = b;
        if (f + 1 < fStarts.Count() && Adjacent(b, fStarts[f + 1])) {
            fEnds[f] = fEnds[f + 1];
            RemoveRanges(f + 1, 1);
        }
        return kExtended;
    }
    if (bInside) {
        // f is the first range after a; range g slides down to f.
        RemoveRanges(f, g - f);
        fStarts[f] = a;
        if (f > 0 && Adjacent(fEnds[f - 1], a)) {
            fEnds[f - 1] = fEnds[f];
            RemoveRanges(f, 1);
        }
        return kExtended;
    }
    // Room first: once the tables start changing nothing may fail.
    ReserveOneMore();
    const bool removed = g > f;
    RemoveRanges(f, g - f);
    fStarts.InsertAt(f, a);
    fEnds.InsertAt(f, b);
    bool merged = false;
    if (f + 1 < fStarts.Count() && Adjacent(b, fStarts[f + 1])) {
        fEnds[f] = fEnds[f + 1];
        RemoveRanges(f + 1, 1);
        merged = true;
    }
    if (f > 0 && Adjacent(fEnds[f - 1], a)) {
        fEnds[f - 1] = fEnds[f];
        RemoveRanges(f, 1);
        merged = true;
    }
    return removed || merged ? kExtended : kInserted;
}

int32_t GRangeSet::AddCount(int32_t v, int32_t n) {
    if (n == 0 || fAll) return kUnchanged;
    if (n > 0) return AddRange(v, Clamped(static_cast<int64_t>(v) + n - 1));
    return AddRange(Clamped(static_cast<int64_t>(v) + n + 1), v);
}

int32_t GRangeSet::AddSet(const GRangeSet& other) {
    if (fAll || &other == this) return kUnchanged;
    if (other.fAll) {
        SetAll();
        return kExtended;
    }
    const int32_t n = other.fStarts.Count();
    if (n == 0) return kUnchanged;
    // Each range of `other` is judged against this set as it is now: the
    // ranges of `other` neither overlap nor touch one another, so adding the
    // earlier ones cannot change how a later one meets this set.
    int32_t result = kUnchanged;
    for (int32_t i = 0; i < n && result != kExtended; ++i) {
        const int32_t start = other.fStarts[i];
        const int32_t end = other.fEnds[i];
        bool startInside = false;
        bool endInside = false;
        const int32_t f = Locate(start, startInside);
        const int32_t g = Locate(end, endInside);
        if (startInside && endInside && f == g) continue;
        const bool touches = startInside || endInside || g > f ||
                             (f > 0 && Adjacent(fEnds[f - 1], start)) ||
                             (f < fStarts.Count() && Adjacent(end, fStarts[f]));
        result |= touches ? kExtended : kInserted;
    }
    if (result == kUnchanged) return result;
    // One merge of both lists instead of an insertion per range.
    GTable<Range> all;
    const int32_t mine = fStarts.Count();
    all.Reserve(mine + n);
    int32_t i = 0;
    int32_t j = 0;
    while (i < mine || j < n) {
        if (j >= n || (i < mine && fStarts[i] <= other.fStarts[j])) {
            all.Append(Range{fStarts[i], fEnds[i]});
            ++i;
        } else {
            all.Append(Range{other.fStarts[j], other.fEnds[j]});
            ++j;
        }
    }
    AssignUnion(all);
    return result;
}

void GRangeSet::AssignUnion(GTable<Range>& ranges) {
    Range* data = ranges.Data();
    const int32_t n = ranges.Count();
    std::stable_sort(data, data + n, [](const Range& x, const Range& y) { return x.start < y.start; });
    int32_t kept = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (kept > 0 && static_cast<int64_t>(data[i].start) <= static_cast<int64_t>(data[kept - 1].end) + 1) {
            if (data[i].end > data[kept - 1].end) data[kept - 1].end = data[i].end;
        } else {
            data[kept++] = data[i];
        }
    }
    GTable<int32_t> starts;
    GTable<int32_t> ends;
    starts.Reserve(kept);
    ends.Reserve(kept);
    for (int32_t i = 0; i < kept; ++i) {
        starts.Append(data[i].start);
        ends.Append(data[i].end);
    }
    fAll = false;
    fStarts = starts;
    fEnds = ends;
}

int32_t GRangeSet::Count() const {
    if (fAll) return kAllCount;
    int64_t total = 0;
    for (int32_t i = 0; i < fStarts.Count(); ++i) {
        total += static_cast<int64_t>(fEnds[i]) - fStarts[i] + 1;
        if (total >= kAllCount) return kAllCount;
    }
    return static_cast<int32_t>(total);
}

bool GRangeSet::GetRange(int32_t index, int32_t& start, int32_t& length) const {
    if (index < 0 || index >= fStarts.Count()) return false;
    start = fStarts[index];
    length = Saturated(static_cast<int64_t>(fEnds[index]) - fStarts[index] + 1);
    return true;
}

bool GRangeSet::Contains(int32_t v) const {
    if (fAll) return true;
    bool inside = false;
    Locate(v, inside);
    return inside;
}

int32_t GRangeSet::Next(int32_t v) const {
    // There is nothing after the largest integer: it is its own successor,
    // as the last member of a set is.
    if (fAll) return v == INT32_MAX ? v : v + 1;
    const int32_t n = fStarts.Count();
    if (n == 0) return v;
    const int32_t* starts = fStarts.Data();
    const int32_t i = static_cast<int32_t>(std::upper_bound(starts, starts + n, v) - starts) - 1;
    if (i < 0) return starts[0];
    if (static_cast<int64_t>(v) + 1 <= fEnds[i]) return v + 1;
    if (i + 1 < n) return starts[i + 1];
    return v;
}

void GRangeSet::Bounds(int32_t& min, int32_t& max) const {
    const int32_t n = fStarts.Count();
    if (n == 0) {
        min = -1;
        max = -1;
        return;
    }
    min = fStarts[0];
    max = fEnds[n - 1];
}

int32_t GRangeSet::Relation(int32_t a, int32_t b) const {
    if (fAll) return 0;
    if (a > b) std::swap(a, b);
    bool inside = false;
    const int32_t f = Locate(a, inside);
    if (!inside || fEnds[f] < b) return 2;
    return fStarts[f] == a && fEnds[f] == b ? 1 : 0;
}

int32_t GRangeSet::Compare(const GRangeSet& other) const {
    if (fAll) return other.fAll ? 1 : 2;
    if (other.fAll) return 0;
    bool allEqual = true;
    for (int32_t i = 0; i < fStarts.Count(); ++i) {
        bool inside = false;
        const int32_t f = other.Locate(fStarts[i], inside);
        if (!inside || other.fEnds[f] < fEnds[i]) return 2;
        if (other.fStarts[f] != fStarts[i] || other.fEnds[f] != fEnds[i]) allEqual = false;
    }
    return allEqual && fStarts.Count() >= other.fStarts.Count() ? 1 : 0;
}

bool GRangeSet::Equals(const GRangeSet& other) const {
    const int32_t n = fStarts.Count();
    if (fAll != other.fAll || n != other.fStarts.Count()) return false;
    for (int32_t i = 0; i < n; ++i) {
        if (fStarts[i] != other.fStarts[i] || fEnds[i] != other.fEnds[i]) return false;
    }
    return true;
}

void GRangeSet::Intersect(const GRangeSet& other, GRangeSet& out) const {
    GRangeSet result;
    if (fAll && other.fAll) {
        result.SetAll();
    } else if (fAll) {
        result = other;
    } else if (other.fAll) {
        result = *this;
    } else {
        // The overlaps come out sorted, and they never touch: between two of
        // them lies the gap of one of the two sets.
        const int32_t n = fStarts.Count();
        const int32_t m = other.fStarts.Count();
        int32_t i = 0;
        int32_t j = 0;
        while (i < n && j < m) {
            const int32_t start = std::max(fStarts[i], other.fStarts[j]);
            const int32_t end = std::min(fEnds[i], other.fEnds[j]);
            if (start <= end) {
                result.fStarts.Append(start);
                result.fEnds.Append(end);
            }
            if (fEnds[i] < other.fEnds[j]) {
                ++i;
            } else {
                ++j;
            }
        }
    }
    out = result;
}

void GRangeSet::FormatBound(GString& out, int32_t value, int32_t offset) const {
    out.Append(GString(static_cast<int64_t>(value) + offset));
}

void GRangeSet::Format(GString& out, int32_t offset, const GString& separator, const GString& rangeMark) const {
    GString text("");
    for (int32_t i = 0; i < fStarts.Count(); ++i) {
        if (i > 0) text.Append(separator);
        const int32_t start = fStarts[i];
        const int32_t end = fEnds[i];
        if (start != kOpenStart) FormatBound(text, start, offset);
        if (start != end) {
            text.Append(rangeMark);
            if (end != kOpenEnd) FormatBound(text, end, offset);
        }
    }
    out = text;
}

void GRangeSet::FormatBrief(GString& out, int32_t limit, const GString& rangeMark, int32_t offset,
                            const GString& separator, const GString& rangeMark2) const {
    const int32_t n = fStarts.Count();
    if (n <= limit || n == 0) {
        Format(out, offset, separator, rangeMark2);
        return;
    }
    GString text("");
    if (fStarts[0] != kOpenStart) FormatBound(text, fStarts[0], offset);
    text.Append(rangeMark);
    if (fEnds[n - 1] != kOpenEnd) FormatBound(text, fEnds[n - 1], offset);
    out = text;
}

int32_t GRangeSet::Parse(const char* text) {
    if (!text) return ParseBytes(nullptr, 0);
    const size_t length = std::strlen(text);
    if (length > static_cast<size_t>(INT32_MAX)) return kParseSyntaxError;
    return ParseBytes(reinterpret_cast<const uint8_t*>(text), static_cast<int32_t>(length));
}

int32_t GRangeSet::Parse(const GString& text) {
    GBuffer ascii;
    text.ConvertTo(ascii, GASCIIEncoding::Instance());
    return ParseBytes(ascii.Data(), ascii.Length());
}

int32_t GRangeSet::ParseBytes(const uint8_t* text, int32_t length) {
    // Spaces and tabs go first; any other stranger leaves the set alone.
    GBuffer collected;
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t ch = text[i];
        if (ch == ' ' || ch == '\t') continue;
        if ((ch < '0' || ch > '9') && ch != '-' && ch != ',') return kParseBadCharacter;
    }
    collected.Reserve(length);
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t ch = text[i];
        if (ch != ' ' && ch != '\t') collected.AppendByte(ch);
    }
    Clear();
    const uint8_t* p = collected.Data();
    const int32_t n = collected.Length();
    if (n == 0) return kParseSyntaxError;

    // The items are gathered and put in order once at the end, so that a
    // long list costs no more than sorting it.
    GTable<Range> ranges;
    const auto add = [&ranges](int32_t a, int32_t b) {
        if (a > b) std::swap(a, b);
        ranges.Append(Range{a, b});
    };

    int32_t result = kParseOK;
    int32_t state = 0;
    int32_t c = 0;
    int32_t i = 0;
    for (;;) {
        if (i >= n) {
            switch (state) {
                case 1: add(kOpenStart, kOpenEnd); break;
                case 2: add(c, c); break;
                case 3: add(c, kOpenEnd); break;
                case 5: break;
                default: result = kParseSyntaxError; break;
            }
            break;
        }
        const uint8_t ch = p[i];
        if (ch >= '0' && ch <= '9') {
            // A number is a maximal run of digits; one beyond 32 bits is a
            // syntax error rather than some other number.
            int64_t value = 0;
            while (i < n && p[i] >= '0' && p[i] <= '9') {
                value = value * 10 + (p[i] - '0');
                if (value > INT32_MAX) break;
                ++i;
            }
            if (value > INT32_MAX) {
                result = kParseSyntaxError;
                break;
            }
            const int32_t number = static_cast<int32_t>(value);
            if (state == 0) {
                c = number;
                state = 2;
            } else if (state == 1) {
                c = -number;
                state = 2;
            } else if (state == 3) {
                add(c, number);
                state = 5;
            } else if (state == 4) {
                add(c, -number);
                state = 5;
            } else {
                result = kParseSyntaxError;
                break;
            }
            continue;
        }
        ++i;
        if (ch == '-') {
            if (state == 0) {
                state = 1;
            } else if (state == 1) {
                c = kOpenStart;
                state = 4;
            } else if (state == 2) {
                state = 3;
            } else if (state == 3) {
                state = 4;
            } else {
                result = kParseSyntaxError;
                break;
            }
        } else {  // ','
            if (state == 1) {
                add(kOpenStart, kOpenEnd);
            } else if (state == 2) {
                add(c, c);
            } else if (state == 3) {
                add(c, kOpenEnd);
            } else if (state != 5) {
                result = kParseSyntaxError;
                break;
            }
            state = 0;
        }
    }
    AssignUnion(ranges);
    return result;
}
