#pragma once
// Selections of annotations: by type bit, by flags, by the Print flag, and
// by position against a region (hit test).
#include <cstdint>

#include "GOVDefaultSelect.h"
#include "GRectBase.h"

class GOAnnotation;

// The type bit of an annotation by its subtype: one bit per known subtype,
// 0x40000000 for any other subtype and for an annotation without one.
int32_t GOVAnnotationTypeBit(const GOAnnotation& annotation);

// Selects an annotation whose type bit is in the mask.
class GOVSelectAnnotation : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 2062;
    explicit GOVSelectAnnotation(int32_t mask = 0) : fMask(mask) { SetIdentityNumber(kIdentity); }
    GOVisitorBase* Clone() const override { return new GOVSelectAnnotation(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectAnnotation(GOAnnotation* object) override;
    int32_t GetMask() const { return fMask; }

private:
    int32_t fMask;
};

// Selects an annotation when some masked flag is on (value true) or some
// masked flag is off (value false).
class GOVSelectAnnotationByFlags : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4604;
    GOVSelectAnnotationByFlags(int32_t mask = 0, bool value = true);
    GOVisitorBase* Clone() const override { return new GOVSelectAnnotationByFlags(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectAnnotation(GOAnnotation* object) override;
    int32_t GetMask() const { return fMask; }
    bool GetValue() const { return fValue; }

private:
    int32_t fMask;
    bool fValue;
};

// Selects an annotation whose Print flag is on (true) or off (false).
class GOVSelectAnnotationByPrint : public GOVDefaultSelect {
public:
    static constexpr int32_t kPrintFlag = 4;
    static constexpr int32_t kIdentity = 3179;
    explicit GOVSelectAnnotationByPrint(bool print = true) : fPrint(print) { SetIdentityNumber(kIdentity); }
    GOVisitorBase* Clone() const override { return new GOVSelectAnnotationByPrint(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectAnnotation(GOAnnotation* object) override;
    bool GetPrint() const { return fPrint; }

private:
    bool fPrint;
};

// Selects the objects whose bounding rectangle meets a region. In mode 1 a
// rectangle inside the region or overlapping it is hit; touching edges
// count. Other modes hit nothing.
class GOVSelectHitElement : public GOVDefaultSelect {
public:
    GOVSelectHitElement() = default;
    GOVisitorBase* Clone() const override { return new GOVSelectHitElement(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    // A zero width or height is widened by 0.5 on each side, so that a
    // region that is a line still meets what lies on it.
    void SetRegion(const GRectBase<double>& region);
    const GRectBase<double>& GetRegion() const { return fRegion; }
    void SetHitMode(int32_t mode) { fMode = mode; }
    int32_t GetHitMode() const { return fMode; }
    bool Hits(const GRectBase<double>& box) const;

    bool SelectAnnotation(GOAnnotation* object) override;

private:
    GRectBase<double> fRegion;
    int32_t fMode = 0;
};
