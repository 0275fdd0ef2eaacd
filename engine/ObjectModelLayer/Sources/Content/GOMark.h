#pragma once
// A marked-content point (MP, DP), and the tag and property list that a
// marked-content section (BMC, BDC) carries. The property list is either a
// resource named in the resources' "Properties" dictionary or a dictionary
// given in place; at most one of the two is held.
#include "GADict.h"
#include "GBuffer.h"
#include "GOContentObject.h"
#include "GSharedObject.h"

class GOPropertiesResource;

class GOMark : public GOContentObject {
public:
    // The tag alone (empty for a mark made without one).
    explicit GOMark(const GBuffer& tag = GBuffer());
    // With the property list of a resource; none means no properties.
    GOMark(const GBuffer& tag, GOPropertiesResource* properties);
    // With a property list given in place.
    GOMark(const GBuffer& tag, const GADict& properties);
    // The copy of a clone: the resource copied by the strategy; the inline
    // dictionary shared, or deep-copied into the target document when the
    // strategy copies deeply.
    GOMark(const GOMark& other, GOCloneStrategy& strategy);
    ~GOMark() override;

    static constexpr int32_t kKind = 16;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    // Hands the properties resource to the visitor's strategy (taking a
    // recorded replacement when the mark is selected), then VisitMark.
    void Accept(GOVisitor& visitor) override;

    virtual bool HasProperties() const { return fHasProperties; }
    virtual const GBuffer& GetTag() const { return fTag; }
    // The property list (the resource's dictionary or the inline one); an
    // empty handle without properties.
    virtual void GetProperties(GAObject& out) const;
    virtual GOPropertiesResource* GetPropertiesResource() const { return fResource.Get(); }
    // A dictionary in memory is kept in place, a dictionary of the file
    // becomes a properties resource; anything else removes the properties.
    virtual void SetProperties(const GAObject& object);
    // None removes the properties.
    virtual void SetPropertiesResource(GOPropertiesResource* resource);

    // The property list given in place (an empty handle when there is none).
    const GADict& GetInlineProperties() const { return fInline; }

protected:
    GOMark(const GOMark& other) = default;

private:
    GBuffer fTag;
    bool fHasProperties = false;
    GSharedObject<GOPropertiesResource> fResource;
    GADict fInline;
};
