#pragma once
// The model's class of "Popup" annotations.
#include "GOAnnotation.h"
#include "GString.h"

class GOAnnotPopup : public GOAnnotation {
public:
    explicit GOAnnotPopup(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotPopup() override;

    // False when "Contents" is absent; a non-string raises the object
    // layer's exception.
    bool GetContents(GString& out) const { return ReadContentsStrict(out); }
    void SetContents(const GString& text) { WriteContents(text); }
    bool IsOpen() const { return ReadOpen(); }
    void SetOpen(bool open) { WriteOpen(open); }
};
