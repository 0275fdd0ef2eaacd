#include "GOInlineImage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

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

GAObject InlEntry(const GADict& dict, const GName& key) {
    GAObject value;
    dict.Get(value, key);
    return value;
}

// The number under the full key, else under the abbreviation (the object
// layer's wrong-type exception when neither holds one).
int32_t InlNumber(const GADict& dict, const GName& full, const GName& abbreviation) {
    GANumber number;
    dict.GetNumber(number, dict.Has(full) ? full : abbreviation);
    return number.GetLong();
}

// The first of the two keys that holds a boolean; false when neither does.
bool InlBool(const GADict& dict, const GName& first, const GName& second) {
    for (const GName* key : {&first, &second}) {
        const GAObject value = InlEntry(dict, *key);
        if (value.GetType() == kGABool) return GABool(value).GetValue();
    }
    return false;
}

bool InlIsWhite(uint8_t b) { return b == 0 || b == 9 || b == 10 || b == 12 || b == 13 || b == 32; }

// The unit square of image space as one closed polygon.
const GOPathContourSet& InlUnitSquare() {
    static const GOPathContourSet set = [] {
        const GPointBase<double> corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        GOPathContour contour;
        for (int32_t i = 0; i < 4; ++i) {
            GOPathSegment segment{};
            segment.start = corners[i];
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
        fColorSpace = dynamic_cast<GOColorSpaceResource*>(space);
    }
    if (strategy.GetPDFStrategy() && strategy.GetTargetDocument().IsValid()) {
        GAObject copy(fDict);
        copy.Clone(*strategy.GetPDFStrategy(), strategy.GetTargetDocument());
        fDict = GADict(copy);
    }
}

GOInlineImage::~GOInlineImage() = default;

const GOTypeSet& GOInlineImage::GetTypeSet() const { return ClassTypeSet(); }

GOInlineImage* GOInlineImage::Clone(GOCloneStrategy& strategy) const { return new GOInlineImage(*this, strategy); }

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
    GSharedObject<GOColorSpaceResource> space(IsImageMask() ? fMaskColor.GetColorSpace() : GetColorSpace());
    if (!space) return;
    try {
        strategy->ProcessChild(space.Get(), visitor);
        if (strategy->HasReplacements()) {
            GSharedObject<GOColorSpaceResource> mapped(
                GOMakeReplacedColorSpace(space.Get(), strategy->GetReplacements(), space->GetObject().GetDoc()));
            GOColorSpaceResource* replacement = mapped.Get();
            if (replacement && replacement != space.Get()) {
                strategy->ReplaceResource(space.Get(), replacement, false);
                if (IsSelected()) {
                    SetColorSpace(replacement);
                    strategy->MarkReplaced();
                    NotifyChange();
                }
            }
        }
    } catch (...) {
        strategy->ClearHasReplacements();
        throw;
    }
    strategy->ClearHasReplacements();
}

void GOInlineImage::GetBoundingBox(GRectBase<double>& out) const {
    GMatrixBase<double> m;
    GetMatrix(m);
    out = GRectBase<double>(0, 0, 1, 1);
    out.Transform(m);
}

bool GOInlineImage::HitTest(const GQuad& region) const {
    GMatrixBase<double> m;
    GetMatrix(m);
    return GOPathGeometry::HitTestPolygons(region, m, GOPathGeometry::kNonZero, InlUnitSquare());
}

void GOInlineImage::SetGraphicsState(const GOGraphicsState& state) {
    GOElement::SetGraphicsState(state);
    if (IsImageMask()) fMaskColor = state.GetFillColor();
    NotifyChange();
}

void GOInlineImage::GetGraphicsState(GOGraphicsState& out) const {
    GOElement::GetGraphicsState(out);
    if (InlBool(fDict, kInlIM, kInlImageMask)) out.SetFillColor(fMaskColor);
}

GInStream* GOInlineImage::GetEncodedDataStream() { return new GMemoryInStream(new GBuffer(fData)); }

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
    if (resetDecode) SetDecode(GTable<double>());
}

void GOInlineImage::SetDataAndColorSpace(GInStream& data, const GTable<GAFilter>& filters, int32_t width,
                                         int32_t height, int32_t components, int32_t bits,
                                         GOColorSpaceResource* space, bool encoded, bool resetDecode) {
    StoreData(data, filters, width, height, components, bits, space, encoded, resetDecode);
    SetColorSpace(space);
}

void GOInlineImage::SetData(GInStream& data, const GTable<GAFilter>& filters, int32_t width, int32_t height,
                            int32_t components, int32_t bits, bool encoded, bool resetDecode) {
    StoreData(data, filters, width, height, components, bits, GetColorSpace(), encoded, resetDecode);
}

void GOInlineImage::SetBitsPerComponent(int32_t bits) {
    fDict.Remove(kInlBits);
    fDict.Put(kInlBPC, GANumber(fDict.GetDoc(), bits, fDict.IsInline() ? kGAInline : kGADirect));
}

void GOInlineImage::SetSize(int32_t width, int32_t height) {
    const int32_t mode = fDict.IsInline() ? kGAInline : kGADirect;
    fDict.Put(kInlW, GANumber(fDict.GetDoc(), width, mode));
    fDict.Put(kInlH, GANumber(fDict.GetDoc(), height, mode));
    fDict.Remove(kInlWidth);
    fDict.Remove(kInlHeight);
}

void GOInlineImage::GetSize(int32_t& width, int32_t& height) {
    width = InlNumber(fDict, kInlWidth, kInlW);
    height = InlNumber(fDict, kInlHeight, kInlH);
}

int32_t GOInlineImage::GetBitsPerComponent() {
    if (IsImageMask()) return 1;
    return InlNumber(fDict, kInlBits, kInlBPC);
}

GOColorSpaceResource* GOInlineImage::GetColorSpace() {
    if (IsImageMask()) return fMaskColor.GetColorSpace();
    if (fColorSpace) return fColorSpace.Get();
    GAObject value = InlEntry(fDict, kInlColorSpace);
    if (value.GetType() == kGANull) value = InlEntry(fDict, kInlCS);
    // Device names and their short forms, and arrays (abbreviated family
    // names included), are the factory's; named resources of the content
    // reach the image through SetColorSpace.
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    fColorSpace = factory ? factory->CreateColorSpace(value, true) : nullptr;
    return fColorSpace.Get();
}

void GOInlineImage::SetColorSpace(GOColorSpaceResource* space) {
    if (IsImageMask()) {
        fMaskColor.SetColorSpace(space);
        return;
    }
    if (!space || !space->GetTypeSet().Intersects(GOTypeSet(GOUniformColorSpace::kKind))) return;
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
        fDict.Put(kInlCS, GAName(doc, GBuffer("G"), kGADirect));
        return;
    }
    if (GetBitsPerComponent() != 1) return;
    fDict.Remove(kInlColorSpace);
    fDict.Remove(kInlCS);
    fDict.Put(kInlIM, GABool(doc, true, kGADirect));
}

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
        out.Append(std::ldexp(1.0, GetBitsPerComponent()) - 1.0);
        return false;
    }
    GTable<GORange> ranges;
    if (space->IsUniform()) static_cast<GOUniformColorSpace*>(space)->GetRanges(ranges);
    for (int32_t i = 0; i < ranges.Count(); ++i) {
        out.Append(ranges[i].min);
        out.Append(ranges[i].max);
    }
    return false;
}

void GOInlineImage::SetDecode(const GTable<double>& values) {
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
    fDict.Remove(kInlInterpolate);
}

void GOInlineImage::GetFilters(GTable<GAFilter>& out) {
    out.RemoveAll();
    GetDocFactory()->GetFilters(fDict, out);
}

bool GOInlineImage::AcceptData(const GBuffer& candidate) {
    const bool accepted = CandidateDecodes(candidate);
    if (accepted) {
        fData = candidate;
        NotifyChange();
    }
    return accepted;
}

bool GOInlineImage::CandidateDecodes(const GBuffer& candidate) {
    bool accepted = false;
    try {
        const int64_t need = GetDecodedSize();
        GTable<GAFilter> filters;
        GetFilters(filters);
        if (filters.IsEmpty()) {
            accepted = candidate.Length() >= need;
        } else {
            std::unique_ptr<GInStream> stream(new GMemoryInStream(candidate));
            for (int32_t i = 0; i < filters.Count() && stream; ++i)
                stream.reset(filters[i].MakeOwningDecodeStream(stream.release()));
            if (stream) {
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
    return accepted;
}

namespace {

// The bytes of an image's data as far as they were read from the content,
// and where candidate ends stand among them.
class GOInlineDataScan {
public:
    GOInlineDataScan(GOInlineImage::DataSource& source, bool (*isBlank)(uint8_t), bool blankBefore)
        : fSource(source), fIsBlank(isBlank), fBlankBefore(blankBefore) {}

    // The byte at `at`, read from the content when it is not yet; false
    // when the content ends first.
    bool ByteAt(int64_t at, uint8_t& b) {
        while (fRead.Length() <= at) {
            if (fEnded || !fSource.Next(b)) {
                fEnded = true;
                return false;
            }
            fRead.AppendByte(b);
        }
        b = fRead[static_cast<int32_t>(at)];
        return true;
    }
    // Whether the data may end at `at` (the bytes before it being the
    // data). Reads ahead only past an "E" and past "EI".
    bool IsCandidate(int64_t at) {
        uint8_t b = 0;
        if (!ByteAt(at, b) || b != 'E' || !ByteAt(at + 1, b) || b != 'I') return false;
        if (fBlankBefore && at > 0 && !fIsBlank(fRead[static_cast<int32_t>(at - 1)])) return false;
        return !ByteAt(at + 2, b) || fIsBlank(b);
    }
    // The first candidate at or after `from`; false when the content ends first.
    bool NextCandidate(int64_t& from) {
        uint8_t b = 0;
        for (; ByteAt(from, b); ++from)
            if (IsCandidate(from)) return true;
        return false;
    }
    void ReadToEnd() {
        uint8_t b = 0;
        while (ByteAt(fRead.Length(), b)) {
        }
    }
    const GBuffer& Read() const { return fRead; }

private:
    GOInlineImage::DataSource& fSource;
    bool (*fIsBlank)(uint8_t);
    bool fBlankBefore;
    GBuffer fRead;
    bool fEnded = false;
};

// The data as the image's filters read them, pulled from the content while
// they decode. Each read stops at the next candidate end, so that whatever
// the filters made of the bytes before a candidate they made exactly as
// they would of a candidate ending there. When they ask for more at a
// candidate, that candidate is tested on its own first (the filters may
// finish with what they hold once the data end); the tests together decode
// about as much as the data hold, so that data full of candidates cannot
// make them cost the square of their length.
// What the filters were handed; kept apart from the stream, which the
// filters own.
struct GOInlineCandidateState {
    static constexpr int64_t kTestSlack = int64_t(1) << 20;

    int64_t served = 0;    // the bytes handed to the filters so far
    int64_t crossed = -1;  // the last candidate the filters read past
    int64_t tested = 0;    // the bytes of the candidates tested on their own
    int64_t accepted = -1; // the candidate accepted on its own
    bool closed = false;   // nothing more for the filters (on their way out)
};

class GOInlineCandidateStream : public GInStream {
public:
    GOInlineCandidateStream(GOInlineDataScan& scan, GOInlineCandidateState& state, std::function<bool(int64_t)> test)
        : fScan(scan), fState(state), fTest(std::move(test)) {}

    GInStream* Clone() override { return nullptr; }
    void Rewind() override { fState.served = 0; }
    int32_t Read(GBuffer& out, int32_t max) override {
        out.Clear();
        GOInlineCandidateState& s = fState;
        if (s.closed || s.accepted >= 0 || max <= 0) return -1;
        if (s.served > s.crossed && fScan.IsCandidate(s.served)) {
            s.crossed = s.served;
            if (s.tested <= s.served + GOInlineCandidateState::kTestSlack) {
                s.tested += s.served;
                if (fTest(s.served)) {
                    s.accepted = s.served;
                    return -1;
                }
            }
        }
        int32_t n = 0;
        uint8_t b = 0;
        while (n < max && fScan.ByteAt(s.served + n, b) && (n == 0 || !fScan.IsCandidate(s.served + n))) ++n;
        if (n == 0) return -1;
        out.Assign(fScan.Read().Data() + s.served, n);
        s.served += n;
        return n;
    }

private:
    GOInlineDataScan& fScan;
    GOInlineCandidateState& fState;
    std::function<bool(int64_t)> fTest;
};

}  // namespace

bool GOInlineImage::ReadDataUpToEnd(DataSource& source, bool (*isBlank)(uint8_t), bool blankBefore) {
    GOInlineDataScan scan(source, isBlank, blankBefore);
    auto take = [&](int64_t end) {
        fData = scan.Read().Mid(0, static_cast<int32_t>(end));
        NotifyChange();
        return true;
    };
    int64_t need = 0;
    GTable<GAFilter> filters;
    try {
        need = GetDecodedSize();
        GetFilters(filters);
    } catch (const GException&) {
        // No candidate can be accepted.
        scan.ReadToEnd();
        return false;
    }
    int64_t end = 0;
    if (filters.IsEmpty()) {
        // The first candidate from the decoded size on.
        end = need;
        if (need < INT64_MAX && scan.NextCandidate(end)) return take(end);
        scan.ReadToEnd();
        return false;
    }
    // A candidate tested on its own keeps the DCT decoder's verdict on the
    // data read once.
    auto test = [&](int64_t at) {
        const bool complete = gDCTDataComplete;
        const bool accepted = CandidateDecodes(scan.Read().Mid(0, static_cast<int32_t>(at)));
        gDCTDataComplete = complete;
        return accepted;
    };
    GOInlineCandidateState state;
    bool decoded = false;
    try {
        std::unique_ptr<GInStream> stream(new GOInlineCandidateStream(scan, state, test));
        try {
            for (int32_t i = 0; i < filters.Count() && stream; ++i)
                stream.reset(filters[i].MakeOwningDecodeStream(stream.release()));
            if (stream) {
                gDCTDataComplete = true;
                int64_t count = 0;
                GBuffer chunk;
                // Asked no further than the image reaches, so that the
                // filters stop short of a candidate right after the data.
                while (count < need && state.accepted < 0) {
                    const int32_t got =
                        stream->Read(chunk, static_cast<int32_t>(std::min<int64_t>(kCountChunk, need - count)));
                    if (got <= 0) break;
                    count += got;
                }
                decoded = state.accepted < 0 && count >= need && gDCTDataComplete;
            }
        } catch (const GException&) {
            decoded = false;
        }
        state.closed = true;
        stream.reset();
    } catch (const GException&) {
        // A filter's failure on its way out changes nothing read.
    }
    if (state.accepted >= 0) return take(state.accepted);
    // The first candidate the decoded data reach: every one before it was
    // refused.
    end = state.served;
    if (decoded && scan.NextCandidate(end)) return take(end);
    scan.ReadToEnd();
    return false;
}

namespace {

// The lexer's bytes from its read position on.
// The lexer's bytes from its read position on, after the first byte of the
// data when the byte that ends "ID" is one.
class GOInlineLexerSource : public GOInlineImage::DataSource {
public:
    GOInlineLexerSource(GOContentLexer& lexer, bool first, uint8_t byte)
        : fLexer(lexer), fFirst(first), fByte(byte) {}
    bool Next(uint8_t& b) override {
        if (fFirst) {
            fFirst = false;
            b = fByte;
        } else {
            if (fLexer.IsAtEnd()) return false;
            b = fLexer.NextByte();
        }
        ++fCount;
        return true;
    }
    int64_t Count() const { return fCount; }

private:
    GOContentLexer& fLexer;
    bool fFirst;
    uint8_t fByte;
    int64_t fCount = 0;
};

}  // namespace

void GOInlineImage::ReadData(GOContentLexer& lexer) {
    // The one white-space byte that ends "ID".
    bool first = false;
    uint8_t byte = 0;
    if (!lexer.IsAtEnd()) {
        byte = lexer.NextByte();
        first = !InlIsWhite(byte);
    }
    GOInlineLexerSource source(lexer, first, byte);
    if (!ReadDataUpToEnd(source, InlIsWhite, true)) throw GOSimpleException(kInlCouldNotParseInlineImage);
    // The byte after "EI", read to see it stand alone, stays for the lexer.
    if (source.Count() > fData.Length() + 2) lexer.StepBack();
}

void GOInlineImage::ReadData(GInStream& stream) {
    fData.Clear();
    GBuffer chunk;
    // A short read is no end of the data: read until the stream says so.
    while (stream.Read(chunk, kReadChunk) > 0) fData.Append(chunk);
    NotifyChange();
}
