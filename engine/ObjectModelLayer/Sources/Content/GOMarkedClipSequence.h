#pragma once
// A marked-content sequence met while clipping is being built (before
// anything is painted): a clipping group of the clips and nested sequences
// inside the section, with the section's tag and property list. The parser
// converts each into a mark or a marked container once it knows what the
// section holds (GOConvertMarkedSequence).
#include "GADict.h"
#include "GBuffer.h"
#include "GOClippingGroup.h"

class GODocument;
class GOGraphicsState;
class GOMark;
class GOMarkedContainer;
class GOPropertiesResource;

class GOMarkedClipSequence : public GOClippingGroup {
public:
    // `point` for MP and DP, not for BMC and BDC.
    explicit GOMarkedClipSequence(const GBuffer& tag = GBuffer(), bool point = false);
    GOMarkedClipSequence(const GBuffer& tag, GOPropertiesResource* properties, bool point);
    GOMarkedClipSequence(const GBuffer& tag, const GADict& properties, bool point);
    GOMarkedClipSequence(const GOMarkedClipSequence& other, GOCloneStrategy& strategy);
    ~GOMarkedClipSequence() override;

    static constexpr int32_t kKind = 50;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;

    virtual const GBuffer& GetTag() const { return fTag; }
    virtual bool HasProperties() const { return fHasProperties; }
    // As GOMark::GetProperties.
    virtual void GetProperties(GAObject& out) const;
    virtual GOPropertiesResource* GetPropertiesResource() const { return fResource.Get(); }
    virtual bool IsPoint() const { return fPoint != 0; }
    const GADict& GetInlineProperties() const { return fInline; }

private:
    GBuffer fTag;
    bool fHasProperties = false;
    GSharedObject<GOPropertiesResource> fResource;
    GADict fInline;
    int32_t fPoint = 0;
};

// The mark of a point sequence: its tag and property list.
GOMark* GOMarkedSequenceToMark(const GOMarkedClipSequence& sequence);
// The container of a section: a colour retouch layer for the layer tag
// (numbered from `layerCounter`, which counts on, over the document's
// objects), a plain marked container for any other tag; its content is empty.
GOMarkedContainer* GOMarkedSequenceToContainer(const GOMarkedClipSequence& sequence, int32_t& layerCounter,
                                               GODocument* document);
// The content object a pending sequence becomes: a mark for a point;
// otherwise a container holding the converted nested sequences, while the
// clips met inside go into the graphics state's clip. Nested sequences are
// converted with a work list, however deep they go.
GOContentObject* GOConvertMarkedSequence(const GOMarkedClipSequence& sequence, GOGraphicsState& state,
                                         int32_t& layerCounter, GODocument* document);
