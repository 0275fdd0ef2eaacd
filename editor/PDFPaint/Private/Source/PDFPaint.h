#pragma once
// A paint: what the inks of the flattened page receive over an area (one
// ink-value vector, a smooth shading or a sampled image) and the
// transparency under which it is mixed. Ink values live in the colour
// manager: a paint holds the number of its ink entry (tints for flat
// paints, a component map for the others).
//
// Paints are registered with a paint manager, which numbers them and owns
// them; equal paints share one number.
#include <cstddef>
#include <cstdint>

#include "GMatrixBase.h"
#include "GRectBase.h"
#include "GOSoftMaskDict.h"
#include "GSharedObject.h"
#include "PDFSoftMaskSpec.h"
#include "PDFTransparency.h"

class GOContent;
class GOContentObject;
class GODocument;
class GOElement;
class GOTypeSet;
class PDFColorManager;
class PDFPaintManager;

namespace KvelSys {
class Parametrized;
}

class PDFPaint : public PDFTransparency {
public:
    enum Kind : int32_t { kFlat = 0, kShading = 1, kImage = 2 };

    explicit PDFPaint(int32_t kind);
    // A copy is never taken for a registered paint: its number is −1.
    PDFPaint(const PDFPaint& other);
    PDFPaint& operator=(const PDFPaint&) = delete;
    ~PDFPaint() override;

    // Kinds test their own fields first, then call this.
    virtual bool IsEqual(const PDFPaint& other) const;
    // `count` samples at the centres of `count` equal steps from (startX,
    // startY) to (endX, endY), each GetSampleSize bytes.
    virtual void SampleLine(double startY, double endY, double startX, double endX, unsigned char* out,
                            int32_t count, const PDFColorManager* inks, bool filtered) const = 0;
    // 1 without inks or entry, else the inks above 0.
    virtual int32_t GetChannelCount(const PDFColorManager* inks) const;
    // Ink entries holding the lowest, highest and mean values over the region.
    virtual void GetEntryRange(PDFColorManager* inks, const GRectBase<double>& region, int32_t& lowest,
                               int32_t& highest, int32_t& mean) const = 0;
    // Writes the paint on the prepared element and places it relative to
    // the reference; returns the element.
    virtual GOElement* CreateElement(GODocument* document, GOContent* list, PDFPaintManager* manager,
                                     GOElement* element, GOElement* reference, bool before, bool darken,
                                     const GMatrixBase<double>* ctm) = 0;
    // One value per ink at the point (page space).
    virtual void GetInkValues(const PDFColorManager* inks, const double point[2], double* values) const = 0;
    // The bytes of one sample that SampleLine writes; callers size their
    // buffers by it.
    virtual int32_t GetSampleSize(const PDFColorManager* inks) const { return GetChannelCount(inks); }
    // Whether the paint covers whatever lies beneath it.
    virtual bool IsOpaque(const PDFColorManager* inks) const;
    // A hash of what IsEqual compares, the same for equal paints.
    virtual size_t EqualityHash() const;

    int32_t GetKind() const { return fKind; }
    int32_t GetManagerIndex() const { return fManagerIndex; }
    void SetManagerIndex(int32_t index) { fManagerIndex = index; }
    int32_t GetEntry() const { return fEntry; }
    void SetEntry(int32_t entry) { fEntry = entry; }
    const PDFSoftMaskSpec& GetSoftMaskSpec() const { return fSoftMask; }
    void SetSoftMaskSpec(const PDFSoftMaskSpec& spec) { fSoftMask = spec; }
    GSharedObject<GOSoftMaskDict> GetSMask() const { return fSMask; }
    void SetSMask(const GSharedObject<GOSoftMaskDict>& mask) { fSMask = mask; }
    bool IsEmpty() const { return fEmpty; }
    void SetEmpty(bool empty) { fEmpty = empty; }

    // Puts a written element into the list: with a reference, beside it,
    // climbing out of forms and marked content whose first (last) real
    // object the reference is when walkOut is set. Graphic elements get
    // this paint's soft mask.
    void InsertElement(GOContent* list, GOContentObject* element, GOContentObject* reference, bool before,
                       bool walkOut) const;

private:
    int32_t fKind;
    int32_t fManagerIndex = -1;
    int32_t fEntry = 0;
    PDFSoftMaskSpec fSoftMask;
    GSharedObject<GOSoftMaskDict> fSMask;
    bool fEmpty = false;
};

// Whether every object of the list, looking into forms and marked content,
// is of a kind of the set; true for an empty list.
bool ContentHasOnlyKinds(GOContent* list, const GOTypeSet& kinds);
// While set, paints that differ only in their soft-mask objects are equal.
void SetIgnoreSMaskInEquality(bool ignore);
bool GetIgnoreSMaskInEquality();
// Hands a paint error with the code to the error logger under the object's
// "errl" parameter.
void ReportPaintError(const KvelSys::Parametrized& object, uint32_t code);
