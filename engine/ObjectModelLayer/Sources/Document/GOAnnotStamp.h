#pragma once
// The model's class of "Stamp" annotations.
#include "GOAnnotation.h"
#include "GString.h"

class GOAnnotStamp : public GOAnnotation {
public:
    explicit GOAnnotStamp(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotStamp() override;

    // Empty when "Contents" is absent or no string.
    void GetContents(GString& out) const { ReadContentsLenient(out); }
    void SetContents(const GString& text) { WriteContents(text); }
    // "Draft" unless "Name" says otherwise; whether it did.
    bool GetIconName(GBuffer& out) const {
        out = GBuffer("Draft");
        return ReadName("Name", out);
    }
    void SetIconName(const GBuffer& name) { WriteName("Name", name); }
};
