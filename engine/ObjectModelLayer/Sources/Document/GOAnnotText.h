#pragma once
// The model's class of "Text" annotations.
#include "GOAnnotation.h"
#include "GString.h"

class GOAnnotText : public GOAnnotation {
public:
    explicit GOAnnotText(const GADict& dict) : GOAnnotation(dict) {}
    // A new "Text" annotation of the document.
    GOAnnotText(const GADoc& document, const GRectBase<double>& rect);
    ~GOAnnotText() override;

    // Empty when "Contents" is absent or no string.
    void GetContents(GString& out) const { ReadContentsLenient(out); }
    void SetContents(const GString& text) { WriteContents(text); }
    // "Note" unless "Name" says otherwise; whether it did.
    bool GetIconName(GBuffer& out) const {
        out = GBuffer("Note");
        return ReadName("Name", out);
    }
    void SetIconName(const GBuffer& name) { WriteName("Name", name); }
    bool IsOpen() const { return ReadOpen(); }
    void SetOpen(bool open) { WriteOpen(open); }
};
