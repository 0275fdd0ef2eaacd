#pragma once
// The model's class of "Ink" annotations.
#include "GOAnnotation.h"
#include "GString.h"
#include "GPathBuffer.h"
#include "GTable.h"

class GOAnnotInk : public GOAnnotation {
public:
    explicit GOAnnotInk(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotInk() override;

    // Empty when "Contents" is absent or no string.
    void GetContents(GString& out) const { ReadContentsLenient(out); }
    void SetContents(const GString& text) { WriteContents(text); }
    // One path per stroke of "InkList": a move-to, then line-tos. A read
    // that fails keeps the strokes finished before it.
    void GetInkList(GTable<GPathBuffer>& out) const;
};
