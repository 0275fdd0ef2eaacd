#pragma once
// A sub-path kept as editable nodes.
#include "GOSubPath.h"

class GOSubPathEditable : public GOSubPath {
public:
    using GOSubPath::GOSubPath;

    static constexpr int32_t kKind = 77;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
