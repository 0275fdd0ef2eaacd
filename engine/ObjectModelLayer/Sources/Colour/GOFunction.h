#pragma once
// A PDF function of a document (a function dictionary, a function stream or
// the name "Identity") as the document model uses it: colour spaces take
// tint transforms from it, shadings their colours, graphics states their
// transfer functions. Subclasses evaluate the four PDF function types and
// the identity.
//
// Domain and Range are read from the PDF object at the first request and
// then kept: a later change of the object does not reach a function that has
// already read them. A function without Range answers an empty range table.
//
// Functions are shared through intrusive counts (GSharedObject<GOFunction>)
// and, like the rest of the document model, used from one thread at a time.
#include <cstdint>

#include "GAObject.h"
#include "GAllocator.h"
#include "GFunction.h"
#include "GRefCount.h"
#include "GTable.h"

class GAArray;
class GADict;
class GOCloneStrategy;
class GBuffer;

class GOFunction : public GRefCount, public GFastAllocatable, public GFunction {
public:
    // The kind codes of GetFunctionType. No class answers 0: the sampled
    // function is 1.
    enum FunctionType {
        kSampledFunction = 1,
        kExponentialFunction = 2,
        kStitchingFunction = 3,
        kCalculatorFunction = 4,
        kIdentityFunction = 5,
    };

    // Keeps a handle to the object; reads nothing.
    explicit GOFunction(const GAObject& object);
    ~GOFunction() override;
    GOFunction(const GOFunction&) = delete;
    GOFunction& operator=(const GOFunction&) = delete;

    // The function of this function's PDF object, copied into the
    // strategy's target document when the strategy copies PDF objects,
    // from the object factory (which may hold it already); null when there
    // is no factory or the copy is no function. The caller takes a
    // reference when it keeps it.
    virtual GOFunction* Clone(GOCloneStrategy& strategy) const;
    virtual int32_t GetFunctionType() const = 0;

    // The function's PDF object.
    const GAObject& GetObject() const { return fObject; }

    // Half the Domain's and the Range's lengths, rounded down.
    int32_t GetInputCount() const override;
    int32_t GetOutputCount() const override;
    int32_t GetDomainLength() const override;
    int32_t GetRangeLength() const override;
    // The "Domain" numbers; empty for the name "Identity". A missing Domain,
    // or one that is not an array of numbers, throws GAExWrongObjectType,
    // and so does the next request.
    const GTable<double>& GetDomain() const override;
    // The "Range" numbers; empty while the object has no "Range", which is
    // looked for again at every request until one is found.
    const GTable<double>& GetRange() const override;
    bool HasRange() const;

protected:
    // The function dictionary: the object itself, or a stream's dictionary;
    // GAExWrongObjectType for any other object.
    void GetFunctionDict(GADict& out) const;
    // A function that wrote a new object for itself stands for it from now
    // on; the Domain and Range it has read stay.
    void SetObject(const GAObject& object) { fObject = object; }
    // Appends the values of an array of numbers (GAExWrongObjectType for
    // any other element).
    static void AppendNumbers(const GAArray& array, GTable<double>& out);
    // At most `maxBytes` bytes of the stream's decoded data; true when the
    // data ended there, false when more would follow.
    static bool ReadDecodedData(const GAObject& stream, int32_t maxBytes, GBuffer& out);
    // `value` clipped to [low, high]; NaN gives low, so that every result
    // lies in the range.
    static double Clip(double value, double low, double high) {
        if (!(value >= low)) value = low;
        if (value > high) value = high;
        return value;
    }

private:
    GAObject fObject;
    mutable GTable<double>* fDomain;  // owned; null until read
    mutable GTable<double>* fRange;   // owned; null until found
};
