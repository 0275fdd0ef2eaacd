#pragma once
// Base of the pattern colour spaces.
#include "GADict.h"
#include "GMatrixBase.h"
#include "GOColorSpaceResource.h"

// Pattern spaces are colour spaces: a kind test for colour spaces is true for
// every pattern, so pattern names are recognised before colour-space names.
// The pattern spaces give the clone, the visit and the colour operations.
class GOPatternResource : public GOColorSpaceResource {
public:
    using GOColorSpaceResource::GOColorSpaceResource;

    static constexpr int32_t kKind = 73;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;

protected:
    // The pattern's dictionary: the object, or the stream's dictionary
    // (the object layer's exception when it is neither).
    GADict GetPatternDict() const;
    // "Matrix" of a pattern dictionary: the identity unless it holds an
    // array; the object layer's exception for an array that holds fewer
    // than six numbers.
    static void ReadPatternMatrix(const GADict& dict, GMatrixBase<double>& out);
    // Overwrites the elements of the "Matrix" array, or puts a new direct
    // array there when there is none.
    static void WritePatternMatrix(const GADict& dict, const GMatrixBase<double>& matrix);

    // Whether `other` is a pattern of this one's family over an equivalent
    // PDF object (false when the object layer fails on the way).
    bool IsEquivalentPattern(GOColorSpaceResource* other);

    // The copy of a clone, over the pattern's object copied into the strategy's target.
    GOPatternResource(const GOPatternResource& other, GOCloneStrategy& strategy);
    // A copy that stands for another PDF object (a clone in another document).
    GOPatternResource(const GOPatternResource& other, const GAObject& object) : GOColorSpaceResource(other, object) {}
};
