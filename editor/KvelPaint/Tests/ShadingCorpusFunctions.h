#pragma once
// The colour functions of the shadings of a document, for the corpus test
// and the fitting benchmark.
#include <memory>
#include <vector>

#include "ColorFunction.h"
#include "GADict.h"
#include "GADoc.h"

namespace kvelpainttest {

// The shading dictionaries reachable from the catalog, each once.
std::vector<GADict> ShadingDictionaries(const GADoc& doc);

// Each shading's function of one input, or its one-output functions of one
// input; `skipped` counts the shadings whose functions take other inputs
// (function-based shadings) or cannot be made.
std::vector<std::vector<std::shared_ptr<KvelPaint::ColorFunction>>> ShadingColorFunctions(const GADoc& doc,
                                                                                           int& skipped);

}  // namespace kvelpainttest
