#pragma once
// One appearance stream of an annotation: its kind ('N', 'R' or 'D'), its
// state name (empty when the stream stands directly under the kind), its
// matrix, its resources and its parsed content. The resources fall back to
// those of the annotation's own page, so that an appearance read outside a
// page walk never borrows an unrelated page's resources. A changed content
// is written back as a new stream, which the annotation then stores.
#include <memory>

#include "GAStream.h"
#include "GBuffer.h"
#include "GMatrixBase.h"
#include "GOAppearanceContent.h"
#include "GOContainer.h"
#include "GRectBase.h"

class GOAnnotation;
class GOResourceManager;
class GOVisitor;

class GOAnnotationAppearance : public GOContainer {
public:
    // Writes `content` as content-stream bytes, naming its resources in
    // `manager`: the content generator unless another writer is installed.
    typedef void (*ContentWriter)(GOAppearanceContent& content, GOResourceManager& manager, GBuffer& out);
    // Without a writer no appearance is regenerated.
    static void SetContentWriter(ContentWriter writer);
    static ContentWriter GetContentWriter();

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
    // The stream's "BBox", normalised; false (and the empty box) when it
    // has none.
    bool GetBBox(GRectBase<double>& out) const;
    // From the appearance's space to the page's for an annotation of
    // `rect`: the Matrix, then the map of the box it makes of the BBox onto
    // the Rect (ISO 32000-1 12.5.5), so that a scaled, moved or turned
    // appearance fills its Rect. A side of no size is only moved.
    void GetPlacement(const GRectBase<double>& rect, GMatrixBase<double>& out) const;

    // The content parsed from the stream, made on the first call; it is
    // loaded only when the parse completed.
    GOAppearanceContent* GetContent() override;
    // Whether the content was made (without making it).
    bool HasContent() const { return fContent != nullptr; }
    // The manager of the stream's "Resources" (or an empty one), falling
    // back to the resources of the annotation's page. Made on the first call.
    GOResourceManager* GetResourceManager() override;
    // Offers the appearance's content to the visitor when its strategy
    // wants appearance content; a stream the walk is inside already is not
    // entered again.
    virtual void VisitContent(GOVisitor& visitor);
    // Writes a changed, completely read content back as a new stream
    // (Flate-compressed with `compress`), which this appearance then holds;
    // whether it wrote. Throws 1122101 when the document does not allow
    // changing annotations, leaving everything as it was.
    virtual bool Regenerate(bool compress);
    // The stream's "LastModified" becomes the current time.
    void TouchLastModified();

private:
    GAStream fStream;
    char fKind = 'N';
    GBuffer fState;
    GOAnnotation* fAnnotation = nullptr;  // not owned: the annotation owns this
    std::unique_ptr<GOAppearanceContent> fContent;
    GOResourceManager* fResources = nullptr;  // owned
};
