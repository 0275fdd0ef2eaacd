/*
 * Turns a shading resource into a shading with its resolver data and the region it covers in the
 * device rectangle. makeShading finds the dictionary, reads the functions, then branches on the
 * type: types 1 to 3 take their geometry from dictionary entries, types 4 to 7 go to the mesh
 * reader. The functions come before the branch because type 1 needs them together with its matrix
 * and domain, while the other types receive them after their geometry is set. Unusable entries end
 * the call with an exception, so a half-built shading does not reach the caller.
 */
#include "MakeShading.h"

#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GAException.h"
#include "GAObject.h"
#include "GAObjectImp.h"
#include "GAStream.h"
#include "GName.h"
#include "GOFunction.h"
#include "GOObjectFactory.h"
#include "GOShadingResource.h"
#include "GSharedObject.h"
#include "MeshShadingData.h"
#include "RenderGeometry.h"
#include "ShadingCoverage.h"
#include "VOZOrivuException.h"

namespace VOZOrivu {

namespace {

// The first `count` numbers of an array entry; false when it is missing.
// A shorter array fails as an entry of the wrong kind does.
bool ReadNumbers(const GADict& dict, const char* key, size_t count, double* out) {
    // A missing entry leaves `out` untouched, so a caller can put its defaults there first.
    // Surplus numbers are ignored: with a count of 2, an array 0 1 5 gives 0 and 1.
    std::vector<double> numbers;
    if (!ReadNumberArrayKey(dict, key, numbers)) return false;
    if (numbers.size() < count) throw GAExWrongObjectType();
    std::copy(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(count), out);
    return true;
}

// Extend: both false without it.
void ReadExtend(const GADict& dict, bool extend[2]) {
    extend[0] = extend[1] = false;
    GAArray array;
    if (!ReadArrayKey(dict, "Extend", array)) return;
    for (int32_t i = 0; i < 2; ++i) {
        GABool flag;
        array.GetBool(flag, i);
        extend[i] = flag.GetValue();
    }
}

// Coords (required), Domain (0 1 without it) and Extend of the axial and
// radial types.
void ReadAxisEntries(const GADict& dict, size_t coordinates, double* coords, double domain[2], bool extend[2]) {
    if (!ReadNumbers(dict, "Coords", coordinates, coords)) throw Exception("Axial or radial shading without Coords");
    // The defaults go in before the read, which overwrites them only when a Domain is present;
    // that is why its result can be ignored here, unlike that of Coords.
    domain[0] = 0;
    domain[1] = 1;
    ReadNumbers(dict, "Domain", 2, domain);
    ReadExtend(dict, extend);
}

}  // namespace

bool readFunctions(const GADict& dict, std::vector<std::shared_ptr<Function>>& out, const char* key,
                   const FunctionFactory& factory) {
    const GName name(key);
    // A missing entry is told apart from one that yields no function: the first answers false, the
    // second true with nothing appended. makeShading depends on the difference.
    if (!dict.Has(name)) return false;
    GAObject value;
    dict.Get(value, name);
    GOObjectFactory* objects = GOObjectFactory::GetInstance();
    // An object for which the factory makes nothing is skipped, so an array of three entries may
    // append only two functions, and positions in `out` need not match positions in the array.
    const auto add = [&](const GAObject& object) {
        GSharedObject<GOFunction> function(objects ? objects->CreateFunction(object) : nullptr);
        std::shared_ptr<Function> made = factory.Create(function.Get());
        if (made) out.push_back(std::move(made));
    };
    if (value.GetType() == kGAArray) {
        const GAArray array(value);
        for (int32_t i = 0; i < array.GetCount(); ++i) {
            GAObject element;
            array.Get(element, i);
            add(element);
        }
    } else {
        add(value);
    }
    return true;
}

ShadingWithRegion makeShading(GOShadingResource& shading, const FunctionFactory& factory,
                              const double deviceMatrix[6], const int32_t deviceRect[4], int32_t step,
                              float tolerance) {
    // A type outside 1 to 7 gives the resource no implementation.
    const int32_t type = shading.HasImp() ? shading.GetShadingType() : 0;
    // The colour space is asked only for the known types; any other type gets 0 components and
    // returns just below with an empty region.
    const int32_t components = type >= 1 && type <= 7 ? Private::ShadingSpaceComponents(shading) : 0;
    auto made = std::make_shared<Shading>(components, deviceMatrix, deviceRect, step, tolerance);
    Private::RessHandle region;
    if (type < 1 || type > 7) return ShadingWithRegion(made, region);

    // A mesh shading is a stream and its entries sit in the stream's dictionary; the other types
    // may be plain dictionaries.
    const GAObject& object = shading.GetObject();
    GADict dict;
    if (object.GetType() == kGAStream) {
        GAStream(object).GetDict(dict);
    } else {
        dict = GADict(object);
    }
    std::vector<std::shared_ptr<Function>> functions;
    // In a space of three components, a type 4 mesh without a Function entry passes the test
    // below, because its vertices carry the colours. The same mesh with an entry that yields no
    // function throws, since its vertices then hold one parameter each.
    const bool hasFunctions = readFunctions(dict, functions, "Function", factory);
    // Without functions the resolvers of these types paint their parameter,
    // one value, where the space wants several.
    if (components > 1 && functions.empty() && (type <= 3 || hasFunctions))
        throw Exception("Shading without functions in a space of several components");

    switch (type) {
        case 1: {
            double matrix[6] = {1, 0, 0, 1, 0, 0};
            double domain[4] = {0, 0, 1, 1};
            ReadMatrixKey(dict, matrix);
            ReadBoxKey(dict, "Domain", domain);
            // The functions are handed over here together with the geometry, which is why type 1
            // is left out of the setFunctions call at the end.
            made->setFunctionBased(matrix, domain, functions);
            region = Private::functionBasedCoverage(matrix, domain, deviceMatrix, deviceRect);
            break;
        }
        case 2: {
            double coords[4];
            double domain[2];
            bool extend[2];
            ReadAxisEntries(dict, 4, coords, domain, extend);
            made->setAxial(coords[0], coords[1], coords[2], coords[3], domain[0], domain[1]);
            // For an axial shading, Extend affects only the region; the shading itself is given
            // just the axis and the domain.
            region = Private::axialCoverage(Private::Point2D(coords[0], coords[1]), Private::Point2D(coords[2], coords[3]),
                                            extend[0], extend[1], deviceMatrix, deviceRect);
            break;
        }
        case 3: {
            double coords[6];
            double domain[2];
            bool extend[2];
            ReadAxisEntries(dict, 6, coords, domain, extend);
            // Coords holds x0 y0 r0 x1 y1 r1, but this call takes both centres before the two
            // radii, hence the index order 0 1 3 4 2 5. The coverage call takes whole circles and
            // keeps the order of the entry.
            made->setRadial(coords[0], coords[1], coords[3], coords[4], coords[2], coords[5], domain[0], domain[1],
                            extend[1]);
            region = Private::radialCoverage(Private::Circle(coords[0], coords[1], coords[2]),
                                             Private::Circle(coords[3], coords[4], coords[5]), extend[0], extend[1],
                                             deviceMatrix, deviceRect);
            break;
        }
        default:
            // Only types 4 to 7 arrive here, as the others outside 1 to 3 have returned already.
            region = Private::readMeshShading(type, *made, shading, deviceMatrix, deviceRect);
            break;
    }
    if (type != 1 && hasFunctions) made->setFunctions(functions);
    return ShadingWithRegion(made, region);
}

}  // namespace VOZOrivu
