/*
 * Writes the editor's paints into an engine graphics state as PDF colour spaces, shadings and
 * patterns. WritePaint simplifies a paint, collects its inks, chooses a space from them and builds
 * the colour; shading functions are rewritten so that their outputs line up with the components of
 * the chosen space. PdfPatternCache holds colour spaces and finished tiling patterns and is passed
 * on when a pattern's cell is written, while shadings and the registration and None colours are
 * kept by the writer. The order in WritePaint matters, because the space depends on the simplified
 * paint and the function on the space.
 */
#include "PdfPaintWriter.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ColorConversions.h"
#include "DocumentSave.h"
#include "GAArray.h"
#include "GABool.h"
#include "GADeepCloneStrategy.h"
#include "GADict.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOColorValue.h"
#include "GODocument.h"
#include "GOGraphicsState.h"
#include "GOObjectFactory.h"
#include "GOShading.h"
#include "GOShadingColorSpace.h"
#include "GOShadingResource.h"
#include "GOTilingColorSpace.h"
#include "PdfContentCreator.h"
#include "GAFilter.h"
#include "GTable.h"
#include "ContentClasses.h"
#include "PdfBindings.h"
#include "Separation.h"
#include "ShadingPaint.h"
#include "TintTransforms.h"
#include "ValueConversions.h"

namespace KvelDoc {

namespace {

using KvelColor::Separation;
using KvelPaint::ColorFunction;
using KvelPaint::Paint;

constexpr float kZeroTint = 0.00001f;
// Samples per segment when an engine function is written as line segments.
constexpr int32_t kDefaultFunctionSegments = 64;

// The index of a process ink from 0 to 3 serves directly as its DeviceCMYK component. Every other
// ink gives -1, a process ink with a higher index included.
int32_t ProcessIndex(const Separation& separation) {
    const int32_t index = separation.GetIndex();
    return separation.IsProcess() && index >= 0 && index < 4 ? index : -1;
}

GAName Name(const GADoc& doc, const char* name) { return GAName(doc, GBuffer(name), kGADirect); }
GANumber Number(const GADoc& doc, double value) { return GANumber(doc, value, kGADirect); }

GAArray Numbers(const GADoc& doc, const std::vector<double>& values) {
    GAArray array(doc, kGADirect);
    for (double value : values) array.Append(Number(doc, value));
    return array;
}

// The inks of a paint as the writer chooses its colour space from them: in
// list order, with the paint's overprint and registration flags. A flat
// paint's values are its tints; other paints' values do not count.
struct Collected {
    // Pairs of tint and ink. The ink is a borrowed pointer and may be null, which SeparationOf
    // catches at the point of use.
    std::vector<std::pair<float, const Separation*>> entries;
    bool overprint = false;
    bool registration = false;
    float registrationValue = 0;
};

// The list's sparse flag is taken as overprint and its "All" flag as registration. Values start at
// 0; Collect fills in the tints where the paint has some.
template <class Policy>
Collected CollectList(const KvelColor::ColorList<Policy>& list) {
    Collected out;
    out.overprint = list.IsSparse();
    out.registration = list.IsAll();
    for (const auto& entry : list.GetEntries()) out.entries.emplace_back(0.0f, entry.separation);
    return out;
}

Collected Collect(const Paint& paint) {
    switch (paint.GetType()) {
    case Paint::Flat: {
        const KvelColor::TintList& tints = static_cast<const KvelPaint::FlatPaint&>(paint).GetColor();
        Collected out = CollectList(tints);
        for (size_t i = 0; i < tints.size(); ++i) out.entries[i].first = tints.GetEntries()[i].value;
        out.registrationValue = tints.GetAllValue();
        return out;
    }
    case Paint::Pattern: {
        const auto& pattern = static_cast<const KvelPaint::PatternPaint&>(paint);
        // An uncoloured pattern takes its colour from the paint, not from its cell, so its tints
        // are collected as for a flat paint.
        if (pattern.IsUncolored()) {
            const KvelColor::TintList& tints = pattern.GetColor();
            Collected out = CollectList(tints);
            for (size_t i = 0; i < tints.size(); ++i) out.entries[i].first = tints.GetEntries()[i].value;
            out.registrationValue = tints.GetAllValue();
            return out;
        }
        return CollectList(paint.GetColorSpace());
    }
    default:
        // The values in a channel list are numbers of function outputs, not tints, so they are not
        // copied into the entries.
        if (auto* shading = dynamic_cast<const KvelPaint::ShadingPaint*>(&paint))
            return CollectList(shading->GetChannelList());
        return CollectList(paint.GetColorSpace());
    }
}

// WritePaint hands the kind to ShadingFor as a number from 0 to 3 and ShadingFor casts it back, so
// this order and that mapping must change together.
enum class SpaceKind { kRegistration, kSeparation, kCmyk, kDeviceN };

struct Choice {
    SpaceKind kind;
    // The overprint mode to set, or -1 to leave it.
    int32_t overprintMode = -1;
};

// A colour-list entry without its separation fails as the colour list
// fails for it.
const Separation& SeparationOf(const std::pair<float, const Separation*>& entry) {
    if (entry.second == nullptr) KvelColor::Private::ThrowNullSeparation();
    return *entry.second;
}

// Registration wins over any inks, and a single ink gets a Separation space even if it is a
// process ink. Two flat process inks without overprint give DeviceCMYK with mode 0, and with
// overprint mode 1. The same two inks in a shading give DeviceN, since only flat paints may leave
// DeviceCMYK components unnamed. Any spot ink beside another ink also leads to DeviceN.
Choice ChooseSpace(const Collected& colors, bool flat) {
    if (colors.registration) return {SpaceKind::kRegistration};
    const size_t count = colors.entries.size();
    if (count == 1) {
        SeparationOf(colors.entries[0]);
        return {SpaceKind::kSeparation};
    }
    bool process = count <= 4;
    for (const auto& entry : colors.entries)
        if (ProcessIndex(SeparationOf(entry)) < 0) process = false;
    if (process && colors.overprint && count < 4) {
        if (!flat) process = false;
        // In overprint mode 1 a DeviceCMYK component of 0 leaves the ink below untouched. An ink
        // listed with a blank tint is meant to clear what lies below, which takes a DeviceN space
        // that names it.
        for (const auto& entry : colors.entries)
            if (std::fabs(entry.first) < kZeroTint) process = false;
    }
    // A DeviceN space needs a colorant: a paint of no inks is no ink of
    // DeviceCMYK.
    if ((process && (flat || count == 4)) || count == 0)
        return {SpaceKind::kCmyk, count == 4 ? 0 : (colors.overprint ? 1 : 0)};
    return {SpaceKind::kDeviceN};
}

// The colour space's PDF object and engine space and, for a flat paint,
// its components.
struct WrittenSpace {
    GAObject space{nullptr};
    GOColorSpaceResource* resource = nullptr;
    std::vector<double> components;
    // What the space is made of, as the save's cache knows it.
    std::string key;
};

// Throws instead of returning null, so callers use the space without a test.
GOColorSpaceResource* SpaceOf(const GAObject& object) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GOColorSpaceResource* space = factory != nullptr ? factory->CreateColorSpace(object, false) : nullptr;
    if (space == nullptr) throw SaveException(SaveException::kUnknown);
    return space;
}

// The length in front keeps neighbouring texts apart: "AB" and "C" give "2:AB1:C", while "A" and
// "BC" give "1:A2:BC". Without it both would share one key and so one colour space.
void AppendKeyText(std::string& key, const std::string& text) {
    key += std::to_string(text.size());
    key += ':';
    key += text;
}

// Takes the raw bytes of the name, so the length in the key counts bytes, not characters.
void AppendKeyName(std::string& key, const KvelSys::Core::uni16string& name) {
    AppendKeyText(key, std::string(reinterpret_cast<const char*>(name.data()), name.size() * sizeof(name[0])));
}

// The space of the save's cache under `key`, else the one `make` builds,
// which the cache then keeps.
template <class Make>
void SharedSpace(WrittenSpace& out, PdfPatternCache& cache, const GADoc& doc, const Make& make) {
    out.resource = cache.FindSpace(doc, out.key);
    if (out.resource == nullptr) {
        out.resource = SpaceOf(make());
        cache.PutSpace(doc, out.key, out.resource);
    }
    // Taken from the resource on a hit and on a miss alike, so the PDF object and the engine space
    // belong together.
    out.space = out.resource->GetObject();
}

// The components must follow the order of the names in the space: one value for a Separation
// space, four for DeviceCMYK, one per ink for DeviceN.
WrittenSpace WriteSpace(const Choice& choice, const Collected& colors, const GADoc& doc, PdfPatternCache& cache) {
    WrittenSpace out;
    switch (choice.kind) {
    case SpaceKind::kRegistration: {
        out.key = "All";
        SharedSpace(out, cache, doc, [&] {
            GAArray space(doc, kGAIndirect);
            space.Append(Name(doc, "Separation"));
            space.Append(Name(doc, "All"));
            space.Append(Name(doc, "DeviceCMYK"));
            space.Append(MakeRegistrationTintTransform(doc));
            return GAObject(space);
        });
        out.components = {colors.registrationValue};
        break;
    }
    case SpaceKind::kSeparation: {
        const Separation& ink = SeparationOf(colors.entries[0]);
        out.key = "Separation";
        AppendKeyName(out.key, ink.GetName());
        // The tint text is part of the key, so two inks of the same name share a space only if
        // that text agrees as well.
        AppendKeyText(out.key, SeparationsTintText({&ink}));
        SharedSpace(out, cache, doc, [&] {
            GAArray space(doc, kGAIndirect);
            space.Append(Name(doc, "Separation"));
            space.Append(NameFromText(ink.GetName(), doc));
            space.Append(Name(doc, "DeviceCMYK"));
            space.Append(MakeSeparationsTintTransform({&ink}, doc));
            return GAObject(space);
        });
        out.components = {colors.entries[0].first};
        break;
    }
    case SpaceKind::kCmyk: {
        // A name goes into every dictionary that uses it, so each use gets
        // its own; the content stream needs no resource for it.
        out.space = Name(doc, "DeviceCMYK");
        out.resource = SpaceOf(out.space);
        // Inks that are not listed stay at 0: tints of 0.5 for index 1 and 1 for index 3 give 0,
        // 0.5, 0, 1.
        out.components.assign(4, 0.0);
        for (const auto& entry : colors.entries) {
            const int32_t index = entry.second != nullptr ? ProcessIndex(*entry.second) : -1;
            if (index >= 0) out.components[static_cast<size_t>(index)] = entry.first;
        }
        break;
    }
    case SpaceKind::kDeviceN: {
        SeparationRefs inks;
        out.key = "DeviceN";
        // Inks, key and components are filled in one pass and so share one order. The order is
        // part of the key: the same inks listed the other way round get a space of their own.
        for (const auto& entry : colors.entries) {
            inks.push_back(&SeparationOf(entry));
            AppendKeyName(out.key, inks.back()->GetName());
            out.components.push_back(entry.first);
        }
        AppendKeyText(out.key, SeparationsTintText(inks));
        SharedSpace(out, cache, doc, [&] { return GAObject(MakeDeviceNColorSpace(inks, doc, kGAIndirect)); });
        break;
    }
    }
    return out;
}

GOColorSpec MakeColor(GOColorSpaceResource* space, const std::vector<double>& components) {
    GTable<double> values;
    for (double value : components) values.Append(value);
    return GOColorSpec(space, new GOColorNValue(values));
}

// --- Colour functions ---

// For each component of the target space, the function output that gives
// it (-1 for a constant 0).
std::vector<int32_t> ComponentOutputs(SpaceKind kind, const KvelColor::ChannelList& mapping) {
    // DeviceCMYK has a fixed order, so the outputs are sorted into it: inks of index 3, 0, 1, 2 on
    // outputs 0 to 3 give 1, 2, 3, 0. The other spaces are written in list order, so their outputs
    // are taken as they come.
    std::vector<int32_t> out;
    if (kind == SpaceKind::kRegistration) {
        out.push_back(mapping.GetAllValue());
    } else if (kind == SpaceKind::kCmyk) {
        out.assign(4, -1);
        for (const auto& entry : mapping.GetEntries()) {
            const int32_t index = entry.separation != nullptr ? ProcessIndex(*entry.separation) : -1;
            if (index >= 0) out[static_cast<size_t>(index)] = entry.value;
        }
    } else {
        for (const auto& entry : mapping.GetEntries()) out.push_back(entry.value);
    }
    return out;
}

// An engine function as line segments between samples over its domain.
std::shared_ptr<KvelPaint::StitchingColorFunction> SampledSegments(const ColorFunction& function) {
    const int32_t outputs = function.GetOutputCount() > 0 ? function.GetOutputCount() : 1;
    const auto domain = function.GetDomain();
    // One more sample point than segments, with the outputs of a point side by side: segment i
    // runs from row i to row i + 1, and neighbours share a row, which leaves no jump between them.
    std::vector<float> samples(static_cast<size_t>(outputs) * (kDefaultFunctionSegments + 1));
    function.Sample(domain.first, domain.second, kDefaultFunctionSegments + 1, samples.data());
    auto stitched = std::make_shared<KvelPaint::StitchingColorFunction>(outputs, 0);
    stitched->SetDomain(domain);
    // The bounds run from the domain's start to its end, one encoding per
    // segment.
    stitched->GetBounds() = {domain.first};
    stitched->GetEncode().clear();
    const double width = (domain.second - domain.first) / kDefaultFunctionSegments;
    for (int32_t i = 0; i < kDefaultFunctionSegments; ++i) {
        // With an exponent of 1 a piece is a straight line between its two samples. Over a domain
        // of 0 to 1 each piece covers 1/64, so piece 1 runs from 0.015625 to 0.03125.
        auto piece = std::make_shared<KvelPaint::ExponentialColorFunction>(
            &samples[static_cast<size_t>(i * outputs)], &samples[static_cast<size_t>((i + 1) * outputs)], outputs, 1.0);
        stitched->GetFunctions().push_back(piece);
        stitched->GetEncode().emplace_back(0.0, 1.0);
        if (i > 0) stitched->GetBounds().push_back(domain.first + width * i);
    }
    stitched->GetBounds().push_back(domain.second);
    return stitched;
}

// Writes the function with one result for each item of `outputs`, in that order. An invalid object
// means that it cannot be written, and one such part fails the whole function; ShadingFor then
// throws. The depth limit ends the recursion for stitched functions nested too deeply.
GAObject WriteFunction(const ColorFunction& function, const std::vector<int32_t>& outputs, const GADoc& doc,
                       int32_t depth = 0) {
    if (depth > 32) return GAObject(nullptr);
    const auto domain = function.GetDomain();
    if (auto* exponential = dynamic_cast<const KvelPaint::ExponentialColorFunction*>(&function)) {
        std::vector<double> c0, c1;
        const auto& from0 = exponential->GetC0();
        const auto& from1 = exponential->GetC1();
        // Picks and reorders the outputs: for outputs 1 and -1, a C0 of 0.2, 0.7 becomes 0.7, 0.
        // An output missing from either end is 0 at both, so no component goes missing.
        for (int32_t output : outputs) {
            const bool has = output >= 0 && static_cast<size_t>(output) < from0.size() &&
                             static_cast<size_t>(output) < from1.size();
            c0.push_back(has ? from0[static_cast<size_t>(output)] : 0.0);
            c1.push_back(has ? from1[static_cast<size_t>(output)] : 0.0);
        }
        // Without outputs the function still needs a result; these are the values PDF assumes when
        // C0 and C1 are left out.
        if (c0.empty()) c0 = {0.0}, c1 = {1.0};
        GADict dict(doc, kGADirect);
        dict.Put(GName("Domain"), Numbers(doc, {domain.first, domain.second}));
        dict.Put(GName("FunctionType"), Number(doc, 2));
        dict.Put(GName("C0"), Numbers(doc, c0));
        dict.Put(GName("C1"), Numbers(doc, c1));
        dict.Put(GName("N"), Number(doc, exponential->GetExponent()));
        return dict;
    }
    if (auto* stitching = dynamic_cast<const KvelPaint::StitchingColorFunction*>(&function)) {
        // The paint keeps the domain's ends around the inner bounds; a file
        // states the inner ones alone, one fewer than the functions.
        const size_t parts = stitching->GetFunctions().size();
        std::vector<double> inner = stitching->GetBounds();
        // Three parts with bounds 0, 0.3, 0.6, 1 keep 0.3 and 0.6. Bounds that already are the
        // inner ones pass unchanged, and any other count is refused below.
        if (parts > 0 && inner.size() == parts + 1) inner = std::vector<double>(inner.begin() + 1, inner.end() - 1);
        if (parts == 0 || inner.size() != parts - 1) return GAObject(nullptr);
        GAArray functions(doc, kGADirect);
        std::vector<double> encode;
        for (size_t i = 0; i < stitching->GetFunctions().size(); ++i) {
            const auto& part = stitching->GetFunctions()[i];
            if (!part) return GAObject(nullptr);
            // Each part gets the same outputs, because the parts of a stitching function must
            // agree in their number of results.
            GAObject written = WriteFunction(*part, outputs, doc, depth + 1);
            if (!written.IsValid()) return GAObject(nullptr);
            functions.Append(written);
            const auto pair = i < stitching->GetEncode().size() ? stitching->GetEncode()[i] : std::make_pair(0.0, 1.0);
            encode.push_back(pair.first);
            encode.push_back(pair.second);
        }
        GADict dict(doc, kGADirect);
        dict.Put(GName("Domain"), Numbers(doc, {domain.first, domain.second}));
        dict.Put(GName("FunctionType"), Number(doc, 3));
        dict.Put(GName("Bounds"), Numbers(doc, inner));
        dict.Put(GName("Functions"), functions);
        dict.Put(GName("Encode"), Numbers(doc, encode));
        return dict;
    }
    // The sampled form is a stitching function of exponential parts, both of which are handled
    // above, so this recursion ends.
    if (function.GetType() == ColorFunction::Default) return WriteFunction(*SampledSegments(function), outputs, doc, depth + 1);
    return GAObject(nullptr);
}

// --- Simplification ---

struct Reduction {
    bool changed = false;
    std::shared_ptr<ColorFunction> function;
    KvelColor::ChannelList mapping;
};

// Looks for a function that uses just one ink and cuts it down to a single output with a matching
// one-entry mapping. Function and mapping are filled only when `changed` is set. Sparse lists are
// left alone because their blank inks matter for overprint, and "All" lists because they stand for
// no single ink.
Reduction Reduce(const ColorFunction& function, const KvelColor::ChannelList& mapping, int32_t depth = 0) {
    Reduction out;
    if (mapping.IsSparse() || mapping.IsAll() || depth > 32) return out;
    if (auto* exponential = dynamic_cast<const KvelPaint::ExponentialColorFunction*>(&function)) {
        const KvelColor::ChannelList::Entry* used = nullptr;
        for (const auto& entry : mapping.GetEntries()) {
            if (entry.value < 0) continue;
            const auto index = static_cast<size_t>(entry.value);
            const float c0 = index < exponential->GetC0().size() ? exponential->GetC0()[index] : 0.0f;
            const float c1 = index < exponential->GetC1().size() ? exponential->GetC1()[index] : 0.0f;
            // An exponential part runs between its two ends, so an ink that is blank at both is
            // blank throughout and can go.
            if (c0 < kZeroTint && c1 < kZeroTint) continue;
            if (used != nullptr) return out;
            used = &entry;
        }
        // A part without any ink also counts as unchanged, which stops the reduction of a
        // stitching function that contains it.
        if (used == nullptr) return out;
        const auto index = static_cast<size_t>(used->value);
        const float c0 = index < exponential->GetC0().size() ? exponential->GetC0()[index] : 0.0f;
        const float c1 = index < exponential->GetC1().size() ? exponential->GetC1()[index] : 0.0f;
        auto reduced = std::make_shared<KvelPaint::ExponentialColorFunction>(&c0, &c1, 1, exponential->GetExponent());
        reduced->SetDomain(exponential->GetDomain());
        out.function = reduced;
        out.mapping.GetEntries().emplace_back(0, used->separation);
        out.changed = true;
        return out;
    }
    if (auto* stitching = dynamic_cast<const KvelPaint::StitchingColorFunction*>(&function)) {
        // The parts are replaced one by one and a later one may still end the attempt, so the work
        // is done on a clone and the paint's own function stays as it was.
        auto copy = std::static_pointer_cast<KvelPaint::StitchingColorFunction>(stitching->Clone());
        KvelColor::ChannelList merged;
        for (auto& part : copy->GetFunctions()) {
            if (!part) return out;
            Reduction sub = Reduce(*part, mapping, depth + 1);
            if (!sub.changed) return out;
            part = sub.function;
            // Every part must come down to the same ink, since one output can serve only one.
            // Parts in cyan and cyan merge to one entry; cyan and magenta give two and end the
            // reduction.
            for (const auto& entry : sub.mapping.GetEntries())
                if (merged.Find(entry.GetSeparation()) == merged.end()) merged.GetEntries().push_back(entry);
            if (merged.size() > 1) return out;
        }
        copy->SetOutputCount(1);
        out.function = copy;
        out.mapping = merged;
        out.changed = true;
        return out;
    }
    return out;
}

// A background without its blank inks, or nothing when it keeps several.
bool ReduceBackground(const KvelPaint::Background& background, KvelPaint::Background& out) {
    out = background;
    if (!background) return true;
    // On a sparse list a blank ink still has a meaning, so nothing is removed and only the count
    // decides.
    if (background->IsSparse()) return background->size() <= 1;
    KvelColor::TintList reduced = *background;
    reduced.Clear();
    // Tints of 0, 0.4, 0 leave the one ink at 0.4. If all are blank the result is an empty list,
    // which still counts as reduced.
    for (const auto& entry : background->GetEntries())
        if (std::fabs(entry.value) >= kZeroTint) reduced.GetEntries().push_back(entry);
    if (reduced.size() > 1) return false;
    out = std::make_shared<const KvelColor::TintList>(reduced);
    return true;
}

// Background and function must both come down to one ink, since one colour space serves both;
// otherwise the given paint is returned itself.
template <class ShadingType, class FactoryType>
PdfPaintWriter::PaintPointer SimplifyShading(const std::shared_ptr<const Paint>& paint) {
    const auto& shading = static_cast<const ShadingType&>(*paint);
    FactoryType factory(shading);
    KvelPaint::Background background;
    if (!ReduceBackground(shading.GetBackground(), background)) return paint;
    factory.GetBackground() = background;
    if (!shading.GetColorFunction()) return paint;
    Reduction reduction = Reduce(*shading.GetColorFunction(), shading.GetChannelList());
    if (!reduction.changed) return paint;
    // Set together with the function: the new list refers to output 0 of a function that has no
    // other.
    factory.GetChannelList() = reduction.mapping;
    factory.GetColorFunction() = reduction.function;
    return factory.CreatePaint();
}

}  // namespace

// An invalid pattern is looked up as null and finds nothing, because Put does not store invalid
// ones.
const GOColorSpec* PdfPatternCache::Find(const GAObject& pattern) const {
    const auto found = fEntries.find(pattern.IsValid() ? pattern.GetObjectImp() : nullptr);
    return found == fEntries.end() ? nullptr : &found->second.second;
}

void PdfPatternCache::Put(const GAObject& pattern, const GOColorSpec& color) {
    if (!pattern.IsValid()) return;
    // The key is only the address of the object's implementation, so the entry stores the object
    // too. Putting the same pattern again replaces its colour.
    auto& entry = fEntries[pattern.GetObjectImp()];
    entry.first = pattern;
    entry.second = color;
}

// The document is part of the key because a PDF object can be referred to only within its own
// document.
GOColorSpaceResource* PdfPatternCache::FindSpace(const GADoc& document, const std::string& key) const {
    const auto found = fSpaces.find(std::make_pair(static_cast<const void*>(document.GetDocImp()), key));
    return found == fSpaces.end() ? nullptr : found->second.Get();
}

void PdfPatternCache::PutSpace(const GADoc& document, const std::string& key, GOColorSpaceResource* space) {
    if (space == nullptr) return;
    fSpaces[std::make_pair(static_cast<const void*>(document.GetDocImp()), key)] = space;
}

PdfPaintWriter::PdfPaintWriter(Content* content, GODocument& document,
                               const KvelObj::Transformation& pageTransformation, PdfPatternCache& patternCache)
    : fContent(content), fDocument(&document), fPageTransformation(pageTransformation), fPatterns(&patternCache) {}

PdfPaintWriter::~PdfPaintWriter() = default;

// Drops blank inks so that a paint with one real ink gets a Separation space: tints of 0, 0.6, 0,
// 0 become the second ink alone at 0.6. Overprinting paints are returned as they are, since their
// blank inks still clear what lies below.
PdfPaintWriter::PaintPointer PdfPaintWriter::Simplify(const PaintPointer& paint) {
    if (!paint) return paint;
    const Collected colors = Collect(*paint);
    if (colors.overprint) return paint;
    switch (paint->GetType()) {
    case Paint::Flat: {
        const auto& flat = static_cast<const KvelPaint::FlatPaint&>(*paint);
        KvelColor::TintList reduced = flat.GetColor();
        reduced.Clear();
        for (const auto& entry : flat.GetColor().GetEntries())
            if (std::fabs(entry.value) >= kZeroTint) reduced.GetEntries().push_back(entry);
        // With no ink or several left, or only one to begin with, there is nothing to gain and the
        // given paint is kept.
        if (reduced.size() != 1 || flat.GetColor().size() == 1) return paint;
        KvelPaint::FlatPaintFactory factory(flat);
        factory.GetColor() = reduced;
        return factory.CreatePaint();
    }
    case Paint::LinearShading:
        return SimplifyShading<KvelPaint::LinearShadingPaint, KvelPaint::LinearShadingPaintFactory>(paint);
    case Paint::CircularShading:
        return SimplifyShading<KvelPaint::CircularShadingPaint, KvelPaint::CircularShadingPaintFactory>(paint);
    default:
        return paint;
    }
}

// Built on first use with a tint of 0.5 and then kept. It colours elements that have no paint and
// is the starting value in WritePaint.
const GOColorSpec& PdfPaintWriter::RegistrationColor() {
    if (!fRegistration) {
        const GADoc& doc = fDocument->GetGADoc();
        Collected all;
        all.registration = true;
        all.registrationValue = 0.5f;
        const WrittenSpace written = WriteSpace({SpaceKind::kRegistration}, all, doc, *fPatterns);
        fRegistration.reset(new GOColorSpec(MakeColor(written.resource, written.components)));
    }
    return *fRegistration;
}

// A Separation space named None leaves no marks on any device. Its tint transform drops the tint
// and returns 1.0, which is white in the DeviceGray alternate.
const GOColorSpec& PdfPaintWriter::NoneColor() {
    if (!fNone) {
        const GADoc& doc = fDocument->GetGADoc();
        WrittenSpace written;
        written.key = "None";
        SharedSpace(written, *fPatterns, doc, [&] {
            GAArray space(doc, kGAIndirect);
            space.Append(Name(doc, "Separation"));
            space.Append(Name(doc, "None"));
            space.Append(Name(doc, "DeviceGray"));
            space.Append(MakeCalculatorFunction("{ pop 1.0 }", 1, 1, doc));
            return GAObject(space);
        });
        fNone.reset(new GOColorSpec(MakeColor(written.resource, {1.0})));
    }
    return *fNone;
}

// Overprint is switched off too, since the state would otherwise keep the flag it had.
void PdfPaintWriter::SetRegistrationFill(GOGraphicsState& state) {
    state.SetFillOverprint(false);
    state.SetFillColor(RegistrationColor());
}

void PdfPaintWriter::SetRegistrationStroke(GOGraphicsState& state) {
    state.SetStrokeOverprint(false);
    state.SetStrokeColor(RegistrationColor());
}

// A cell not yet bound to a PDF object has to be written. A bound one needs it only if it was
// changed, and the test for a failed read must come before that, because such a cell has no
// content to replace the engine's pattern with.
bool PdfPaintWriter::PatternNeedsWriting(const PaintPointer& paint) {
    if (KvelPaint::GetType(paint) != Paint::Pattern) return false;
    const auto& pattern = static_cast<const KvelPaint::PatternPaint&>(*paint);
    if (pattern.GetContent() == nullptr) return false;
    const auto binding = std::dynamic_pointer_cast<PdfPattern>(pattern.GetContent()->GetSource());
    if (!binding || !binding->IsBound()) return true;
    // A cell that could not be read keeps its engine pattern.
    if (binding->IsReadFailed()) return false;
    return binding->HasAllChanges(PdfContent::kModified);
}

void PdfPaintWriter::WriteFillPaint(const PaintPointer& paint, GOGraphicsState& state) { WritePaint(paint, state, false); }

void PdfPaintWriter::WriteStrokePaint(const PaintPointer& paint, GOGraphicsState& state) { WritePaint(paint, state, true); }

void PdfPaintWriter::WritePaint(const PaintPointer& given, GOGraphicsState& state, bool stroke) {
    if (!given) {
        if (stroke)
            SetRegistrationStroke(state);
        else
            SetRegistrationFill(state);
        return;
    }
    // From here on only the simplified paint counts: inks, space and function have to come from
    // the same one.
    const PaintPointer paint = Simplify(given);
    const Collected colors = Collect(*paint);
    const GADoc& doc = fDocument->GetGADoc();
    const bool flat = paint->GetType() == Paint::Flat;
    const Choice choice = ChooseSpace(colors, flat);
    // A paint of a type not handled below is written in this colour.
    GOColorSpec color = RegistrationColor();
    switch (paint->GetType()) {
    case Paint::Flat: {
        const WrittenSpace written = WriteSpace(choice, colors, doc, *fPatterns);
        color = MakeColor(written.resource, written.components);
        break;
    }
    case Paint::LinearShading:
    case Paint::CircularShading:
    case Paint::FunctionShading:
    case Paint::FreeFormShading:
    case Paint::LatticeFormShading:
    case Paint::CoonsPatchShading:
    case Paint::TensorPatchShading: {
        const WrittenSpace written = WriteSpace(choice, colors, doc, *fPatterns);
        const GAObject shading = ShadingFor(paint, choice.kind == SpaceKind::kRegistration  ? 0
                                                   : choice.kind == SpaceKind::kSeparation ? 1
                                                   : choice.kind == SpaceKind::kCmyk       ? 2
                                                                                           : 3,
                                            written.space);
        // PatternType 2 is a shading pattern, the form in which PDF uses a shading as a fill or
        // stroke colour. The placement goes into the pattern's matrix, so the shading keeps its
        // own coordinates.
        GADict pattern(doc, kGAIndirect);
        pattern.Put(GName("Shading"), shading);
        pattern.Put(GName("PatternType"), Number(doc, 2));
        auto* space = dynamic_cast<GOShadingColorSpace*>(SpaceOf(pattern));
        if (space == nullptr) throw SaveException(SaveException::kUnsupportedShading);
        KvelObj::Transformation matrix = fPageTransformation;
        matrix *= paint->GetTransformation();
        space->SetMatrix(ToEngineMatrix(matrix));
        color = GOColorSpec(space);
        break;
    }
    case Paint::Pattern: {
        const WrittenSpace written = WriteSpace(choice, colors, doc, *fPatterns);
        color = TilingPatternColor(static_cast<const KvelPaint::PatternPaint&>(*paint), written.space,
                                   written.components);
        break;
    }
    default:
        break;
    }
    // Only the DeviceCMYK choice brings a mode; the others leave -1 and the state as it was. For a
    // tiling pattern the mode is not touched either way.
    if (choice.overprintMode >= 0 && paint->GetType() != Paint::Pattern) state.SetOverprintMode(choice.overprintMode);
    if (stroke) {
        state.SetStrokeColor(color);
        state.SetStrokeOverprint(colors.overprint);
    } else {
        state.SetFillColor(color);
        state.SetFillOverprint(colors.overprint);
    }
}

// Gives the colour for a tiling pattern, writing its cell at most once for each cache entry. A
// pattern already in the cache is reused, and one whose reading failed keeps the engine's pattern.
// Otherwise the cell is written, its matrix and steps are set and the result is cached. An
// uncoloured pattern is then combined with `base` and `components`, which a coloured one does not
// need.
GOColorSpec PdfPaintWriter::TilingPatternColor(const KvelPaint::PatternPaint& paint, const GAObject& base,
                                               const std::vector<double>& components) {
    FormContent* cell = paint.GetContent();
    const auto binding = cell != nullptr ? std::dynamic_pointer_cast<PdfPattern>(cell->GetSource()) : nullptr;
    if (!binding) throw SaveException(SaveException::kUnknown);
    const GADoc& doc = fDocument->GetGADoc();
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (factory == nullptr) throw SaveException(SaveException::kUnknown);
    const GOColorSpec* cached = binding->IsBound() ? fPatterns->Find(binding->GetObject()) : nullptr;
    if (cached == nullptr && binding->IsBound() && binding->IsReadFailed()) {
        // A cell that could not be read keeps the pattern it came from.
        if (auto* kept = dynamic_cast<GOTilingColorSpace*>(binding->GetPatternResource())) {
            fPatterns->Put(binding->GetObject(), GOColorSpec(kept));
            cached = fPatterns->Find(binding->GetObject());
        }
    }
    if (cached == nullptr) {
        if (!binding->IsBound()) {
            // A new cell has no engine content to write into, so it is first bound to an empty
            // pattern stream. The steps and the final PaintType are put in further down, once the
            // content exists.
            GADict dict(doc, kGADirect);
            dict.Put(GName("PatternType"), Number(doc, 1));
            dict.Put(GName("Type"), Name(doc, "Pattern"));
            dict.Put(GName("PaintType"), Number(doc, 1));
            dict.Put(GName("TilingType"), Number(doc, 2));
            const GRectBase<double> box = ToEngineRect(paint.GetBoundingBox());
            dict.Put(GName("BBox"), Numbers(doc, {box.left, box.bottom, box.right, box.top}));
            const GAStream stream(doc, dict, GBuffer(), GTable<GAFilter>(), 0);
            binding->Bind(stream);
            binding->SetRead(true);
        }
        auto* tiling = dynamic_cast<GOTilingColorSpace*>(binding->GetPatternResource());
        GOContent* target = tiling != nullptr ? tiling->GetContent() : nullptr;
        if (target == nullptr) throw SaveException(SaveException::kUnknown);
        CreatePdfContent(*target, *cell, *fPatterns, false, false, KvelObj::Transformation());
        // The cell's new content becomes a pattern stream of its own.
        if (GOTilingColorSpace* written = tiling->RegenerateStream(true)) {
            // The regenerated stream is another object, so the binding moves to it and `tiling` is
            // fetched again. The matrix, the steps and the cache entry below must all go to the
            // new stream.
            binding->Bind(written->GetObject());
            tiling = dynamic_cast<GOTilingColorSpace*>(binding->GetPatternResource());
            if (tiling == nullptr) throw SaveException(SaveException::kUnknown);
        }
        GADict dict;
        GAStream(binding->GetObject()).GetDict(dict);
        KvelObj::Transformation matrix = fPageTransformation;
        matrix *= paint.GetTransformation();
        const GMatrixBase<double> engine = ToEngineMatrix(matrix);
        tiling->SetMatrix(engine);
        // The paint's steps are editor distances under the pattern matrix's
        // scale (as they were read): the file's steps are in pattern space,
        // so the scale comes back out and an unchanged pattern keeps its
        // steps.
        const double s = std::sqrt(engine.a * engine.a + engine.b * engine.b);
        // s is the scale along x and t, the determinant over s, the one along y, which also holds
        // for a turned matrix: a = 0, b = 2, c = -3, d = 0 gives s = 2 and t = 6 / 2 = 3.
        const double t = s == 0 ? 0.0 : (engine.a * engine.d - engine.b * engine.c) / s;
        const auto patternStep = [](int32_t units, double scale) {
            // A distance of 20 points under a scale of 2 gives a step of 10. A mirrored matrix has
            // a negative scale, hence the absolute value; a scale of 0 cannot be divided out and
            // leaves the distance as it is.
            return scale != 0 && std::isfinite(scale) ? UnitsToPoints(units) / std::fabs(scale) : UnitsToPoints(units);
        };
        dict.Put(GName("XStep"), Number(doc, patternStep(paint.GetStep().x, s)));
        dict.Put(GName("YStep"), Number(doc, patternStep(paint.GetStep().y, t)));
        dict.Put(GName("PaintType"), Number(doc, paint.IsUncolored() ? 2 : 1));
        fPatterns->Put(binding->GetObject(), GOColorSpec(tiling));
        cached = fPatterns->Find(binding->GetObject());
    }
    if (!paint.IsUncolored()) return *cached;
    GAArray patternSpace(doc, kGADirect);
    patternSpace.Append(Name(doc, "Pattern"));
    patternSpace.Append(base);
    SpaceOf(patternSpace);
    GAArray uncolored(doc, kGADirect);
    uncolored.Append(Name(doc, "UncoloredPattern"));
    uncolored.Append(binding->GetObject());
    uncolored.Append(patternSpace);
    return MakeColor(SpaceOf(uncolored), components);
}

// Shadings are cached by paint. A hit can ignore `spaceKind` and `space`, because WritePaint
// derives both from the paint alone, so the same paint leads to the same choice.
GAObject PdfPaintWriter::ShadingFor(const PaintPointer& paint, int32_t spaceKind, const GAObject& space) {
    const auto cached = fShadings.find(paint.get());
    if (cached != fShadings.end()) return cached->second.second;
    const GADoc& doc = fDocument->GetGADoc();
    GAObject shading(nullptr);
    const auto kind = static_cast<SpaceKind>(spaceKind);
    if (paint->GetType() == Paint::LinearShading || paint->GetType() == Paint::CircularShading) {
        const auto& base = static_cast<const KvelPaint::ShadingPaint&>(*paint);
        const bool linear = paint->GetType() == Paint::LinearShading;
        const KvelPaint::ColorFunctionPointer& function =
            linear ? static_cast<const KvelPaint::LinearShadingPaint&>(*paint).GetColorFunction()
                   : static_cast<const KvelPaint::CircularShadingPaint&>(*paint).GetColorFunction();
        GAObject written = function ? WriteFunction(*function, ComponentOutputs(kind, base.GetChannelList()), doc)
                                    : GAObject(nullptr);
        if (!written.IsValid()) throw SaveException(SaveException::kUnsupportedShading);
        GADict dict(doc, kGAIndirect);
        GAArray extend(doc, kGADirect);
        std::vector<double> coords;
        auto points = [](int32_t units) { return UnitsToPoints(units); };
        if (linear) {
            const auto& axial = static_cast<const KvelPaint::LinearShadingPaint&>(*paint);
            extend.Append(GABool(doc, axial.GetExtendStart(), kGADirect));
            extend.Append(GABool(doc, axial.GetExtendEnd(), kGADirect));
            coords = {points(axial.GetStart().x), points(axial.GetStart().y), points(axial.GetEnd().x),
                      points(axial.GetEnd().y)};
        } else {
            const auto& radial = static_cast<const KvelPaint::CircularShadingPaint&>(*paint);
            extend.Append(GABool(doc, radial.GetExtendStart(), kGADirect));
            extend.Append(GABool(doc, radial.GetExtendEnd(), kGADirect));
            coords = {points(radial.GetStartCenter().x), points(radial.GetStartCenter().y),
                      points(radial.GetStartRadius()),   points(radial.GetEndCenter().x),
                      points(radial.GetEndCenter().y),   points(radial.GetEndRadius())};
        }
        dict.Put(GName("Extend"), extend);
        dict.Put(GName("Coords"), Numbers(doc, coords));
        dict.Put(GName("Function"), written);
        if (linear && base.GetBackground()) {
            std::vector<double> values;
            for (const auto& entry : base.GetBackground()->GetEntries()) values.push_back(entry.value);
            if (!values.empty()) dict.Put(GName("Background"), Numbers(doc, values));
        }
        dict.Put(GName("ShadingType"), Number(doc, linear ? 2 : 3));
        dict.Put(GName("ColorSpace"), space);
        shading = dict;
    } else if (auto* other = dynamic_cast<const KvelPaint::DefaultShadingPaint*>(paint.get())) {
        // The engine's shading object is used as it stands, with its own colour space and
        // functions; `space` and `spaceKind` play no part here.
        const GOShading* engine = other->GetEngineShading();
        GOShadingResource* resource = engine != nullptr ? engine->GetShadingResource() : nullptr;
        if (resource != nullptr && resource->GetObject().IsValid()) {
            GAObject object = resource->GetObject();
            if (object.GetDoc().GetDocImp() != doc.GetDocImp()) {
                GADeepCloneStrategy strategy;
                object.Clone(strategy, doc);
            }
            shading = object;
        }
    }
    if (!shading.IsValid()) throw SaveException(SaveException::kUnsupportedShading);
    // The key is the paint's address, so the entry holds the shared pointer as well. Otherwise a
    // freed paint's address could be taken by a new one, which would then get the wrong shading.
    fShadings[paint.get()] = std::make_pair(paint, shading);
    return shading;
}

}  // namespace KvelDoc
