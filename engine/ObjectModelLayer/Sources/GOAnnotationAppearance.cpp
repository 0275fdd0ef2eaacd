/*
 * Wraps one appearance stream and reads its matrix and resources from the stream's dictionary on
 * demand. The resource manager is built once, kept, and deleted with the appearance.
 */
#include "GOAnnotationAppearance.h"

#include "GAArray.h"
#include "GADict.h"
#include "GAValueUtilities.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GOContent.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOResourceManager.h"
#include "GOVisitor.h"

// Any kind but 'D' and 'R' is stored as 'N', so 'X' becomes 'N'.
GOAnnotationAppearance::GOAnnotationAppearance(const GAStream& stream, char kind, const GBuffer& state,
                                               GOAnnotation* annotation)
    : fStream(stream), fKind(kind == 'D' || kind == 'R' ? kind : 'N'), fState(state), fAnnotation(annotation) {}

GOAnnotationAppearance::~GOAnnotationAppearance() { delete fResources; }

void GOAnnotationAppearance::GetMatrix(GMatrixBase<double>& out) const {
    // Set before the early returns, so an invalid stream or a non-array Matrix also leaves the
    // identity.
    out = GMatrixBase<double>();
    if (!fStream.IsValid()) return;
    GADict dict;
    fStream.GetDict(dict);
    GAObject matrix;
    dict.Get(matrix, GName("Matrix"));
    if (matrix.GetType() != kGAArray) return;
    double m[6];
    ::GetMatrix(GAArray(matrix), m[0], m[1], m[2], m[3], m[4], m[5]);
    out = GMatrixBase<double>(m[0], m[1], m[2], m[3], m[4], m[5]);
}

GOResourceManager* GOAnnotationAppearance::GetResourceManager() {
    // An invalid stream gives null and caches nothing, so callers must expect null.
    if (fResources || !fStream.IsValid()) return fResources;
    GADict dict;
    fStream.GetDict(dict);
    if (dict.Has(GName("Resources"))) {
        GADict resources;
        dict.GetDict(resources, GName("Resources"));
        fResources = new GOResourceManager(resources);
    } else {
        fResources = new GOResourceManager(fStream.GetDoc());
    }
    // The page is looked up only while the manager is being made; later calls return the cached
    // manager unchanged.
    GOPage* page = fAnnotation ? fAnnotation->GetPage() : nullptr;
    if (page) fResources->SetParent(page->GetResourceManager(), false);
    return fResources;
}

void GOAnnotationAppearance::VisitContent(GOVisitor& visitor) {
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    // Only a strategy that declines kind 83 stops the visit; a visitor without a strategy still
    // gets the content.
    if (strategy && !strategy->WantsObject(GOTypeSet(83))) return;
    if (GOContent* content = GetContent()) content->Accept(visitor);
}
