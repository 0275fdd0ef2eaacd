#pragma once
// A signature field.
#include "GOInteractiveFormField.h"

class GOSignatureField : public GOInteractiveFormField {
public:
    using GOInteractiveFormField::GOInteractiveFormField;

    static constexpr int32_t kKind = 82;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
};
