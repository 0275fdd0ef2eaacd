/*
 * Reads a single ink-value vector as samples, ranges or point values, and writes it to the page as
 * coloured elements. The reading methods fetch the vector from the colour manager by the paint's
 * entry and ignore position, since a flat paint is the same everywhere. CreateElement works in two
 * stages: it first splits the vector into parts, each with a colour space and overprint settings,
 * then colours the element and its copies and places them as one stack.
 */
#include "PDFPaintFlat.h"

#include <memory>
#include <vector>

#include "CodedError.h"
#include "GOCMYKValue.h"
#include "GOCloneStrategyShallow.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOObjectFactory.h"
#include "GOPath.h"
#include "GOText.h"
#include "GOTintValue.h"
#include "InkSpaceCache.h"
#include "PDFColorManager.h"
#include "PDFPaintManager.h"

namespace {

// One element to write: its colour, overprint and whether it takes the
// blend mode and overprint mode 1.
struct Part {
    GOColorSpec colour;
    bool overprint = false;
    bool blendMode = false;
    bool overprintMode1 = false;
};

// Turns a null colour space into a paint error, so callers can put the result straight into a
// colour.
GOColorSpaceResource* SpaceOf(const GAObject& object) {
    GOColorSpaceResource* space = GOObjectFactory::GetInstance()->CreateColorSpace(object, true);
    if (space == nullptr) throw PDFPaintError(PDFPaintError::kCannotMakeColour);
    return space;
}

// Has to name the same types as SetFillColour, which silently passes over an element of another
// type.
bool TakesFillColour(GOElement* element) {
    return dynamic_cast<GOPath*>(element) != nullptr || dynamic_cast<GOText*>(element) != nullptr;
}

void SetFillColour(GOElement* element, const GOColorSpec& colour) {
    if (auto* path = dynamic_cast<GOPath*>(element))
        path->SetFillColor(colour);
    else if (auto* text = dynamic_cast<GOText*>(element))
        text->SetFillColor(colour);
}

// The inks of the bit set, in ink order.
std::vector<int32_t> InksOf(uint64_t bits, int32_t inkCount) {
    std::vector<int32_t> inks;
    // Bit i stands for ink i, so 0b10010 gives {1, 4}. The 64-bit set limits inkCount to 64.
    for (int32_t i = 0; i < inkCount; ++i)
        if (bits & (uint64_t(1) << i)) inks.push_back(i);
    return inks;
}

// Takes `count` values starting at position `from` of the ink list, not of the vector: with inks
// {1, 4, 5}, from 1 and count 2 it reads v[4] and v[5]. The caller keeps from + count within the
// list.
GOColorValue* ValueOf(const double* v, const std::vector<int32_t>& inks, size_t from, size_t count) {
    if (count == 1) return new GOTintValue(v[inks[from]]);
    GTable<double> components;
    for (size_t i = 0; i < count; ++i) components.Append(v[inks[from + i]]);
    return new GOColorNValue(components);
}

}  // namespace

bool PDFPaintFlat::IsEqual(const PDFPaint& other) const {
    return other.GetKind() == kFlat && PDFPaint::IsEqual(other);
}

void PDFPaintFlat::SampleLine(double, double, double, double, unsigned char* out, int32_t count,
                              const PDFColorManager* inks, bool) const {
    if (inks == nullptr || count <= 0) return;
    const int32_t n = inks->GetInkCount();
    std::vector<unsigned char> sample(n);
    for (int32_t i = 0; i < n; ++i) {
        const double v = inks->GetInkValue(GetEntry(), i);
        // The factor stays below 256 so that a full tint ends at 255 and fits the byte; 0.5 gives
        // 127. Values above 1 are capped first.
        sample[i] = v > 0 ? static_cast<unsigned char>(std::min(1.0, v) * 255.99) : 0;
    }
    for (int32_t s = 0; s < count; ++s) std::copy(sample.begin(), sample.end(), out + size_t(s) * n);
}

// Counts every ink, where the base class counts those above 0, because SampleLine writes one byte
// for each ink and steps by that number.
int32_t PDFPaintFlat::GetSampleSize(const PDFColorManager* inks) const {
    return inks == nullptr ? 1 : inks->GetInkCount();
}

void PDFPaintFlat::GetEntryRange(PDFColorManager*, const GRectBase<double>&, int32_t& lowest, int32_t& highest,
                                 int32_t& mean) const {
    lowest = highest = mean = GetEntry();
}

void PDFPaintFlat::GetInkValues(const PDFColorManager* inks, const double*, double* values) const {
    for (int32_t i = 0; i < inks->GetInkCount(); ++i) values[i] = inks->GetInkValue(GetEntry(), i);
}

GOElement* PDFPaintFlat::CreateElement(GODocument* document, GOContent* list, PDFPaintManager* manager,
                                       GOElement* element, GOElement* reference, bool before, bool darken,
                                       const GMatrixBase<double>*) {
    // Checked first: an element without a fill colour could not show the paint, and nothing has
    // been built or placed yet.
    if (!TakesFillColour(element)) throw PDFPaintError(PDFPaintError::kCannotMakeColour);
    PDFColorManager& inks = *manager->GetColorManager();
    const GADoc doc = document->GetGADoc();
    const int32_t n = inks.GetInkCount();
    const double* v = inks.GetEntryValues(GetEntry());
    const bool unpainted = InkSpaceCache::IsOverprint(v, n);
    const std::vector<int32_t> used = InksOf(InkSpaceCache::UsedInks(v, n), n);
    std::vector<GAObject> spaces;
    std::vector<int32_t> families;

    // Every colour is made before anything is placed, so that a failure
    // leaves the list as it was.
    std::vector<Part> parts;
    auto separations = [&](bool firstOverprints) {
        inks.GetSeparationSpaces(doc, GetEntry(), spaces, families);
        // `next` walks the used inks alongside the spaces. A DeviceCMYK space carries the first
        // four values, so it steps past the used inks below 4; each Separation takes one ink. With
        // used {0, 2, 5} the CMYK part covers 0 and 2, and the Separation after it gets v[5].
        size_t next = 0;
        for (size_t k = 0; k < spaces.size(); ++k) {
            Part part;
            if (families[k] == PDFColorManager::kFamilyDeviceCMYK) {
                part.colour = GOColorSpec(SpaceOf(spaces[k]), new GOCMYKValue(v[0], v[1], v[2], v[3]));
                while (next < used.size() && used[next] < 4) ++next;
            } else {
                if (families[k] != PDFColorManager::kFamilySeparation || next >= used.size())
                    throw PDFPaintError(PDFPaintError::kCannotMakeColour);
                part.colour = GOColorSpec(SpaceOf(spaces[k]), new GOTintValue(v[used[next++]]));
            }
            // Parts after the first must overprint, or they would knock out the plates of the
            // parts below them.
            part.overprint = firstOverprints || k > 0;
            parts.push_back(std::move(part));
        }
    };

    const bool processPainted = v[0] >= 0 || v[1] >= 0 || v[2] >= 0 || v[3] >= 0;
    // These parts leave the element's own blend mode alone. With no used ink either, no part is
    // made and the element comes back unplaced.
    if (!processPainted) {
        // Spot inks alone: every one of them on its own overprinting
        // Separation, so that no plate is lost.
        if (!used.empty()) separations(true);
        for (Part& part : parts) part.overprint = true;
    } else if (manager->GetSplitDeviceN()) {
        separations(unpainted);
        for (Part& part : parts) part.blendMode = true;
    } else if (used.size() <= size_t(PDFColorManager::kMaxSpaceInks)) {
        // One space carries every ink written (zeros of an overprinting
        // entry included).
        int32_t family = 0;
        const GAObject space = inks.GetColorSpace(doc, GetEntry(), family, false);
        Part part;
        // A colour component cannot be −1, so an unpainted process ink is written as 0.
        auto zeroed = [](double x) { return x < 0 ? 0.0 : x; };
        if (family == PDFColorManager::kFamilyDeviceCMYK)
            part.colour = GOColorSpec(SpaceOf(space),
                                      new GOCMYKValue(zeroed(v[0]), zeroed(v[1]), zeroed(v[2]), zeroed(v[3])));
        else if ((family == PDFColorManager::kFamilyDeviceN || family == PDFColorManager::kFamilySeparation) &&
                 !used.empty())
            part.colour = GOColorSpec(SpaceOf(space), ValueOf(v, used, 0,
                                                              family == PDFColorManager::kFamilySeparation
                                                                  ? 1
                                                                  : used.size()));
        else
            throw PDFPaintError(PDFPaintError::kCannotMakeColour);
        // In overprint mode 1 a DeviceCMYK component of 0 leaves its plate unchanged, which lets
        // the zeroed unpainted inks keep what lies beneath. The mode has an effect only while
        // overprint is on.
        part.overprint = unpainted;
        part.blendMode = true;
        part.overprintMode1 = true;
        parts.push_back(std::move(part));
    } else {
        inks.GetDeviceNSpaces(doc, GetEntry(), spaces, families);
        size_t next = 0;
        for (size_t k = 0; k < spaces.size(); ++k) {
            // Each DeviceN takes as many inks as one space may hold, and the last takes the rest:
            // one ink over the limit leaves a second part with a single ink. `next` never passes
            // used.size(), so the subtraction cannot wrap.
            const size_t count = families[k] == PDFColorManager::kFamilySeparation
                                     ? 1
                                     : std::min<size_t>(PDFColorManager::kMaxSpaceInks, used.size() - next);
            if ((families[k] != PDFColorManager::kFamilySeparation && families[k] != PDFColorManager::kFamilyDeviceN) ||
                next + count > used.size())
                throw PDFPaintError(PDFPaintError::kCannotMakeColour);
            Part part;
            part.colour = GOColorSpec(SpaceOf(spaces[k]), ValueOf(v, used, next, count));
            next += count;
            part.overprint = unpainted || k > 0;
            part.blendMode = true;
            parts.push_back(std::move(part));
        }
    }
    if (parts.empty()) return element;

    const GBuffer blendName(darken ? "Darken" : "Normal");
    // Copies for every part but the last, which the element itself takes,
    // so that it ends on top.
    std::vector<std::unique_ptr<GOElement>> written;
    // All copies are made before the first is placed, so a failed clone also leaves the list
    // untouched.
    for (size_t k = 0; k + 1 < parts.size(); ++k) {
        GOCloneStrategyShallow shallow;
        GOElement* copy = dynamic_cast<GOElement*>(element->Clone(shallow));
        if (copy == nullptr) throw PDFPaintError(PDFPaintError::kCannotMakeColour);
        written.emplace_back(copy);
    }
    GOElement* previous = nullptr;
    for (size_t k = 0; k < parts.size(); ++k) {
        GOElement* target = k + 1 < parts.size() ? written[k].release() : element;
        const Part& part = parts[k];
        SetFillColour(target, part.colour);
        target->SetFillOverprint(part.overprint);
        if (part.blendMode) target->SetBlendMode(blendName);
        if (part.overprintMode1) target->SetOverprintMode(1);
        // Only the first part is placed by the reference; each later one goes directly after the
        // part before it. The stack thus stays together in order, even when the first goes before
        // the reference.
        if (previous == nullptr)
            InsertElement(list, target, reference, before, true);
        else
            InsertElement(list, target, previous, false, false);
        previous = target;
    }
    return element;
}
