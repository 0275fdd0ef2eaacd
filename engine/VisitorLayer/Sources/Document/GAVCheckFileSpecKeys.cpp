/*
 * Collects missing key names while walking the document and uses an exception to leave the walk
 * early. BeginDict throws it and Run catches it, so a walk started other than through Run has to
 * catch it itself.
 */
#include "GAVCheckFileSpecKeys.h"

#include "GADeepProcessingStrategy.h"
#include "GADict.h"
#include "GAVCheckFileSpecs.h"
#include "GAVNameTest.h"
#include "GException.h"

void GAVCheckFileSpecKeys::Run(const GADict& root) {
    if (!root.IsValid()) return;
    GADeepProcessingStrategy strategy;
    try {
        root.Accept(*this, strategy);
    } catch (const GAbortException&) {
        // Both keys are known missing: nothing more to learn.
    }
}

bool GAVCheckFileSpecKeys::Holds(const char* key) const {
    for (int32_t i = 0; i < fMissing.Count(); ++i)
        if (fMissing[i] == GBuffer(key)) return true;
    return false;
}

void GAVCheckFileSpecKeys::BeginDict(const GADict& dict) {
    if (!GAVCheckFileSpecs::IsFileSpec(dict) || GAVCheckFileSpecs::IsURLFileSpec(dict)) return;
    for (const char* key : {"F", "UF"})
        if (!GAVHasEntry(dict, key) && !Holds(key)) fMissing.Append(GBuffer(key));
    // Entries already in the caller's table count towards the two, so a table that is not empty
    // can end the walk early.
    if (fMissing.Count() >= 2) throw GAbortException();
}
