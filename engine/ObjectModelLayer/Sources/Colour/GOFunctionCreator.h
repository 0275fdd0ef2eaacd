#pragma once
// How function objects are made from PDF objects, and the function streams
// that the object factory's builders write. The factory's function creators
// (GOObjectFactory::CreateFunction and the builders) forward here with the
// factory's function cache.
//
// CreateFunction gives no function (null) for names other than "Identity",
// for a FunctionType other than 0, 2, 3 and 4, and whenever reading the
// function raises an object-layer exception; null is never cached.
// Exponential and stitching functions are loaded as they are made, so a
// malformed one gives no function instead of failing later. A function is
// never handed out while it is being made: a stitching function that lists
// itself, directly or through others, gets null for that element and is
// refused, before anything is cached. Other exceptions (memory) pass
// through.
#include <cstdint>

#include "GOCountedCache.h"
#include "GPair.h"
#include "GTable.h"

class GADoc;
class GAObject;
class GAStream;
class GOFunction;
class GString;

class GOFunctionCreator {
public:
    // Functions being made nest at most this deep.
    static constexpr int32_t kMaxDepth = 64;

    // The function `cache` holds for the object, or a new one entered there;
    // without a cache a new one that nobody holds yet.
    static GOFunction* CreateFunction(const GAObject& object, GOCountedCache<GOFunction>* cache);
    // Through the installed object factory; without one, as without a cache.
    static GOFunction* CreateFunction(const GAObject& object);

    // New indirect function streams, without filters.
    // A calculator function "{ }" whose Domain and Range are the pairs.
    static GAStream WriteIdentityFunction(const GADoc& doc, const GTable<GPair<double, double>>& ranges);
    // A two-sample function that maps d0 to the first values of the pairs
    // and d1 to the second ones, linearly in between.
    static GAStream WriteTintRampFunction(const GADoc& doc, double d0, double d1,
                                          const GTable<GPair<double, double>>& pairs);
    // A calculator function of the program text (converted to ASCII) with
    // Domain and Range [0 1] per input and output.
    static GAStream WriteCalculatorFunction(const GADoc& doc, int32_t inputs, int32_t outputs,
                                            const GString& program);
};
