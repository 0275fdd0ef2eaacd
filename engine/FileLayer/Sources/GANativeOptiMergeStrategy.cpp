/*
 * Keeps a table of pairs of key and name, and answers from it whether a dictionary may be merged.
 * The constructor fills the table through AddExclusion, and MayMerge walks it in order until one
 * pair matches. One pointer in this file holds the installed strategy and owns it: installing
 * another, or none, deletes the former. The names need a valid scratch document, so the install
 * step looks for one first.
 */
#include "GANativeOptiMergeStrategy.h"

#include "GADeepEquivalenceStrategy.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAName.h"
#include "GAObjectImp.h"
#include "GAObjectLayer.h"
#include "GBuffer.h"

namespace {

GANativeOptiMergeStrategy* gStrategy = nullptr;

const char* const kTypes[] = {"Page", "Pages", "Annot"};

const char* const kAnnotationSubtypes[] = {
    "Text",      "Link",       "FreeText", "Line",   "Square",   "Circle",      "Highlight",
    "Underline", "Squiggly",   "StrikeOut", "Stamp", "Ink",      "Popup",       "FileAttachment",
    "Sound",     "Movie",      "Widget",   "PrinterMark", "Trapnet", "Polygon", "Polyline",
    "Caret",     "Screen",     "Watermark", "3D",    "Redact",   "Projection",  "RichMedia"};

}  // namespace

GANativeOptiMergeStrategy::GANativeOptiMergeStrategy() {
    const GADoc scratch = GetScratchDoc();
    if (!scratch.IsValid()) throw GAExLowLevelNative(1000102);
    const GName type("Type");
    const GName subtype("Subtype");
    // Each name as a direct and as an indirect object.
    for (const char* name : kTypes) {
        AddExclusion(type, GAName(scratch, GBuffer(name), kGADirect));
        AddExclusion(type, GAName(scratch, GBuffer(name), kGAIndirect));
    }
    for (const char* name : kAnnotationSubtypes) {
        AddExclusion(subtype, GAName(scratch, GBuffer(name), kGADirect));
        AddExclusion(subtype, GAName(scratch, GBuffer(name), kGAIndirect));
    }
}

GANativeOptiMergeStrategy::~GANativeOptiMergeStrategy() {}

// Called from the constructor, this runs as written here even when a derived class overrides it.
// Pairs are appended without a check for duplicates.
void GANativeOptiMergeStrategy::AddExclusion(const GName& key, const GAObject& value) {
    fExclusions.Append(Exclusion{key, value});
}

bool GANativeOptiMergeStrategy::MayMerge(const GAObject& object) {
    if (object.GetType() != kGADict) return true;
    const GADict dict(object);
    for (int32_t i = 0; i < fExclusions.Count(); ++i) {
        const Exclusion& exclusion = fExclusions[i];
        // A key the dictionary lacks rules the pair out before a value is fetched or compared.
        if (!dict.Has(exclusion.key)) continue;
        GAObject value;
        dict.Get(value, exclusion.key);
        GADeepEquivalenceStrategy equivalence;
        if (value.GetObjectImp()->IsEquivalent(exclusion.value, equivalence)) return false;
    }
    return true;
}

GANativeOptiMergeStrategy* GetOptiMergeStrategy() { return gStrategy; }

void SetOptiMergeStrategy(GANativeOptiMergeStrategy* strategy) {
    GANativeOptiMergeStrategy* previous = gStrategy;
    gStrategy = strategy;
    // Installing the strategy that is already in place must not delete it, as the pointer just
    // stored would then dangle.
    if (previous != strategy) delete previous;
}

void InstallOptiMergeStrategy() {
    if (!GetScratchDoc().IsValid()) {
        SetOptiMergeStrategy(nullptr);
        return;
    }
    SetOptiMergeStrategy(new GANativeOptiMergeStrategy());
}

void RemoveOptiMergeStrategy() { SetOptiMergeStrategy(nullptr); }
