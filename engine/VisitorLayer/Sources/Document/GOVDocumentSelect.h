#pragma once
// The base of the selections that decide on the document alone, from one
// property of it: the document test decides, and every object visited
// after it gets the same answer until the next document.
#include "GOVDefaultSelect.h"

class GODocument;
class GOObject;

class GOVDocumentSelect : public GOVDefaultSelect {
public:
    bool SelectDocument(GODocument* document) override;
    bool SelectObject(GOObject* object) override;

    bool GetLastResult() const { return fSelected; }

protected:
    // The answer for the document (never null).
    virtual bool Decide(GODocument& document) = 0;

private:
    bool fSelected = false;
};
