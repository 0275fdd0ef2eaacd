#pragma once
// An operator that is not known, inside a compatibility section.
#include "GOContentObject.h"

#include "GBuffer.h"

class GOUnknownObject : public GOContentObject {
public:
    GOUnknownObject() = default;
    // The operator keyword as the stream has it.
    explicit GOUnknownObject(const GBuffer& keyword) : fKeyword(keyword) {}

    static constexpr int32_t kKind = 57;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    const GBuffer& GetKeyword() const { return fKeyword; }

private:
    GBuffer fKeyword;
};
