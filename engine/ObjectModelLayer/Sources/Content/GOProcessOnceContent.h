#pragma once
// The content of a page or form walked in one pass: the parser appends each
// top-level object, which is visited at once and then deleted, so that
// memory does not grow with the page. Accepting the content itself visits
// nothing, so no object is visited twice.
#include "GOContent.h"

class GOProcessOnceContent : public GOContent {
public:
    static constexpr int32_t kKind = 11;
    // The kinds of a one-pass content of a page or of a form.
    static const GOTypeSet& PageTypeSet();
    static const GOTypeSet& FormTypeSet();

    // Feeds `visitor` with the content of `owner` (a page or a form; any
    // other owner gives a content of no kind).
    GOProcessOnceContent(GOContainer* owner, GOVisitor& visitor);
    ~GOProcessOnceContent() override;

    const GOTypeSet& GetTypeSet() const override { return fKinds; }
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;
    void Append(GOContentObject* child) override;

    GOVisitor& GetVisitor() const { return fVisitor; }

private:
    GOProcessOnceContent(const GOProcessOnceContent& other);

    GOTypeSet fKinds;
    GOVisitor& fVisitor;
};
