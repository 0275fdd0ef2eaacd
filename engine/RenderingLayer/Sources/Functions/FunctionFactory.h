#pragma once
// Turns the document's function objects into rasteriser functions and keeps
// those of indirect objects: a function object met again, by another
// shading or another stitching function, gives the function made the first
// time. Copies of a factory share one cache; when the last copy goes the
// cache's size and its re-use count go to the error log's info stream.
//
// A factory serves one thread and the pages of one document: its keys are
// object and generation numbers.
#include <cstdint>
#include <memory>
#include <vector>

#include "Function.h"

class GAArray;
class GADict;
class GOFunction;

namespace VOZOrivu {

class FunctionFactory {
public:
    FunctionFactory();

    // None for no object and for the identity; otherwise the function, new
    // or from the cache. A function that SetUp refuses throws
    // VOZOrivu::Exception, and so does a stitching function that lists
    // itself; object-layer exceptions pass through. Nothing is cached for a
    // request that fails.
    std::shared_ptr<Function> Create(const GOFunction* function) const;

    class FunctionFactoryImpl;

private:
    std::shared_ptr<FunctionFactoryImpl> fImpl;
};

// Readers of a dictionary entry: each answers whether the key is there and
// leaves the output as it was when it is not (the array readers empty it
// first). A value of another type throws the object layer's wrong-type
// exception.
bool ReadNumberKey(const GADict& dict, const char* key, double& out);
// The number truncated to a 32-bit integer.
bool ReadIntegerKey(const GADict& dict, const char* key, int32_t& out);
bool ReadArrayKey(const GADict& dict, const char* key, GAArray& out);
bool ReadNumberArrayKey(const GADict& dict, const char* key, std::vector<double>& out);
bool ReadIntegerArrayKey(const GADict& dict, const char* key, std::vector<int32_t>& out);
// "Matrix": a b c d e f.
bool ReadMatrixKey(const GADict& dict, double out[6]);
// An array [xmin xmax ymin ymax] as the box xmin, ymin, xmax, ymax.
bool ReadBoxKey(const GADict& dict, const char* key, double out[4]);

}  // namespace VOZOrivu
