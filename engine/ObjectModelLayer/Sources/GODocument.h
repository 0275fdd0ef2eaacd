#pragma once
// A PDF document of the object model, over the object layer's document.
#include "GADoc.h"
#include "GOObject.h"

class GODocument : public GOObject {
public:
    // A document over no file.
    GODocument() = default;
    // Shares the handle; with `ownsOpen` the handle is opened once more now
    // and closed again when the document goes.
    GODocument(const GADoc& doc, bool ownsOpen);
    ~GODocument() override;

    static constexpr int32_t kKind = 2;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;

    const GADoc& GetGADoc() const { return fDoc; }
    GADoc& GetGADoc() { return fDoc; }

    // Copies "Resources", "MediaBox", "CropBox" and "Rotate" of every page
    // tree node down into the kids that lack them, then removes them from the
    // node. A node the object layer cannot read is left as it is.
    virtual void PushInheritedAttributes();

protected:
    GADoc fDoc;
    bool fOwnsOpen = false;
};
