#pragma once
// Makes the function object of a PDF function object, and writes new
// function streams into documents. The object factory's function creators
// forward here; the factory's function cache is installed with SetCache, so
// that one function object exists per PDF object.
//
// CreateFunction gives no function (null) for names other than "Identity",
// for a FunctionType other than 0, 2, 3 and 4, and whenever reading the
// function raises an object-layer exception. Exponential and stitching
// functions are loaded as they are made, so a malformed one gives no
// function instead of failing later. A function is never handed out while
// it is being made: a stitching function that lists itself, directly or
// through others, gets null for that element and is refused, before anything
// is cached. Other exceptions (memory) pass through.
//
// A function made while no cache is installed is owned by nobody: the caller
// takes the first reference.
#include <cstdint>

#include "GPair.h"
#include "GTable.h"

class GADoc;
class GAObject;
class GOFunction;
class GOFunctionType0;
class GSampledFunction;
class GString;

class GOFunctionCreator {
public:
    // The factory's cache of functions by PDF object.
    class Cache {
    public:
        virtual ~Cache();
        // The function made for the object, or null.
        virtual GOFunction* Find(const GAObject& object) = 0;
        // Keeps the function (one more reference) under the object.
        virtual void Enter(const GAObject& object, GOFunction* function) = 0;
    };

    // Functions being made nest at most this deep.
    static constexpr int32_t kMaxDepth = 64;

    // Not owned; null for none.
    static void SetCache(Cache* cache);
    static Cache* GetCache();

    static GOFunction* CreateFunction(const GAObject& object);
    // A new sampled function with a stream of its own in `doc` (see
    // GOFunctionType0), entered in the cache under that stream.
    static GOFunctionType0* CreateSampledFunction(const GADoc& doc, const GSampledFunction& function);
    // A calculator function "{ }" whose Domain and Range are the pairs.
    static GOFunction* CreateIdentityFunction(const GADoc& doc, const GTable<GPair<double, double>>& ranges);
    // A two-sample function that maps d0 to the first values of the pairs
    // and d1 to the second ones, linearly in between.
    static GOFunction* CreateTintRampFunction(const GADoc& doc, double d0, double d1,
                                              const GTable<GPair<double, double>>& pairs);
    // A calculator function of the program text (converted to ASCII) with
    // Domain and Range [0 1] per input and output.
    static GOFunction* CreateCalculatorFunction(const GADoc& doc, int32_t inputs, int32_t outputs,
                                                const GString& program);
};
