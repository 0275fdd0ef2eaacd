#pragma once
// A text field ("FT" /Tx) of an interactive form.
#include "GOInteractiveFormField.h"

class GOTextField : public GOInteractiveFormField {
public:
    GOTextField(const GADict& dict, GOInteractiveFormField* parent) : GOInteractiveFormField(dict, parent) {}

    static constexpr int32_t kKind = 80;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;

protected:
    GOTextField() = default;
};
