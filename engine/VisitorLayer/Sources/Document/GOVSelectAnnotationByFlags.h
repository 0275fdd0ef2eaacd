#pragma once
// Selects an annotation when some masked flag is on (set true) or some
// masked flag is off (set false) (identity 4604). Stored: key 1 the mask,
// key 2 the set flag.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOVSelectAnnotationByFlags : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4604;
    static constexpr int32_t kHiddenFlag = 2;

    GOVSelectAnnotationByFlags(int32_t mask = 0, bool value = true);
    GOVSelectAnnotationByFlags(const GOVSelectAnnotationByFlags& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectAnnotationByFlags(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    bool SelectAnnotation(GOAnnotation* object) override;

    int32_t GetMask() const { return fMask; }
    bool GetValue() const { return fValue; }

private:
    int32_t fMask;
    bool fValue;
};
