#pragma once
// The content parsed from a form XObject's stream. A change inside it
// reaches the content that places the form, so that it is written back too.
#include "GOContent.h"

class GOForm;

class GOFormContent : public GOContent {
public:
    explicit GOFormContent(GOContainer* owner = nullptr) : GOContent(owner) {}

    static constexpr int32_t kKind = 7;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;
    void MarkModified() override;
    using GOContent::SetOwner;
    void SetOwner(GOForm* form);

protected:
    GOFormContent(const GOFormContent& other) : GOContent(other) {}
    GOFormContent(const GOFormContent& other, GOCloneStrategy& strategy) : GOContent(other, strategy) {}
};
