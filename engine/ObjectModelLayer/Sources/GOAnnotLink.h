#pragma once
// The model's class of "Link" annotations.
#include "GOAnnotation.h"
#include "GString.h"

class GOAnnotLink : public GOAnnotation {
public:
    explicit GOAnnotLink(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotLink() override;

    // False when "Contents" is absent; a non-string raises the object
    // layer's exception.
    bool GetContents(GString& out) const { return ReadContentsStrict(out); }
    void SetContents(const GString& text) { WriteContents(text); }
};
