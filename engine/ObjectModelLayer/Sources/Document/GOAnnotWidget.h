#pragma once
// The model's class of "Widget" annotations, and the form field the widget
// belongs to.
#include "GOAnnotation.h"
#include "GSharedObject.h"
#include "GString.h"

class GOInteractiveFormField;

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
    // "I" unless "H" says otherwise; whether it did.
    bool GetHighlightMode(GBuffer& out) const {
        out = GBuffer("I");
        return ReadName("H", out);
    }
    void SetHighlightMode(const GBuffer& mode) { WriteName("H", mode); }
    // The field of the widget's dictionary, asked of the document's form
    // manager once; null when the widget belongs to no field.
    GSharedObject<GOInteractiveFormField> GetField();
    // Makes `field` the widget's field. With `merge` the widget's entries go
    // into the field's dictionary, which becomes the widget's own; otherwise
    // the widget becomes a kid of the field.
    void SetField(GOInteractiveFormField* field, bool merge);

private:
    GSharedObject<GOInteractiveFormField> fField;
    bool fFieldLookedUp = false;
};
