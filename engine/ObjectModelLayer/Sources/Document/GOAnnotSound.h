#pragma once
// The model's class of "Sound" annotations.
#include "GOAnnotation.h"
#include "GString.h"

class GOAnnotSound : public GOAnnotation {
public:
    explicit GOAnnotSound(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotSound() override;

    // False when "Contents" is absent; a non-string raises the object
    // layer's exception.
    bool GetContents(GString& out) const { return ReadContentsStrict(out); }
    void SetContents(const GString& text) { WriteContents(text); }
    // "Speaker" unless "Name" says otherwise; whether it did.
    bool GetIconName(GBuffer& out) const {
        out = GBuffer("Speaker");
        return ReadName("Name", out);
    }
    void SetIconName(const GBuffer& name) { WriteName("Name", name); }
};
