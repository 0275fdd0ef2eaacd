#pragma once
// One appearance stream of an annotation: its kind ('N', 'R' or 'D'), its
// state name (empty when the stream stands directly under the kind), its
// matrix and its resources. The resources fall back to those of the
// annotation's own page, so that an appearance read outside a page walk
// never borrows an unrelated page's resources.
#include "GAStream.h"
#include "GBuffer.h"
#include "GMatrixBase.h"
#include "GOContainer.h"

class GOAnnotation;
class GOResourceManager;
class GOVisitor;

class GOAnnotationAppearance : public GOContainer {
public:
    GOAnnotationAppearance() = default;
    // An appearance of `annotation` (not owned; null allowed).
    GOAnnotationAppearance(const GAStream& stream, char kind, const GBuffer& state, GOAnnotation* annotation);
    GOAnnotationAppearance(const GOAnnotationAppearance&) = delete;
    GOAnnotationAppearance& operator=(const GOAnnotationAppearance&) = delete;
    ~GOAnnotationAppearance() override;

    const GAStream& GetStream() const { return fStream; }
    char GetKind() const { return fKind; }
    const GBuffer& GetState() const { return fState; }

    // The stream's "Matrix", the identity when it has none.
    virtual void GetMatrix(GMatrixBase<double>& out) const;
    // The manager of the stream's "Resources" (or an empty one), falling
    // back to the resources of the annotation's page. Made on the first call.
    GOResourceManager* GetResourceManager() override;
    // Offers the appearance's content to the visitor when its strategy
    // wants appearance content.
    virtual void VisitContent(GOVisitor& visitor);

private:
    GAStream fStream;
    char fKind = 'N';
    GBuffer fState;
    GOAnnotation* fAnnotation = nullptr;  // not owned: the annotation owns this
    GOResourceManager* fResources = nullptr;  // owned
};
