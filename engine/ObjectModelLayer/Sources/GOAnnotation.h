#pragma once
// An annotation of a page.
#include "GADict.h"
#include "GOObject.h"
#include "GRectBase.h"

class GOAnnotation : public GOObject {
public:
    GOAnnotation() = default;
    // An annotation over its dictionary.
    explicit GOAnnotation(const GADict& dict) : fDict(dict) {}

    static constexpr int32_t kKind = 51;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;

    // The annotation's Rect.
    virtual void GetRect(GRectBase<double>& out) const;
    // The annotation's dictionary.
    const GADict& GetDict() const { return fDict; }

protected:
    GADict fDict;
};
