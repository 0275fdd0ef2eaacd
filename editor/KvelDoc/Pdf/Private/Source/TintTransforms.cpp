/*
 * Composes PostScript calculator programs as text and wraps them in type 4 function streams whose
 * inputs are tints. The text builders choose between passing process tints straight to their CMYK
 * outputs and multiplying inks together; the Make functions hand the result to one shared stream
 * builder. The programs work on a stack that starts with the first separation's tint at the bottom
 * and the last on top, and must end with just the outputs, so the order of the separations matters
 * throughout.
 */
#include "TintTransforms.h"

#include <cstdio>
#include <stdexcept>

#include "GAArray.h"
#include "ColorConversions.h"
#include "GADict.h"
#include "GAName.h"
#include "GALZWFilter.h"
#include "GANumber.h"
#include "GBuffer.h"
#include "GName.h"
#include "GTable.h"
#include "Separation.h"

namespace KvelDoc {

namespace {

// Fixed notation with six decimals and no exponent: 0.5 gives "0.500000".
std::string Fixed(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// The stream's default notation of reals: up to six significant digits.
std::string Short(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The separation's CMYK appearance, four values.
std::vector<float> CmykOf(const KvelColor::Separation& separation) {
    std::vector<float> cmyk = separation.GetRepresentation().GetCmyk();
    cmyk.resize(4, 0.0f);
    return cmyk;
}

// Gives 0 to 3, the position among the DeviceCMYK outputs, or -1 for any other separation.
int32_t ProcessIndexOf(const KvelColor::Separation& separation) {
    const int32_t index = separation.GetIndex();
    return index >= 0 && index < 4 ? index : -1;
}

// An empty list would pass as all process, so the caller checks the list first.
bool AllKnownProcess(const SeparationRefs& separations) {
    for (const KvelColor::Separation* separation : separations) {
        if (ProcessIndexOf(*separation) < 0) return false;
        if (KvelColor::SeparationManager::InstanceFind(separation->GetName()) ==
            KvelColor::SeparationManager::Instance().end())
            return false;
    }
    return true;
}

// With two pairs the array is [0 1 0 1], one range per input or output.
GAArray UnitPairs(const GADoc& doc, size_t pairs) {
    GAArray array(doc, kGADirect);
    for (size_t i = 0; i < pairs; ++i) {
        array.Append(GANumber(doc, 0.0, kGADirect));
        array.Append(GANumber(doc, 1.0, kGADirect));
    }
    return array;
}

// A type 4 function must state its Range, and the number of pairs there fixes how many results are
// expected; the default of 4 is for DeviceCMYK.
GAStream CalculatorStream(const std::string& text, size_t inputs, const GADoc& doc, size_t outputs = 4) {
    GADict dict(doc, kGADirect);
    dict.Put(GName("FunctionType"), GANumber(doc, 4.0, kGADirect));
    dict.Put(GName("Domain"), UnitPairs(doc, inputs));
    dict.Put(GName("Range"), UnitPairs(doc, outputs));
    GTable<GAFilter> filters;
    filters.Append(GALZWFilter(1, 1, 8, 1, 1));
    const GBuffer data(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
    // The stream's last argument reaches the object factory as its raw
    // switch: 0 encodes the data through the filters. (Streams are always
    // indirect objects.)
    return GAStream(doc, dict, data, filters, 0);
}

void CheckSeparations(const SeparationRefs& separations) {
    if (separations.empty()) throw std::invalid_argument("a tint transform needs at least one separation");
    for (const KvelColor::Separation* separation : separations)
        if (separation == nullptr) throw std::invalid_argument("a tint transform of a missing separation");
}

}  // namespace

std::string MultiplyBlendText(const SeparationRefs& separations) {
    CheckSeparations(separations);
    const size_t n = separations.size();
    std::string text = "{\n";
    for (size_t c = 0; c < 4; ++c) {
        // The running product starts at 1.0 on top of the n tints, so tint j lies at index n - j.
        // Each ink multiplies in 1 - t·v: tints 0.5 and 0.4 with values 1 and 0.5 give 0.5 · 0.8 =
        // 0.4, and the output is 1 - 0.4 = 0.6.
        text += "1.0";
        for (size_t j = 0; j < n; ++j)
            text += " " + std::to_string(n - j) + " index " + Fixed(CmykOf(*separations[j])[c]) +
                    " mul 1.0 exch sub mul";
        // The roll tucks the finished output below the n tints but above the earlier outputs, so
        // the tints keep their indexes for the next colour and the outputs end up in CMYK order.
        text += " 1.0 exch sub " + std::to_string(n + 1) + " 1 roll\n";
    }
    for (size_t j = 0; j < n; ++j) text += "pop\n";
    return text + "}";
}

std::string ProcessPassText(const SeparationRefs& separations) {
    CheckSeparations(separations);
    const int32_t n = static_cast<int32_t>(separations.size());
    // The stack depth of each process colour's input, -1 where absent.
    int32_t depth[4] = {-1, -1, -1, -1};
    for (int32_t k = 0; k < n; ++k) {
        const int32_t index = ProcessIndexOf(*separations[static_cast<size_t>(k)]);
        if (index < 0) throw std::invalid_argument("the process pass of a spot separation");
        depth[index] = n - 1 - k;
    }
    // Tints given in CMYK order have falling depths. A depth that rises, as for black before cyan,
    // means the values must be rearranged, not just filled up with zeros.
    bool ordered = true;
    int32_t last = n;
    for (int32_t d : depth) {
        if (d < 0) continue;
        if (d > last) ordered = false;
        last = d;
    }
    std::string text = "{\n";
    if (ordered) {
        // Here i counts the tints that belong above the current slot, and a missing colour's zero
        // is slipped in beneath them. For cyan and black, i is 1 at magenta and at yellow, so "0.0
        // exch" runs twice and leaves C 0 0 K.
        int32_t i = n;
        for (int32_t d : depth) {
            if (d >= 0)
                --i;
            else if (i >= 2)
                text += "0.0 " + std::to_string(i + 1) + " 1 roll\n";
            else if (i == 1)
                text += "0.0 exch\n";
            else
                text += "0.0\n";
        }
    } else {
        // Each value pushed buries the tints one deeper, hence j + depth. For black then cyan the
        // stack K C grows to K C C 0 0 K; "6 -2 roll" brings the two original tints to the top,
        // and two pops leave C 0 0 K.
        for (int32_t j = 0; j < 4; ++j)
            text += depth[j] < 0 ? std::string("0.0\n") : std::to_string(j + depth[j]) + " index\n";
        text += std::to_string(n + 4) + " " + std::to_string(-n) + " roll\n";
        for (int32_t j = 0; j < n; ++j) text += "pop\n";
    }
    return text + "}";
}

std::string SeparationTintText(const KvelColor::Separation& separation) {
    std::string text = "{\n";
    const int32_t index = ProcessIndexOf(separation);
    if (index < 0) {
        // Each round leaves the product below and the tint back on top for the next colour; the
        // last pop drops the tint.
        for (float x : CmykOf(separation)) text += "dup " + Short(x) + " mul exch\n";
        text += "pop\n";
    } else {
        text += "0.0 0.0 0.0\n";
        // Rolling four values by the index lifts the tint from the bottom to its own slot: for
        // black, "4 3 roll" turns t 0 0 0 into 0 0 0 t.
        if (index != 0) text += "4 " + std::to_string(index) + " roll\n";
    }
    return text + "}";
}

const std::string& RegistrationTintText() {
    // One tint becomes two by dup, and "2 copy" doubles the pair to four.
    static const std::string text = "{ dup 2 copy }";
    return text;
}

std::string SeparationsTintText(const SeparationRefs& separations) {
    // Must come before the choice, which dereferences each separation.
    CheckSeparations(separations);
    return AllKnownProcess(separations) ? ProcessPassText(separations) : MultiplyBlendText(separations);
}

GAStream MakeSeparationsTintTransform(const SeparationRefs& separations, const GADoc& doc) {
    return CalculatorStream(SeparationsTintText(separations), separations.size(), doc);
}

GAStream MakeSeparationTintTransform(const KvelColor::Separation& separation, const GADoc& doc) {
    return CalculatorStream(SeparationTintText(separation), 1, doc);
}

GAStream MakeRegistrationTintTransform(const GADoc& doc) { return CalculatorStream(RegistrationTintText(), 1, doc); }

GAArray MakeDeviceNColorSpace(const SeparationRefs& separations, const GADoc& doc, int32_t mode) {
    GAArray names(doc, kGADirect);
    // The names stand in the same order as the tint transform's inputs, since a DeviceN colour
    // matches its components to both by position.
    for (const KvelColor::Separation* separation : separations) names.Append(NameFromText(separation->GetName(), doc));
    GAArray space(doc, mode);
    space.Append(GAName(doc, GBuffer("DeviceN"), kGADirect));
    space.Append(names);
    space.Append(GAName(doc, GBuffer("DeviceCMYK"), kGADirect));
    space.Append(MakeSeparationsTintTransform(separations, doc));
    return space;
}

// The program is not parsed here: the caller answers for it taking `inputs` values and leaving
// `outputs`.
GAStream MakeCalculatorFunction(const std::string& program, size_t inputs, size_t outputs, const GADoc& doc) {
    return CalculatorStream(program, inputs, doc, outputs);
}

}  // namespace KvelDoc
