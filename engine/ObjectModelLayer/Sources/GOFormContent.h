#pragma once
// A form XObject's content.
#include "GOContent.h"

class GOFormContent : public GOContent {
public:
    using GOContent::GOContent;

    static constexpr int32_t kKind = 7;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
