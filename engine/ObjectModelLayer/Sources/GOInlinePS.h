#pragma once
// Inline PostScript (PS).
#include "GOContentObject.h"

class GOInlinePS : public GOContentObject {
public:
    using GOContentObject::GOContentObject;

    static constexpr int32_t kKind = 15;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
