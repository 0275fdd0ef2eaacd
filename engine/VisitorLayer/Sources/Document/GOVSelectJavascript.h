#pragma once
// Selection of the document, the pages and the annotations that hold
// JavaScript: the document's name tree of scripts, its additional, outline
// and open actions; a page's additional actions; an annotation's additional
// actions and its action. Form fields count through their widget
// annotations. Every other object is not selected. The search only notes
// the find; it changes nothing.
#include "GOVDefaultSelect.h"
#include "GOVJavaScriptSearch.h"

class GOVSelectJavascript : public GOVDefaultSelect, public JavaScriptActionHandler {
public:
    GOVSelectJavascript();
    GOVSelectJavascript(const GOVSelectJavascript& other) = default;

    GOVisitorBase* Clone() const override { return new GOVSelectJavascript(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    bool SelectDocument(GODocument* object) override;
    bool SelectBeginPage(GOPage* object) override;
    bool SelectAnnotation(GOAnnotation* object) override;

    void FoundAction(const GADict& container, const GName& key, const GADict& action) override;
    void FoundNameTree(const GADict& names, const GName& key, const GADict& tree) override;

    bool WasFound() const { return fFound; }

private:
    bool fFound = false;
};
