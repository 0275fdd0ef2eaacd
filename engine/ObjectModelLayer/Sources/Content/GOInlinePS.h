#pragma once
// Inline PostScript (PS): kept and written back, never interpreted.
#include "GBuffer.h"
#include "GOContentObject.h"

class GOInlinePS : public GOContentObject {
public:
    static constexpr int32_t kKind = 15;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    explicit GOInlinePS(const GBuffer& text = GBuffer()) : fText(text) {}

    const GOTypeSet& GetTypeSet() const override;
    GOInlinePS* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    const GBuffer& GetText() const { return fText; }

private:
    GBuffer fText;
};
