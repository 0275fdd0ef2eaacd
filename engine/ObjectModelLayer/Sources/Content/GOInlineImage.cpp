/*
 * Keeps an image's parameters in a small dictionary and its encoded bytes in a buffer beside it,
 * and answers for size, bit depth, colour space, decode and filters. Getters accept the full or
 * the short key, while the setters for size, bits, decode and interpolate write the short key and
 * drop the full one. When content is parsed, the lexer form of ReadData offers growing byte runs
 * to AcceptData, which decodes them with the dictionary's filters, so the dictionary must be
 * filled before the data are read. An image mask takes its colour space from the mask colour
 * instead of the dictionary.
 */
#include "GOInlineImage.h"

#include <cmath>
#include <memory>

#include "GAArray.h"
#include "GABool.h"
#include "GADoc.h"
#include "GADocFactory.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GDCTDecode.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GOCloneStrategy.h"
#include "GOColorSpaceResource.h"
#include "GOContentLexer.h"
#include "GOContextScope.h"
#include "GOGraphicsState.h"
#include "GOImage.h"
#include "GOImageFilterSource.h"
#include "GOObjectFactory.h"
#include "GOPathGeometry.h"
#include "GOProcessingStrategy.h"
#include "GOCloneStrategyReplaceRes.h"
#include "GOSimpleException.h"
#include "GOUniformColorSpace.h"
#include "GOVisitor.h"
#include "GQuad.h"

namespace {

const GName kInlWidth("Width"), kInlW("W");
const GName kInlHeight("Height"), kInlH("H");
const GName kInlBits("BitsPerComponent"), kInlBPC("BPC");
const GName kInlColorSpace("ColorSpace"), kInlCS("CS");
const GName kInlImageMask("ImageMask"), kInlIM("IM");
const GName kInlDecode("Decode"), kInlD("D");
const GName kInlInterpolate("Interpolate"), kInlI("I");

// The message of a content that ends inside an inline image.
constexpr int32_t kInlCouldNotParseInlineImage = 1110003;

// Callers look at the type of the result: kGANull counts as a missing entry and sends them on to
// the other spelling of the key.
GAObject InlEntry(const GADict& dict, const GName& key) {
    GAObject value;
    dict.Get(value, key);
    return value;
}

// The number under the full key, else under the abbreviation (the object
// layer's wrong-type exception when neither holds one).
int32_t InlNumber(const GADict& dict, const GName& full, const GName& abbreviation) {
    // Presence alone picks the key, so a full key that holds something other than a number is not
    // passed over for the abbreviation.
    GANumber number;
    dict.GetNumber(number, dict.Has(full) ? full : abbreviation);
    return number.GetLong();
}

// The first of the two keys that holds a boolean; false when neither does.
bool InlBool(const GADict& dict, const GName& first, const GName& second) {
    // Unlike InlNumber, this passes over a value of the wrong type. The first boolean found
    // decides even when it is false: with IM false and ImageMask true, IsImageMask answers false.
    for (const GName* key : {&first, &second}) {
        const GAObject value = InlEntry(dict, *key);
        if (value.GetType() == kGABool) return GABool(value).GetValue();
    }
    return false;
}

// These six values are the white space of PDF syntax: null, tab, line feed, form feed, carriage
// return and space.
bool InlIsWhite(uint8_t b) { return b == 0 || b == 9 || b == 10 || b == 12 || b == 13 || b == 32; }

// The unit square of image space as one closed polygon.
const GOPathContourSet& InlUnitSquare() {
    // Built on first use and then shared, so callers get a constant reference and HitTest
    // allocates no contour per call.
    static const GOPathContourSet set = [] {
        const GPointBase<double> corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        GOPathContour contour;
        for (int32_t i = 0; i < 4; ++i) {
            GOPathSegment segment{};
            segment.start = corners[i];
            // The modulo joins the last corner to the first: for i = 3 the segment runs from (0,
            // 1) back to (0, 0).
            segment.end = corners[(i + 1) % 4];
            segment.kind = GOPathSegment::kLine;
            segment.closed = i == 0 ? 1 : 0;
            contour.Append(segment);
        }
        GOPathContourSet contours;
        contours.Append(contour);
        return contours;
    }();
    return set;
}

}  // namespace

const GOTypeSet& GOInlineImage::ClassTypeSet() {
    // Both bases go into the set, so a kind test for an element and one for the image interface
    // each match an inline image.
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOElement::ClassTypeSet(), &GOImageInterface::ClassTypeSet()});
    return set;
}

// An empty in-memory dictionary in the scratch document; none before the
// object model's start-up has made that document.
static GADict InlNewDict() {
    const GADoc scratch = GADoc::GetScratchDoc();
    return scratch.IsValid() ? GADict(scratch, kGAInline) : GADict();
}

GOInlineImage::GOInlineImage() : fDict(InlNewDict()) {}

GOInlineImage::GOInlineImage(const GOInlineImage& other, GOCloneStrategy& strategy)
    : GOElement(other, strategy), GOImageInterface(other), fDict(other.fDict), fData(other.fData),
      fMaskColor(other.fMaskColor, strategy) {
    if (other.fColorSpace) {
        GOResource* space = strategy.CloneResource(other.fColorSpace.Get());
        // The cast gives null when the strategy hands back something other than a colour space;
        // GetColorSpace then falls back on the dictionary.
        fColorSpace = dynamic_cast<GOColorSpaceResource*>(space);
    }
    // Both conditions are needed, because the deep copy has to be created inside a target
    // document. Otherwise the clone keeps the handle copied in the initializer list.
    if (strategy.GetPDFStrategy() && strategy.GetTargetDocument().IsValid()) {
        GAObject copy(fDict);
        copy.Clone(*strategy.GetPDFStrategy(), strategy.GetTargetDocument());
        fDict = GADict(copy);
    }
}

GOInlineImage::~GOInlineImage() = default;

const GOTypeSet& GOInlineImage::GetTypeSet() const { return ClassTypeSet(); }

GOInlineImage* GOInlineImage::Clone(GOCloneStrategy& strategy) const { return new GOInlineImage(*this, strategy); }

// The strategy gets the clip, the soft mask and the colour space before the visitor sees the
// image, so VisitInlineImage already meets any colour space put in by AcceptColorSpace.
void GOInlineImage::Accept(GOVisitor& visitor) {
    if (GOProcessingStrategy* strategy = visitor.GetProcessingStrategy()) {
        static const GOTypeSet clips = [] {
            GOTypeSet kinds;
            for (int32_t kind : {22, 26, 47, 48, 49, 50}) kinds |= GOTypeSet(kind);
            return kinds;
        }();
        if (strategy->WantsObject(clips)) ProcessClip(visitor);
        ProcessSoftMask(visitor);
        if (strategy->WantsObject(GOColorSpaceResource::GetColorSpaceTypeSet())) AcceptColorSpace(visitor);
    }
    GuardedVisit(visitor, [&] { visitor.VisitInlineImage(this); });
}

void GOInlineImage::AcceptColorSpace(GOVisitor& visitor) {
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    if (!strategy || !strategy->VisitsResources()) return;
    // The shared pointer keeps the old space alive through the whole step, since SetColorSpace
    // below may release the image's own reference while the strategy still works with it.
    GSharedObject<GOColorSpaceResource> space(IsImageMask() ? fMaskColor.GetColorSpace() : GetColorSpace());
    if (!space) return;
    try {
        strategy->ProcessChild(space.Get(), visitor);
        if (strategy->HasReplacements()) {
            GSharedObject<GOColorSpaceResource> mapped(
                GOMakeReplacedColorSpace(space.Get(), strategy->GetReplacements(), space->GetObject().GetDoc()));
            GOColorSpaceResource* replacement = mapped.Get();
            // A null result or the same object means that nothing in this space was replaced, so
            // the image is left as it is.
            if (replacement && replacement != space.Get()) {
                strategy->ReplaceResource(space.Get(), replacement, false);
                // The replacement is reported to the strategy in either case, but only a selected
                // image takes it up and counts as changed.
                if (IsSelected()) {
                    SetColorSpace(replacement);
                    strategy->MarkReplaced();
                    NotifyChange();
                }
            }
        }
    } catch (...) {
        // The flag is cleared on the failing path as on the normal one, so that replacements found
        // for this colour space are not taken for those of the next object.
        strategy->ClearHasReplacements();
        throw;
    }
    strategy->ClearHasReplacements();
}

void GOInlineImage::GetBoundingBox(GRectBase<double>& out) const {
    GMatrixBase<double> m;
    GetMatrix(m);
    // An image fills the unit square of its own space and the matrix places it. A matrix that
    // scales by 200 and 100 and moves by (50, 60) gives the box from (50, 60) to (250, 160).
    out = GRectBase<double>(0, 0, 1, 1);
    out.Transform(m);
}

bool GOInlineImage::HitTest(const GQuad& region) const {
    GMatrixBase<double> m;
    GetMatrix(m);
    // Tests the same unit square as GetBoundingBox, but hands it over as a polygon together with
    // the matrix instead of as a transformed rectangle.
    return GOPathGeometry::HitTestPolygons(region, m, GOPathGeometry::kNonZero, InlUnitSquare());
}

void GOInlineImage::SetGraphicsState(const GOGraphicsState& state) {
    GOElement::SetGraphicsState(state);
    // A mask has no colours of its own and is painted in the current fill colour, so that colour
    // is kept here and given back by GetGraphicsState.
    if (IsImageMask()) fMaskColor = state.GetFillColor();
    NotifyChange();
}

void GOInlineImage::GetGraphicsState(GOGraphicsState& out) const {
    GOElement::GetGraphicsState(out);
    // IsImageMask is not const and cannot be called here, so the same lookup is made directly.
    if (InlBool(fDict, kInlIM, kInlImageMask)) out.SetFillColor(fMaskColor);
}

GInStream* GOInlineImage::GetEncodedDataStream() { return new GMemoryInStream(new GBuffer(fData)); }

// Builds a chain of decoders over a copy of the data, in the order of the filter list. Each
// decoder takes ownership of the stream below it, so deleting the returned stream is the caller's
// only duty. If a filter yields no decoder, the loop stops and the result is null.
GInStream* GOInlineImage::GetSampleStream(bool) {
    GTable<GAFilter> filters;
    GetFilters(filters);
    std::unique_ptr<GInStream> stream(new GMemoryInStream(new GBuffer(fData)));
    for (int32_t i = 0; i < filters.Count() && stream; ++i)
        stream.reset(filters[i].MakeOwningDecodeStream(stream.release()));
    return stream.release();
}

void GOInlineImage::StoreData(GInStream& data, const GTable<GAFilter>& filters, int32_t width, int32_t height,
                              int32_t components, int32_t bits, GOColorSpaceResource* space, bool encoded,
                              bool resetDecode) {
    // The caller's table is constant, so the filters are prepared on a copy.
    GTable<GAFilter> prepared(filters);
    GOImage::PrepareFilters(prepared, width, height, components, bits, space);
    if (encoded) {
        ReadData(data);
    } else {
        if (prepared.IsEmpty()) {
            ReadData(data);
        } else {
            // Each encoder over the one before: the first filter is applied first.
            std::unique_ptr<GInStream> chain(prepared[0].MakeEncodeStream(data));
            for (int32_t i = 1; i < prepared.Count() && chain; ++i)
                chain.reset(prepared[i].MakeOwningEncodeStream(chain.release()));
            if (chain) ReadData(*chain);
        }
        GetDocFactory()->SetFilters(fDict, prepared);
    }
    SetBitsPerComponent(bits);
    SetSize(width, height);
    // An empty table removes the entry, after which GetDecode reports the default for the colour
    // space.
    if (resetDecode) SetDecode(GTable<double>());
}

void GOInlineImage::SetDataAndColorSpace(GInStream& data, const GTable<GAFilter>& filters, int32_t width,
                                         int32_t height, int32_t components, int32_t bits,
                                         GOColorSpaceResource* space, bool encoded, bool resetDecode) {
    // The new space is passed along explicitly because the image still holds the old one while the
    // data are stored. SetColorSpace may also refuse it, and then the old space stays.
    StoreData(data, filters, width, height, components, bits, space, encoded, resetDecode);
    SetColorSpace(space);
}

void GOInlineImage::SetData(GInStream& data, const GTable<GAFilter>& filters, int32_t width, int32_t height,
                            int32_t components, int32_t bits, bool encoded, bool resetDecode) {
    StoreData(data, filters, width, height, components, bits, GetColorSpace(), encoded, resetDecode);
}

void GOInlineImage::SetBitsPerComponent(int32_t bits) {
    fDict.Remove(kInlBits);
    // The number is made inline or direct to match the dictionary that holds it.
    fDict.Put(kInlBPC, GANumber(fDict.GetDoc(), bits, fDict.IsInline() ? kGAInline : kGADirect));
}

void GOInlineImage::SetSize(int32_t width, int32_t height) {
    const int32_t mode = fDict.IsInline() ? kGAInline : kGADirect;
    fDict.Put(kInlW, GANumber(fDict.GetDoc(), width, mode));
    fDict.Put(kInlH, GANumber(fDict.GetDoc(), height, mode));
    // The full keys must go, since InlNumber prefers them: with Width 10 left in place, a new W of
    // 20 would never be read.
    fDict.Remove(kInlWidth);
    fDict.Remove(kInlHeight);
}

void GOInlineImage::GetSize(int32_t& width, int32_t& height) {
    width = InlNumber(fDict, kInlWidth, kInlW);
    height = InlNumber(fDict, kInlHeight, kInlH);
}

int32_t GOInlineImage::GetBitsPerComponent() {
    // A mask has one bit per sample by definition, so the dictionary is not asked and may lack the
    // entry.
    if (IsImageMask()) return 1;
    return InlNumber(fDict, kInlBits, kInlBPC);
}

// Looks first at the mask colour, then at the space already held, and last at the dictionary. The
// pointer is borrowed: the image or its mask colour keeps the reference.
GOColorSpaceResource* GOInlineImage::GetColorSpace() {
    if (IsImageMask()) return fMaskColor.GetColorSpace();
    if (fColorSpace) return fColorSpace.Get();
    GAObject value = InlEntry(fDict, kInlColorSpace);
    if (value.GetType() == kGANull) value = InlEntry(fDict, kInlCS);
    // Device names and their short forms, and arrays (abbreviated family
    // names included), are the factory's; named resources of the content
    // reach the image through SetColorSpace.
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    // The result is kept for later calls. A null result is not remembered as an answer, so the
    // next call tries the dictionary again.
    fColorSpace = factory ? factory->CreateColorSpace(value, true) : nullptr;
    return fColorSpace.Get();
}

void GOInlineImage::SetColorSpace(GOColorSpaceResource* space) {
    if (IsImageMask()) {
        fMaskColor.SetColorSpace(space);
        return;
    }
    // Null and spaces that are not uniform are ignored without a report, so this call cannot be
    // used to clear the colour space.
    if (!space || !space->GetTypeSet().Intersects(GOTypeSet(GOUniformColorSpace::kKind))) return;
    // Both spellings are removed so that no stale entry contradicts fColorSpace, which from here
    // on is the only record of the space.
    fDict.Remove(kInlColorSpace);
    fDict.Remove(kInlCS);
    fColorSpace = space;
}

bool GOInlineImage::IsImageMask() { return InlBool(fDict, kInlIM, kInlImageMask); }

void GOInlineImage::SetImageMask(bool on) {
    if (on == IsImageMask()) return;
    const GADoc doc = fDict.GetDoc();
    if (!on) {
        fDict.Remove(kInlImageMask);
        fDict.Remove(kInlIM);
        // An image that is no mask needs a colour space, and "G" is the short name of DeviceGray,
        // which suits one-component samples.
        fDict.Put(kInlCS, GAName(doc, GBuffer("G"), kGADirect));
        return;
    }
    // Only one-bit samples can serve as a mask; with any other depth the call changes nothing. The
    // image is not yet a mask here, so the depth really comes from the dictionary.
    if (GetBitsPerComponent() != 1) return;
    fDict.Remove(kInlColorSpace);
    fDict.Remove(kInlCS);
    fDict.Put(kInlIM, GABool(doc, true, kGADirect));
}

// The return value tells whether the dictionary holds an array of its own. On false, the table
// carries the default for the image, or stays empty when no default can be worked out.
bool GOInlineImage::GetDecode(GTable<double>& out) {
    out.RemoveAll();
    GAObject value = InlEntry(fDict, kInlDecode);
    if (value.GetType() == kGANull) value = InlEntry(fDict, kInlD);
    if (value.GetType() == kGAArray) {
        const GAArray array(value);
        for (int32_t i = 0; i < array.GetCount(); ++i) {
            GANumber number;
            array.GetNumber(number, i);
            out.Append(number.GetValue());
        }
        return true;
    }
    if (IsImageMask()) {
        out.Append(0.0);
        out.Append(1.0);
        return false;
    }
    GOColorSpaceResource* space = GetColorSpace();
    if (!space) return false;
    if (space->GetColorSpaceType() == GOColorSpaceResource::kIndexed) {
        out.Append(0.0);
        // Indexed samples map to themselves, so the upper bound is the largest sample: 8 bits give
        // 2^8 - 1 = 255 and 4 bits give 15.
        out.Append(std::ldexp(1.0, GetBitsPerComponent()) - 1.0);
        return false;
    }
    GTable<GORange> ranges;
    // Only a uniform space can list its ranges. For another kind the table stays empty, and so
    // does the result.
    if (space->IsUniform()) static_cast<GOUniformColorSpace*>(space)->GetRanges(ranges);
    for (int32_t i = 0; i < ranges.Count(); ++i) {
        out.Append(ranges[i].min);
        out.Append(ranges[i].max);
    }
    return false;
}

void GOInlineImage::SetDecode(const GTable<double>& values) {
    // The full key is removed in both cases because GetDecode looks there first and would
    // otherwise go on returning the old array.
    fDict.Remove(kInlDecode);
    if (values.IsEmpty()) {
        fDict.Remove(kInlD);
        return;
    }
    const GADoc doc = fDict.GetDoc();
    GAArray array(doc, kGADirect);
    for (int32_t i = 0; i < values.Count(); ++i) array.Append(GANumber(doc, values[i], kGADirect));
    fDict.Put(kInlD, array);
}

bool GOInlineImage::GetInterpolate() { return InlBool(fDict, kInlInterpolate, kInlI); }

void GOInlineImage::SetInterpolate(bool on) {
    fDict.Put(kInlI, GABool(fDict.GetDoc(), on, kGADirect));
    // GetInterpolate asks the full key first, so a leftover entry would override the value just
    // written.
    fDict.Remove(kInlInterpolate);
}

void GOInlineImage::GetFilters(GTable<GAFilter>& out) {
    out.RemoveAll();
    GetDocFactory()->GetFilters(fDict, out);
}

bool GOInlineImage::AcceptData(const GBuffer& candidate) {
    bool accepted = false;
    try {
        // The size and filter lookups are inside the try as well, so a GException from a faulty
        // dictionary refuses the candidate instead of ending the parse.
        const int64_t need = GetDecodedSize();
        GTable<GAFilter> filters;
        GetFilters(filters);
        if (filters.IsEmpty()) {
            // Raw samples may contain "EI" by chance. If 100 bytes are needed, a candidate of 40
            // is refused and the lexer reads on, while one of 101 passes with its trailing white
            // space.
            accepted = candidate.Length() >= need;
        } else {
            std::unique_ptr<GInStream> stream(new GMemoryInStream(candidate));
            for (int32_t i = 0; i < filters.Count() && stream; ++i)
                stream.reset(filters[i].MakeOwningDecodeStream(stream.release()));
            if (stream) {
                // This flag is global and outlives one attempt, so it is set afresh here;
                // otherwise a false left by an earlier candidate would refuse this one too.
                gDCTDataComplete = true;
                // Counted, not kept, and only as far as the image reaches: a
                // long image costs what its data cost, whatever W x H say.
                int64_t count = 0;
                GBuffer chunk;
                while (count < need) {
                    const int32_t got = stream->Read(chunk, kCountChunk);
                    if (got <= 0) break;
                    count += got;
                }
                accepted = count >= need && gDCTDataComplete;
            }
        }
    } catch (const GException&) {
        accepted = false;
    }
    if (accepted) {
        // The data are replaced only on success, so a refused candidate leaves the element as it
        // was.
        fData = candidate;
        NotifyChange();
    }
    return accepted;
}

void GOInlineImage::ReadData(GOContentLexer& lexer) {
    GBuffer bytes;
    // The one white-space byte that ends "ID".
    if (!lexer.IsAtEnd()) {
        const uint8_t first = lexer.NextByte();
        // When the byte after "ID" is not white space it already belongs to the data and is kept.
        if (!InlIsWhite(first)) bytes.AppendByte(first);
    }
    while (!lexer.IsAtEnd()) {
        bytes.AppendByte(lexer.NextByte());
        const int32_t n = bytes.Length();
        if (n < 2 || bytes[n - 2] != 'E' || bytes[n - 1] != 'I') continue;
        // "EI" must stand alone: white space (or the data's start) before it,
        // white space or the end after it.
        if (n > 2 && !InlIsWhite(bytes[n - 3])) continue;
        bool ends = lexer.IsAtEnd();
        if (!ends) {
            const uint8_t next = lexer.NextByte();
            // The byte was only looked at. Stepping back lets the next pass append it if the
            // candidate is refused, and leaves it unread for the caller if it is accepted.
            lexer.StepBack();
            ends = InlIsWhite(next);
        }
        if (!ends) continue;
        // Each candidate starts at the first data byte, so a refused "EI" becomes ordinary data of
        // the next one. For "ab EI" n is 5 and the candidate is the three bytes "ab ", including
        // the space.
        if (AcceptData(bytes.Mid(0, n - 2))) return;
    }
    throw GOSimpleException(kInlCouldNotParseInlineImage);
}

void GOInlineImage::ReadData(GInStream& stream) {
    // Unlike the lexer form, this one replaces the data at once and makes no check against the
    // dictionary.
    fData.Clear();
    GBuffer chunk;
    // A short read is no end of the data: read until the stream says so.
    while (stream.Read(chunk, kReadChunk) > 0) fData.Append(chunk);
    NotifyChange();
}
