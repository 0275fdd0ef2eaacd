#pragma once
// Selections of annotations: by type bit, by flags, by the Print flag, and
// by position against a region (GOVSelectHitElement).
#include <cstdint>

#include "GOVDefaultSelect.h"
#include "GOVSelectHitElement.h"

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
