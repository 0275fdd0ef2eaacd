#pragma once
// An XObject resource: the XObject's stream, shared by every Do that paints
// it. Image, form and PostScript XObject resources derive from it; a plain
// one stands for an XObject of a subtype the model does not handle.
#include <cstdint>

#include "GAStream.h"
#include "GOResource.h"

class GODocument;
class GADoc;
class GInStream;

class GOXObjectResource : public GOResource {
public:
    // Over an existing stream; the stream's readers fail with
    // GAExWrongObjectType when the object is none.
    explicit GOXObjectResource(const GAObject& stream);
    // A new, empty XObject in the document: an indirect stream whose
    // dictionary holds Type = XObject, entered in the object factory's cache.
    explicit GOXObjectResource(GODocument& document);
    explicit GOXObjectResource(const GADoc& document);
    ~GOXObjectResource() override;

    static constexpr int32_t kKind = 43;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    // The same stream cloned under the strategy's PDF strategy into its
    // target document, cached under the copy.
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    // The factory's XObject resource of the object as a stream.
    GOResource* CreateFromObject(const GAObject& object) const override;
    // The object as a stream becomes the resource's stream.
    void SetObject(const GAObject& object) override;

    // The integer value of the stream's Length.
    virtual int32_t GetLength() const;
    // The decoded data; the caller deletes the stream.
    virtual GInStream* OpenData() const;
    virtual GAStream GetStream() const;

    // The factory's resource of an XObject stream, by its Subtype: forms
    // give a form resource; every other subtype a plain XObject resource
    // until its own resource class makes itself. Cached under the stream.
    static GOXObjectResource* FromStream(const GAObject& stream);

protected:
    GOXObjectResource(const GOXObjectResource& other, const GAObject& stream);
    // A new empty indirect XObject stream in `document`.
    static GAObject NewEmptyStream(const GADoc& document);
};
