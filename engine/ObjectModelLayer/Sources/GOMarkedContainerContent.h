#pragma once
// The content inside a marked container.
#include "GOContent.h"

class GOMarkedContainerContent : public GOContent {
public:
    using GOContent::GOContent;

    static constexpr int32_t kKind = 55;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
