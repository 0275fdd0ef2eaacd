#pragma once
// The model's class of "Link" annotations.
#include <cstdint>

#include "GOAnnotation.h"
#include "GString.h"

class GOAnnotLink : public GOAnnotation {
public:
    // What an action leads out of the document to.
    static constexpr int32_t kActionOther = 0;
    static constexpr int32_t kActionGoToRemote = 1;
    static constexpr int32_t kActionLaunch = 2;
    static constexpr int32_t kActionURI = 4;

    explicit GOAnnotLink(const GADict& dict) : GOAnnotation(dict) {}
    ~GOAnnotLink() override;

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
    // The kind of the action's "S": remote go-to, launch or URI, otherwise
    // (also without an action) kActionOther.
    int32_t GetExternalActionKind() const;
};
