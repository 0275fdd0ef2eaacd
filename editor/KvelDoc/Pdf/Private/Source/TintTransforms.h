#pragma once
// Tint transforms written for the editor's separations: small PostScript
// calculator functions that map tints of separations onto DeviceCMYK.
// Spot inks overprint multiplicatively, each output c being
// 1 - Π (1 - t_j · v_jc) over the separations (v_jc the ink's CMYK value);
// process inks pass straight to their own outputs.
#include <string>
#include <vector>

#include "ColorList.h"
#include "GAArray.h"
#include "GADoc.h"
#include "GAStream.h"

namespace KvelColor {
class Separation;
}

namespace KvelDoc {

using SeparationRefs = std::vector<const KvelColor::Separation*>;

// The calculator texts, "{" to "}".
std::string MultiplyBlendText(const SeparationRefs& separations);
// Process separations only (a std::invalid_argument otherwise).
std::string ProcessPassText(const SeparationRefs& separations);
// The text of one separation onto DeviceCMYK.
std::string SeparationTintText(const KvelColor::Separation& separation);
// The registration colour "All": every output the tint.
const std::string& RegistrationTintText();

// The text MakeSeparationsTintTransform writes for the separations (the
// same choice and the same failures).
std::string SeparationsTintText(const SeparationRefs& separations);
// A type 4 function stream in `doc` (keys "FunctionType", "Domain" and
// "Range" in that order; LZW filter object, which the engine writes as
// Flate) for the separations in component order: the process pass when all
// are process separations the separation manager knows, else the multiply
// blend. A std::invalid_argument for a null separation or an empty list.
GAStream MakeSeparationsTintTransform(const SeparationRefs& separations, const GADoc& doc);
// The separations of the list's entries, in order; an entry without one
// raises the colour list's std::runtime_error.
template <class Policy>
GAStream MakeSeparationsTintTransformFromList(const KvelColor::ColorList<Policy>& list, const GADoc& doc) {
    SeparationRefs separations;
    for (const auto& entry : list) separations.push_back(&entry.GetSeparation());
    return MakeSeparationsTintTransform(separations, doc);
}
GAStream MakeSeparationTintTransform(const KvelColor::Separation& separation, const GADoc& doc);
GAStream MakeRegistrationTintTransform(const GADoc& doc);
// ["DeviceN" [names] "DeviceCMYK" tint transform] of the separations, each
// name the UTF-8 of the separation's name (a direct array unless `mode` is
// kGAIndirect).
GAArray MakeDeviceNColorSpace(const SeparationRefs& separations, const GADoc& doc, int32_t mode = kGADirect);
// A type 4 function stream of the program text (the same layout and
// filter), "Domain" and "Range" [0 1.0] per input and output.
GAStream MakeCalculatorFunction(const std::string& program, size_t inputs, size_t outputs, const GADoc& doc);

}  // namespace KvelDoc
