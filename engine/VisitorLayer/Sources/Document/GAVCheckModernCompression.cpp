/*
 * Judges streams by the filter names in their dictionaries and never reads their data. A
 * constructor fixes the filter test and the two policy flags; VisitKey and EndDict track whether a
 * key is current; VisitStream turns the names into kinds and compares them with the test. Once
 * set, the found flag stays set, so one visitor gives one answer for all it has walked.
 */
#include "GAVCheckModernCompression.h"

#include "GAArray.h"
#include "GADict.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GAStream.h"
#include "GBuffer.h"

namespace {

// PDF/X-1a and PDF/X-3: no LZW, no JBIG2, no JPEG 2000.
bool GAVFilterOfPDFX3(int32_t kind) { return kind >= 0 && kind <= 6 && kind != 5; }
// PDF/X-4 and PDF/A-2 also allow JBIG2 and JPEG 2000.
bool GAVFilterOfPDFX4(int32_t kind) { return kind >= 0 && kind <= 8 && kind != 5; }
// PDF/A-1 allows JBIG2 but not JPEG 2000.
bool GAVFilterOfPDFA1(int32_t kind) { return kind >= 0 && kind <= 7 && kind != 5; }

GAVCheckModernCompression::FilterTest GAVFilterTestOfStandard(int32_t code) {
    switch (code) {
        case 0:
        case 1:
        case 2:
        case 3:
            return GAVFilterOfPDFX3;
        case 4:
        case 5:
        case 7:
            return GAVFilterOfPDFX4;
        case 6:
            return GAVFilterOfPDFA1;
        default:
            return IsModernFilterKind;
    }
}

// The kind of a filter name. Only the full names and the inline-image
// abbreviations place: the filter layer's placing by first letters would
// take "Crypt" for CCITTFaxDecode.
int32_t GAVKindOfName(const GAObject& value) {
    if (value.GetType() != kGAName) return 255;
    GBuffer name;
    GAName(value).GetString(name);
    const int32_t kind = GAFilter::GetTypeOfName(name);
    // The range is checked first because the kind is used to ask for its full name on the next
    // line.
    if (kind < 0 || kind > 8) return 255;
    if (name == GAFilter::GetNameOfType(kind)) return kind;
    static const char* const kAbbreviations[] = {"AHx", "A85", "CCF", "DCT", "Fl", "LZW", "RL"};
    for (const char* abbreviation : kAbbreviations)
        if (name == GBuffer(abbreviation)) return kind;
    // 255 lies above the upper bounds of the three standard tests, so a name that finds no place
    // fails each of them.
    return 255;
}

}  // namespace

GAVCheckModernCompression::GAVCheckModernCompression(bool allowUnfiltered, bool anyModern)
    : fKey(""), fAllowUnfiltered(allowUnfiltered), fAnyModern(anyModern), fTest(IsModernFilterKind) {}

GAVCheckModernCompression::GAVCheckModernCompression(int32_t standardCode)
    : fKey(""), fAllowUnfiltered(true), fAnyModern(false), fTest(GAVFilterTestOfStandard(standardCode)) {}

void GAVCheckModernCompression::VisitKey(const GName& key) {
    fKey = key;
    fHasKey = true;
}

// The key itself stays in fKey after the dictionary ends; only this flag says that it no longer
// counts.
void GAVCheckModernCompression::EndDict(const GADict&) { fHasKey = false; }

void GAVCheckModernCompression::GetFilterKinds(const GAStream& stream, GTable<int32_t>& out) {
    out.RemoveAll();
    GADict dict;
    stream.GetDict(dict);
    GAObject filter;
    dict.Get(filter, GName("Filter"));
    if (filter.GetType() == kGAName) {
        out.Append(GAVKindOfName(filter));
    } else if (filter.GetType() == kGAArray) {
        // An empty array appends nothing, so VisitStream treats such a stream as unfiltered. An
        // element that is no name appends 255.
        const GAArray names(filter);
        for (int32_t i = 0; i < names.GetCount(); ++i) {
            GAObject each;
            names.Get(each, i);
            out.Append(GAVKindOfName(each));
        }
    }
}

void GAVCheckModernCompression::VisitStream(const GAStream& stream) {
    if (fFound) return;
    GTable<int32_t> kinds;
    GetFilterKinds(stream, kinds);
    if (kinds.Count() == 0) {
        fFound = !fAllowUnfiltered && !(fHasKey && fKey == GName("Metadata"));
        return;
    }
    int32_t accepted = 0;
    for (int32_t i = 0; i < kinds.Count(); ++i)
        if (fTest(kinds[i])) ++accepted;
    // Kinds 4 and 5 under standard code 0 give accepted = 1 of 2, so the stream is found; where
    // any one filter is enough, the same 1 of 2 would pass.
    fFound = fAnyModern ? accepted == 0 : accepted < kinds.Count();
}
