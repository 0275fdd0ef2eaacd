/*
 * Implements a paint's equality and hash, its questions to the ink set, and the placing of written
 * elements in content lists. Paints are compared by entry number instead of by ink values, which
 * holds only while both numbers come from the same colour manager with no Reset between. Placing
 * an element can walk outwards through forms and marked content, using helpers that recurse into
 * the same containers. A flag shared by the whole process takes the soft-mask object out of the
 * comparison.
 */
#include "PDFPaint.h"

#include <cmath>
#include <functional>
#include <stdexcept>

#include "CodedError.h"
#include "FlattenerParameters.h"
#include "GOBeginCompatibility.h"
#include "GOContent.h"
#include "GOElement.h"
#include "GOEndCompatibility.h"
#include "GOForm.h"
#include "GOMarkedContainer.h"
#include "GOPageContent.h"
#include "GOSoftMaskDict.h"
#include "GOTypeSet.h"
#include "PDFColorManager.h"

namespace {

bool gIgnoreSMask = false;

// The result depends on the order of calls, so EqualityHash has to mix its fields in a fixed
// order.
void HashInto(size_t& seed, size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

// Equal doubles hash alike (0 and −0 included).
size_t HashOf(double value) { return value == 0 ? 0 : std::hash<double>()(value); }

// The mask enters by its address, not by its content.
void HashFactor(size_t& seed, const PDFTransObject& factor) {
    HashInto(seed, HashOf(factor.value));
    HashInto(seed, std::hash<const void*>()(factor.mask));
}

GOTypeSet CompatibilityKinds() {
    GOTypeSet kinds(GOBeginCompatibility::kKind);
    kinds |= GOTypeSet(GOEndCompatibility::kKind);
    return kinds;
}

// BX and EX, and forms and marked content holding nothing else, are passed
// over when looking for the first or last real object of a list.
bool IsSkippable(GOContentObject* object, const GOTypeSet& skip) {
    if (auto* form = dynamic_cast<GOForm*>(object)) return ContentHasOnlyKinds(form->GetContent(), skip);
    if (auto* marked = dynamic_cast<GOMarkedContainer*>(object))
        return ContentHasOnlyKinds(marked->GetContent(), skip);
    return object->GetTypeSet().Intersects(skip);
}

// Searched from the back, a path followed by BX gives the path. If everything is skippable, the
// object visited last is returned; an empty list gives null.
GOContentObject* FirstRealObject(GOContent* list, bool fromFront, const GOTypeSet& skip) {
    const int32_t count = list->GetCount();
    GOContentObject* last = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        GOContentObject* object = list->GetAt(fromFront ? i : count - 1 - i);
        last = object;
        if (!IsSkippable(object, skip)) return object;
    }
    return last;
}

}  // namespace

PDFPaint::PDFPaint(int32_t kind) : fKind(kind) {}

PDFPaint::PDFPaint(const PDFPaint& other)
    : PDFTransparency(other),
      fKind(other.fKind),
      fManagerIndex(-1),
      fEntry(other.fEntry),
      fSoftMask(other.fSoftMask),
      fSMask(other.fSMask),
      fEmpty(other.fEmpty) {}

PDFPaint::~PDFPaint() = default;

bool PDFPaint::IsEqual(const PDFPaint& other) const {
    if (fEmpty != other.fEmpty) return false;
    if (fEntry != other.fEntry) return false;
    if (!gIgnoreSMask && fSMask != other.fSMask) return false;
    if (fSoftMask.Differs(other.fSoftMask)) return false;
    return static_cast<const PDFTransparency&>(*this) == static_cast<const PDFTransparency&>(other);
}

// The soft-mask object is left out: whether it counts can change during a
// run, and leaving it out keeps equal paints in one bucket either way.
size_t PDFPaint::EqualityHash() const {
    size_t seed = std::hash<int32_t>()(fKind);
    HashInto(seed, fEmpty ? 1 : 0);
    HashInto(seed, std::hash<int32_t>()(fEntry));
    HashInto(seed, std::hash<int32_t>()(fSoftMask.kind));
    // Without a soft mask the other fields stay out, so leftovers in them cannot send equal paints
    // to different buckets.
    if (fSoftMask.kind != PDFSoftMaskSpec::kNone) {
        HashInto(seed, std::hash<int32_t>()(fSoftMask.alphaIsShape));
        HashInto(seed, std::hash<const void*>()(fSoftMask.transfer.Get()));
        HashInto(seed, HashOf(fSoftMask.backdrop));
    }
    HashFactor(seed, shape);
    HashFactor(seed, alpha);
    HashFactor(seed, groupAlpha);
    HashInto(seed, std::hash<int32_t>()(blendMode));
    return seed;
}

// Answers 1 when there is no manager or no entry to ask. A blank entry gives 0, and unpainted inks
// do not count.
int32_t PDFPaint::GetChannelCount(const PDFColorManager* inks) const {
    if (inks == nullptr || fEntry < 0) return 1;
    int32_t count = 0;
    for (int32_t i = 0; i < inks->GetInkCount(); ++i)
        if (inks->GetInkValue(fEntry, i) > 0) ++count;
    return count;
}

bool PDFPaint::IsOpaque(const PDFColorManager* inks) const {
    // An ink below 0 is not painted and lets the backdrop through, so one such ink is enough for
    // false whatever the alpha.
    if (inks != nullptr && fEntry >= 0)
        for (int32_t i = 0; i < inks->GetInkCount(); ++i)
            if (inks->GetInkValue(fEntry, i) < 0) return false;
    if (!alpha.IsOpaque()) return false;
    return blendMode < 2;
}

// Without a reference the element goes to the front or the end of `list`. With one, `list` is not
// used: the place is beside the reference, in the content that holds it.
void PDFPaint::InsertElement(GOContent* list, GOContentObject* element, GOContentObject* reference, bool before,
                             bool walkOut) const {
    if (auto* graphic = dynamic_cast<GOElement*>(element)) graphic->SetSoftMask(fSMask.Get());
    if (reference == nullptr) {
        if (before && list->GetCount() > 0)
            list->InsertRelative(list->GetAt(0), element, true);
        else
            list->Append(element);
        return;
    }
    GOContent* holder = reference->GetParent();
    if (holder == nullptr) throw std::logic_error("the reference of a written element lies in no content");
    if (walkOut) {
        const GOTypeSet skip = CompatibilityKinds();
        // Climbs while the reference is the outermost real object on the side of insertion. To
        // insert before A in a form holding BX, A, EX, the form becomes the reference and the
        // element lands in front of it. Only objects that paint nothing are passed, so the
        // painting order stays the same. The climb ends at page content, or at an owner that is no
        // form or marked content or lies in no content itself.
        for (;;) {
            if (dynamic_cast<GOPageContent*>(holder) != nullptr) break;
            if (FirstRealObject(holder, before, skip) != reference) break;
            GOContainer* owner = holder->GetOwner();
            GOContentObject* outer = dynamic_cast<GOForm*>(owner);
            if (outer == nullptr) outer = dynamic_cast<GOMarkedContainer*>(owner);
            if (outer == nullptr || outer->GetParent() == nullptr) break;
            reference = outer;
            holder = outer->GetParent();
        }
    }
    holder->InsertRelative(reference, element, before);
}

// A null or empty list passes. Forms and marked content are judged by what they hold, at any
// depth, and not by their own kind.
bool ContentHasOnlyKinds(GOContent* list, const GOTypeSet& kinds) {
    if (list == nullptr) return true;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        GOContentObject* object = list->GetAt(i);
        bool passes;
        if (auto* form = dynamic_cast<GOForm*>(object))
            passes = ContentHasOnlyKinds(form->GetContent(), kinds);
        else if (auto* marked = dynamic_cast<GOMarkedContainer*>(object))
            passes = ContentHasOnlyKinds(marked->GetContent(), kinds);
        else
            passes = object->GetTypeSet().Intersects(kinds);
        if (!passes) return false;
    }
    return true;
}

// Affects each later IsEqual call in the process, so a caller that needs it for a while should
// save the old value and put it back.
void SetIgnoreSMaskInEquality(bool ignore) { gIgnoreSMask = ignore; }
bool GetIgnoreSMaskInEquality() { return gIgnoreSMask; }

// Hands the code to the logger and returns, so the caller decides how to go on. A missing
// parameter list, missing entry or null logger raises a logic_error instead, as the error would
// otherwise be lost.
void ReportPaintError(const KvelSys::Parametrized& object, uint32_t code) {
    const KvelSys::ParameterList* list = object.GetParameters();
    if (list == nullptr || !list->Has(FlattenerParameters::kErrorLogger))
        throw std::logic_error("the paint model's worker holds no error logger");
    KvelSys::Core::ErrorLogger* logger =
        list->Get<FlattenerParameters::ErrorLoggerPtr>(FlattenerParameters::kErrorLogger);
    if (logger == nullptr) throw std::logic_error("the paint model's worker holds no error logger");
    logger->Report(PDFPaintError(code));
}
