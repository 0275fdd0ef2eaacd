#pragma once
// A form XObject placed by Do: an element that carries the graphics state
// in force at the Do, the form resource that every placement of the stream
// shares, and, once somebody asks for it, the content parsed from the form
// stream.
//
// Every change of the form dictionary is made on a private copy of the
// resource (copy-on-write), so other placements keep the old dictionary. A
// changed content is written back as a new form stream of the document,
// which then becomes this placement's resource.
//
// The content parser reads a form's content unless SetContentLoader
// installs another reader, and the content generator writes it back unless
// SetContentWriter installs another writer. Without a loader a form's
// content stays empty and is never written back, and without a writer
// nothing is written.
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "GBuffer.h"
#include "GDate.h"
#include "GMatrixBase.h"
#include "GOContainer.h"
#include "GOGraphicsState.h"
#include "GOTransparencyGroup.h"
#include "GOXObject.h"
#include "GRectBase.h"
#include "GString.h"
#include "GTable.h"

class GADoc;
class GOFormContent;
class GOFormResource;
class GOResourceManager;

class GOForm : public GOXObject, public GOContainer, public GOTransparencyGroup {
public:
    // Parses the form's stream into `content` (tracking is off meanwhile);
    // marks the content loaded only when the parse completed.
    typedef void (*ContentLoader)(GOForm& form, GOFormContent& content);
    // Writes `content` as content-stream bytes, naming its resources in
    // `manager` (between the manager's BeginGeneration and Commit).
    typedef void (*ContentWriter)(GOForm& form, GOFormContent& content, GOResourceManager& manager, GBuffer& out);

    static void SetContentLoader(ContentLoader loader);
    static ContentLoader GetContentLoader();
    static void SetContentWriter(ContentWriter writer);
    static ContentWriter GetContentWriter();

    // A placement without a resource, in the default graphics state.
    GOForm();
    // A new form in the document with that bounding box.
    GOForm(const GADoc& document, const GRectBase<double>& box);
    explicit GOForm(GOXObjectResource* resource);
    // Over the resource, painted in `state`.
    GOForm(GOXObjectResource* resource, const GOGraphicsState& state);
    // The copy for `strategy`: the resource as the strategy maps it, the
    // states copied, a parsed content cloned; no resource manager.
    GOForm(const GOForm& other, GOCloneStrategy& strategy);
    ~GOForm() override;

    static constexpr int32_t kKind = 28;
    // How many placements of forms a walk enters inside each other.
    static constexpr int32_t kMaxNesting = 64;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    // A form whose stream the walk is inside already is not entered again.
    void Accept(GOVisitor& visitor) override;
    // Tells the parent, and marks a parsed content modified; a form never
    // parsed is not parsed for it.
    void NotifyChange() override;
    // The resource's box mapped by the element's matrix.
    void GetBoundingBox(GRectBase<double>& out) const override;
    // A new resource: the content and the resource manager go.
    void SetResource(GOXObjectResource* resource) override;

    GOFormResource* GetFormResource() const;
    virtual void GetBBox(GRectBase<double>& out) const;
    // The form's own Matrix entry, the identity when it has none.
    virtual void GetFormMatrix(GMatrixBase<double>& out) const;
    virtual void SetFormMatrix(const GMatrixBase<double>& matrix);
    virtual void SetBBox(const GRectBase<double>& box);
    virtual GAObject GetOPI() const;
    virtual void SetOPI(const GAObject& opi);
    virtual void RemoveOPI();
    virtual int32_t GetStructParent() const;
    virtual void GetLastModified(GDate& out) const;
    // LastModified becomes the current time (a copy-on-write).
    void UpdateLastModified();
    // All six parts of the state: matrix, transparency and clip in the
    // element, line, colour and text in the form; nobody is told.
    virtual void SetFullGraphicsState(const GOGraphicsState& state);

    bool IsTransparencyGroup() const override;
    void RemoveTransparencyGroup() override;
    GOColorSpaceResource* GetGroupColorSpace() override;
    void SetGroupColorSpace(GOColorSpaceResource* space) override;
    bool IsKnockout() const override;
    void SetKnockout(bool knockout) override;
    bool IsIsolated() const override;
    void SetIsolated(bool isolated) override;

    // The parsed content, made (and parsed) on the first call.
    GOContent* GetContent() override;
    // Whether the content was made (without making it).
    bool HasContent() const { return fContent != nullptr; }
    // The manager of the form's Resources, falling back to the current page's.
    GOResourceManager* GetResourceManager() override;
    void GetInitialGraphicsState(GOGraphicsState& out) override;
    // A parsed, completely loaded content that was changed.
    bool IsContentModified() const;
    // Writes a changed content back as a new form stream (Flate-compressed
    // with `compress`); whether it wrote. Nothing without a writer.
    virtual bool WriteContent(bool compress);
    // Hands each object of the form's stream to the visitor as soon as it is
    // read and keeps none: the form stays without content.
    void ProcessContentOnce(GOVisitor& visitor);
    // A new, empty form in the strategy's target document over a deep copy
    // of this form's dictionary (its resources included): the element's
    // matrix, transparency state and clip copied for `strategy`, the default
    // line, colour and text states. The caller owns it.
    GOForm* CopyShellToDocument(GOCloneStrategy& strategy) const;

protected:
    // A plain copy: the resource and states shared; no content, no manager.
    GOForm(const GOForm& other);
    // The element of `other` copied for `strategy` over `resource`, in the
    // default line, colour and text states.
    GOForm(const GOForm& other, GOCloneStrategy& strategy, GOXObjectResource* resource);

private:
    // Gives this placement a private copy of its resource, copying only the
    // entries under `keys`, applies `change` to it and tells the parent.
    template <class Change>
    void CopyOnWrite(std::initializer_list<const char*> keys, Change change);
    // Stores a resource without dropping the content.
    void HoldResource(GOXObjectResource* resource);

    GOGraphicsState fStates;  // line, colour and text states at the Do
    std::unique_ptr<GOFormContent> fContent;
    std::unique_ptr<GOResourceManager> fManager;
};
