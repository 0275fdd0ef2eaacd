#pragma once
// A PostScript XObject placed by Do.
#include "GOXObject.h"

class GOPSXObject : public GOXObject {
public:
    using GOXObject::GOXObject;

    static constexpr int32_t kKind = 30;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
