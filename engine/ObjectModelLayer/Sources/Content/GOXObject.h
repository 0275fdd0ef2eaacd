#pragma once
// One placement of an XObject by Do: an element with its own matrix, clip
// and transparency state over the XObject resource that every placement of
// the same stream shares.
#include "GOElement.h"
#include "GSharedObject.h"

class GADoc;
class GODocument;
class GOXObjectResource;

class GOXObject : public GOElement {
public:
    // Over a new, empty XObject of the document.
    explicit GOXObject(GODocument& document);
    // Over an existing resource (null allowed for the early forms of the
    // kinds that derive from this one).
    explicit GOXObject(GOXObjectResource* resource);
    GOXObject(GOXObjectResource* resource, const GOGraphicsState& state);
    // The element copied for `strategy`, the resource as the strategy maps it.
    GOXObject(const GOXObject& other, GOCloneStrategy& strategy);
    ~GOXObject() override;

    static constexpr int32_t kKind = 27;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    // A plain XObject has no extent of its own: `out` stays as it is.
    void GetBoundingBox(GRectBase<double>& out) const override;
    // Whether `region` meets the bounding box, else the clip's answer.
    virtual bool HitTest(const GRectBase<double>& region) const;

    virtual GOXObjectResource* GetResource() const { return fResource.Get(); }
    virtual void SetResource(GOXObjectResource* resource);

protected:
    GOXObject() = default;
    // The element copied for `strategy` over another resource.
    GOXObject(const GOXObject& other, GOCloneStrategy& strategy, GOXObjectResource* resource);

    // Steps 1 to 4 of a visit: the clip, the resource once per walk, and the
    // replacement a selected placement takes.
    void ProcessResource(GOVisitor& visitor);
    // Steps 3 and 4 alone.
    void ProcessResourceChild(GOVisitor& visitor);
    // Holds `resource` without telling anybody.
    void SetResourceQuietly(GOXObjectResource* resource);

private:
    GSharedObject<GOXObjectResource> fResource;
};
