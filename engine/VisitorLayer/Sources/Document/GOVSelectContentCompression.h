#pragma once
// Selects the page and form contents whose content stream is not
// compressed: no filter, or ASCII encodings only. A page content counts when
// any of its streams is not compressed. Other contents are not selected.
#include "GOVDefaultSelect.h"

class GAStream;

class GOVSelectContentCompression : public GOVDefaultSelect {
public:
    GOVisitorBase* Clone() const override { return new GOVSelectContentCompression(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    bool SelectBeginPageContent(GOPageContent* object) override;
    bool SelectBeginFormContent(GOFormContent* object) override;

    static bool IsCompressed(const GAStream& stream);
};
