/*
 * Walks a PDF document from its catalog, collects the dictionaries that have a shading type and
 * turns their function entries into colour functions. The results are grouped by shading, because
 * a shading may have one function for all its outputs or an array of them. A shading whose
 * functions cannot all be used is counted and left out as a whole.
 */
#include "ShadingCorpusFunctions.h"

#include <functional>
#include <set>

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GAStream.h"
#include "GException.h"
#include "GName.h"
#include "GOFunction.h"
#include "GOFunctionCreator.h"

namespace kvelpainttest {

std::vector<GADict> ShadingDictionaries(const GADoc& doc) {
    static const GName kShadingType("ShadingType");
    std::vector<GADict> shadings;
    // The set below holds bare addresses. Keeping the objects alongside is meant to hold those
    // addresses in use during the walk, as a reused one would look like an object already visited.
    std::vector<GAObject> kept;
    std::set<GAObjectImp*> visited;
    std::function<void(const GAObject&)> visit = [&](const GAObject& object) {
        // Stops at objects seen before. PDF objects can refer back to each other, as a page does
        // to its parent, and without this the recursion would not end.
        if (!object.IsValid() || !visited.insert(object.GetObjectImp()).second) return;
        kept.push_back(object);
        if (object.GetType() == kGAArray) {
            const GAArray array(object);
            for (int32_t i = 0; i < array.GetCount(); ++i) {
                GAObject element;
                array.Get(element, i);
                visit(element);
            }
            return;
        }
        if (object.GetType() != kGADict && object.GetType() != kGAStream) return;
        GADict dict;
        // Mesh shadings are streams, with the shading type in the stream's dictionary, so that
        // dictionary is examined like a plain one.
        if (object.GetType() == kGAStream)
            GAStream(object).GetDict(dict);
        else
            dict = GADict(object);
        // The walk goes on into the entries of a shading that was found, so nothing nested below
        // it is missed.
        if (dict.Has(kShadingType)) shadings.push_back(dict);
        GADictIterator entries(dict);
        GName key("");
        GAObject value;
        while (entries.Next(key, value)) visit(value);
    };
    GADict catalog;
    doc.GetCatalog(catalog);
    visit(catalog);
    return shadings;
}

namespace {

// The "Function" entries of the shading dictionaries.
std::vector<GAObject> ShadingFunctions(const GADoc& doc) {
    static const GName kFunction("Function");
    std::vector<GAObject> functions;
    for (const GADict& dict : ShadingDictionaries(doc)) {
        // A shading may do without a function. It is passed over here and does not add to the
        // caller's count of skipped ones.
        if (!dict.Has(kFunction)) continue;
        GAObject function;
        dict.Get(function, kFunction);
        functions.push_back(function);
    }
    return functions;
}

}  // namespace

// Adds to the skipped count and does not reset it, so a caller can sum over several documents but
// has to initialise it.
std::vector<std::vector<std::shared_ptr<KvelPaint::ColorFunction>>> ShadingColorFunctions(const GADoc& doc,
                                                                                           int& skipped) {
    std::vector<std::vector<std::shared_ptr<KvelPaint::ColorFunction>>> out;
    for (const GAObject& entry : ShadingFunctions(doc)) {
        std::vector<GAObject> objects;
        if (entry.GetType() == kGAArray) {
            const GAArray array(entry);
            for (int32_t i = 0; i < array.GetCount(); ++i) {
                GAObject element;
                array.Get(element, i);
                objects.push_back(element);
            }
        } else {
            objects.push_back(entry);
        }
        std::vector<std::shared_ptr<KvelPaint::ColorFunction>> parts;
        for (const GAObject& object : objects) {
            GSharedObject<GOFunction> engine;
            // A function the engine rejects leaves the pointer empty, and the check below then
            // treats it like one with the wrong number of inputs.
            try {
                engine = GOFunctionCreator::CreateFunction(object);
            } catch (const GException&) {
            }
            // Function-based shadings take two inputs: not a colour
            // function of one parameter.
            if (!engine || engine->GetInputCount() != 1) {
                // One unusable part discards the parts gathered so far, since the remaining ones
                // would no longer cover all the outputs. The empty list is then counted as
                // skipped, as an empty function array is.
                parts.clear();
                break;
            }
            parts.push_back(std::make_shared<KvelPaint::DefaultColorFunction>(engine, nullptr, false));
        }
        if (parts.empty())
            ++skipped;
        else
            out.push_back(parts);
    }
    return out;
}

}  // namespace kvelpainttest
