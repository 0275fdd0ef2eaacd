/*
 * Turns PDF objects into function objects and writes new function streams. Creation looks in the
 * cache, checks the list of objects now in the making, picks a subclass by type and enters the
 * result in the cache last. That list is one static table, so a nested creation sees the calls
 * around it; it has no lock and relies on use from one thread at a time. The writers fill a direct
 * dictionary and pass it with the data to a common helper that makes the indirect stream.
 */
#include "GOFunctionCreator.h"

#include <algorithm>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObject.h"
#include "GAStream.h"
#include "GASCIIEncoding.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOFunctionIdentity.h"
#include "GOFunctionType0.h"
#include "GOFunctionType2.h"
#include "GOFunctionType3.h"
#include "GOFunctionType4.h"
#include "GOObjectFactory.h"
#include "GString.h"

namespace {

// The objects whose functions are being made, outermost first.
GTable<GAObjectImp*>& GOFunctionsInMaking() {
    static GTable<GAObjectImp*> making;
    return making;
}

// Scopes nest strictly, so the last entry is the scope's own when it ends. The destructor also
// runs on an exception; otherwise a failed creation would leave its object listed and every later
// attempt would be refused.
class GOFunctionMakingScope {
public:
    explicit GOFunctionMakingScope(GAObjectImp* object) { GOFunctionsInMaking().Append(object); }
    ~GOFunctionMakingScope() { GOFunctionsInMaking().RemoveAt(GOFunctionsInMaking().Count() - 1); }
    GOFunctionMakingScope(const GOFunctionMakingScope&) = delete;
    GOFunctionMakingScope& operator=(const GOFunctionMakingScope&) = delete;
};

GAArray GOCreatorNumbers(const GADoc& doc, const GTable<double>& values) {
    GAArray array(doc, kGADirect);
    for (int32_t i = 0; i < values.Count(); ++i) array.Append(GANumber(doc, values[i], kGADirect));
    return array;
}

void GOCreatorPutNumber(const GADoc& doc, const GADict& dict, const char* key, double value) {
    dict.Put(GName(key), GANumber(doc, value, kGADirect));
}

// A new indirect stream of the dictionary and data, without filters.
GAStream GOCreatorFunctionStream(const GADoc& doc, const GADict& dict, const GBuffer& data) {
    const GTable<GAFilter> filters;
    return GAStream(doc, dict, data, filters, kGAIndirect);
}

}  // namespace

GOFunction* GOFunctionCreator::CreateFunction(const GAObject& object) {
    if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) return factory->CreateFunction(object);
    return CreateFunction(object, nullptr);
}

GOFunction* GOFunctionCreator::CreateFunction(const GAObject& object, GOCountedCache<GOFunction>* cache) {
    if (!object.IsValid()) return nullptr;
    if (cache) {
        if (GOFunction* cached = cache->Lookup(object)) return cached;
    }
    GTable<GAObjectImp*>& making = GOFunctionsInMaking();
    // Finding the object in the list means a cycle: if A lists B and B lists A, the list holds A
    // and B when A comes up again, and null is returned. With 64 entries in the list a further
    // object is refused too, which bounds the recursion.
    if (making.Find(object.GetObjectImp()) >= 0 || making.Count() >= kMaxDepth) return nullptr;
    GOFunctionMakingScope scope(object.GetObjectImp());

    // Declared outside the try block so that both handlers can delete a function whose loading
    // failed; it has not entered the cache by then.
    GOFunction* made = nullptr;
    try {
        const int32_t type = object.GetType();
        if (type == kGAName) {
            if (GAName(object).Equals("Identity")) made = new GOFunctionIdentity(object);
        } else {
            static const GName kKeyFunctionType("FunctionType");
            GADict dict;
            if (type == kGAStream) {
                GAStream(object).GetDict(dict);
            } else {
                dict = GADict(object);
            }
            GANumber functionType;
            dict.GetNumber(functionType, kKeyFunctionType);
            switch (functionType.GetLong()) {
                case 0:
                    // No Load here: a sampled function reads its stream at first use, so a
                    // malformed one is still made and throws then.
                    made = new GOFunctionType0(object);
                    break;
                case 2:
                    made = new GOFunctionType2(object);
                    static_cast<GOFunctionType2*>(made)->Load();
                    break;
                case 3:
                    made = new GOFunctionType3(object);
                    static_cast<GOFunctionType3*>(made)->Load();
                    break;
                case 4:
                    made = new GOFunctionType4(object);
                    break;
                default:
                    break;
            }
        }
    } catch (const GAException&) {
        delete made;
        return nullptr;
    } catch (...) {
        delete made;
        throw;
    }
    // A failing insertion releases the function itself.
    if (made && cache) cache->Insert(object, made);
    return made;
}

// For the pairs (0, 1) and (-128, 127), Domain and Range both become [0 1 -128 127]; the empty
// program leaves the inputs on the stack as the outputs.
GAStream GOFunctionCreator::WriteIdentityFunction(const GADoc& doc, const GTable<GPair<double, double>>& ranges) {
    GTable<double> values;
    for (int32_t i = 0; i < ranges.Count(); ++i) {
        values.Append(ranges[i].first);
        values.Append(ranges[i].second);
    }
    const GADict dict(doc, kGADirect);
    GOCreatorPutNumber(doc, dict, "FunctionType", 4);
    dict.Put(GName("Domain"), GOCreatorNumbers(doc, values));
    dict.Put(GName("Range"), GOCreatorNumbers(doc, values));
    return GOCreatorFunctionStream(doc, dict, GBuffer("{ }"));
}

GAStream GOFunctionCreator::WriteTintRampFunction(const GADoc& doc, double d0, double d1,
                                                   const GTable<GPair<double, double>>& pairs) {
    const int32_t n = pairs.Count();
    GTable<double> domain;
    domain.Append(d0);
    domain.Append(d1);
    GTable<double> range;
    GTable<double> decode;
    for (int32_t i = 0; i < n; ++i) {
        const double a = pairs[i].first;
        const double b = pairs[i].second;
        // Range needs its lower bound first, while Decode keeps the order of the pair and so
        // carries the direction. The pair (1, 0) gives Range [0 1] and Decode [1 0]: sample 0 at
        // d0 decodes to 1, sample 255 at d1 to 0.
        range.Append(std::min(a, b));
        range.Append(std::max(a, b));
        decode.Append(a);
        decode.Append(b);
    }
    GTable<double> size;
    size.Append(2);
    const GADict dict(doc, kGADirect);
    GOCreatorPutNumber(doc, dict, "FunctionType", 0);
    dict.Put(GName("Domain"), GOCreatorNumbers(doc, domain));
    dict.Put(GName("Range"), GOCreatorNumbers(doc, range));
    dict.Put(GName("Decode"), GOCreatorNumbers(doc, decode));
    dict.Put(GName("Size"), GOCreatorNumbers(doc, size));
    GOCreatorPutNumber(doc, dict, "BitsPerSample", 8);
    GOCreatorPutNumber(doc, dict, "Order", 1);
    GBuffer data;
    data.SetLength(2 * n);
    for (int32_t i = 0; i < n; ++i) {
        // The first grid point's n samples come before the second's: three pairs give 0 0 0 255
        // 255 255.
        data.Data()[i] = 0;
        data.Data()[n + i] = 255;
    }
    return GOCreatorFunctionStream(doc, dict, data);
}

GAStream GOFunctionCreator::WriteCalculatorFunction(const GADoc& doc, int32_t inputs, int32_t outputs,
                                                     const GString& program) {
    GTable<double> domain;
    for (int32_t i = 0; i < inputs; ++i) domain.Append(0.0), domain.Append(1.0);
    GTable<double> range;
    for (int32_t i = 0; i < outputs; ++i) range.Append(0.0), range.Append(1.0);
    const GADict dict(doc, kGADirect);
    GOCreatorPutNumber(doc, dict, "FunctionType", 4);
    dict.Put(GName("Domain"), GOCreatorNumbers(doc, domain));
    dict.Put(GName("Range"), GOCreatorNumbers(doc, range));
    GBuffer text;
    // The text is written without additions, so the program must bring its own braces.
    program.ConvertTo(text, GASCIIEncoding::Instance());
    return GOCreatorFunctionStream(doc, dict, text);
}
