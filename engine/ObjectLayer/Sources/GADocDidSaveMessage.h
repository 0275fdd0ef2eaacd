#pragma once
// Sent after a save completed and the document was loaded again from the
// saved file.
#include "GADoc.h"

class GADocDidSaveMessage {
public:
    explicit GADocDidSaveMessage(const GADoc& doc) : fDoc(doc) {}

    const GADoc& GetDoc() const { return fDoc; }

private:
    GADoc fDoc;
};
