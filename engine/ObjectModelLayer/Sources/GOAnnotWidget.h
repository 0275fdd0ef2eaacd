#pragma once
// The model's class of "Widget" annotations.
#include "GOAnnotation.h"
#include "GString.h"

class GOAnnotWidget : public GOAnnotation {
public:
    explicit GOAnnotWidget(const GADict& dict) : GOAnnotation(dict) {}
    // A new "Widget" annotation of the document, with an empty "MK".
    GOAnnotWidget(const GADoc& document, const GRectBase<double>& rect);
    ~GOAnnotWidget() override;

    // False when "Contents" is absent; a non-string raises the object
    // layer's exception.
    bool GetContents(GString& out) const { return ReadContentsStrict(out); }
    void SetContents(const GString& text) { WriteContents(text); }
};
