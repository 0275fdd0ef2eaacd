#pragma once
// A form XObject placed by Do.
#include "GOContainer.h"
#include "GOXObject.h"
#include "GMatrixBase.h"

class GOForm : public GOXObject, public GOContainer {
public:
    using GOXObject::GOXObject;

    static constexpr int32_t kKind = 28;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;

    // The form's own Matrix entry, the identity when it has none.
    virtual void GetFormMatrix(GMatrixBase<double>& out) const;
    // Writes a changed content back as a new form stream; whether it did.
    // A form whose content was never parsed has nothing to write.
    virtual bool WriteContent(bool compress);
};
