#pragma once
// The model's class of "FreeText" annotations.
#include <cstdint>

#include "GOAnnotation.h"
#include "GString.h"

class GOAnnotFreeText : public GOAnnotation {
public:
    explicit GOAnnotFreeText(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotFreeText() override;

    // Empty when "Contents" is absent or no string.
    void GetContents(GString& out) const { ReadContentsLenient(out); }
    void SetContents(const GString& text) { WriteContents(text); }
    // The bytes of "DA"; empty when it is absent or no string.
    void GetDefaultAppearance(GBuffer& out) const;
    void SetDefaultAppearance(const GBuffer& bytes);
    // "Q" as an integer, 0 when absent.
    int32_t GetQuadding() const;
    void SetQuadding(int32_t quadding);
};
