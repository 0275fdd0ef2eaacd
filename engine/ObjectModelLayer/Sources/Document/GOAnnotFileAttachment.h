#pragma once
// The model's class of "FileAttachment" annotations.
#include "GOAnnotation.h"
#include "GString.h"

class GOAnnotFileAttachment : public GOAnnotation {
public:
    explicit GOAnnotFileAttachment(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotFileAttachment() override;

    // Empty when "Contents" is absent or no string.
    void GetContents(GString& out) const { ReadContentsLenient(out); }
    void SetContents(const GString& text) { WriteContents(text); }
    // "PushPin" unless "Name" says otherwise; whether it did.
    bool GetIconName(GBuffer& out) const {
        out = GBuffer("PushPin");
        return ReadName("Name", out);
    }
    void SetIconName(const GBuffer& name) { WriteName("Name", name); }
};
