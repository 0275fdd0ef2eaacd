#pragma once
// The search for JavaScript actions in the places of a document, a page or
// an annotation where actions hang. Each find goes to a handler, which
// counts, removes or selects; the search changes nothing itself.
//
// The structures walked here come from the file: outline items, chains of
// Next actions and form-field Kids may refer back to themselves. Every walk
// keeps a record of the dictionaries it has met and takes each once, and
// none recurses, so a hostile file can neither loop nor exhaust the stack.
#include <functional>

#include "GADict.h"
#include "GName.h"

class GAObject;
class GOAnnotation;
class GODocument;
class GOPage;

class JavaScriptActionHandler {
public:
    virtual ~JavaScriptActionHandler();
    // An action that is, or whose Next chain holds, a JavaScript action is
    // stored in `container` under `key`.
    virtual void FoundAction(const GADict& container, const GName& key, const GADict& action) = 0;
    // The document's name dictionary holds a JavaScript name tree under
    // `key`.
    virtual void FoundNameTree(const GADict& names, const GName& key, const GADict& tree) = 0;
};

// True for a dictionary whose "S" is JavaScript, or one of whose Next
// actions (a dictionary or the elements of an array, followed on) is one.
bool IsJavaScriptAction(const GAObject& object);
// FoundAction when the container's value under the key is a dictionary
// that passes IsJavaScriptAction.
void CheckActionEntry(const GAObject& container, const GName& key, JavaScriptActionHandler& handler);
// CheckActionEntry for every entry of an additional-actions dictionary, in
// its order. The handler may remove the entries it is given.
void CheckAdditionalActions(const GAObject& actions, JavaScriptActionHandler& handler);
// The "A" entry of `item` and of every item after it ("Next") and below it
// ("First"), an item's children before the item itself.
void WalkOutlineActions(const GAObject& item, JavaScriptActionHandler& handler);
// The catalog's JavaScript name tree, its additional actions, the outline
// items' actions, the open action, and then, unless `withFormFields` is
// off, the additional actions of the interactive form's fields and their
// kids, in this order. The checks leave the fields out: they meet the
// fields that are on a page through their widget annotations.
void SearchDocumentJavaScript(GODocument* document, JavaScriptActionHandler& handler, bool withFormFields = true);
void SearchPageJavaScript(GOPage* page, JavaScriptActionHandler& handler);
void SearchAnnotationJavaScript(GOAnnotation* annotation, JavaScriptActionHandler& handler);

// The walks over file structures that the action checks share; each meets
// every dictionary once.
namespace GOVActionWalk {
// Every outline item from `item` on: through "First" before the item
// itself, then on to "Next".
void ForEachOutlineItem(const GAObject& item, const std::function<void(const GADict&)>& visit);
// The action and its Next chain, depth first in order; `visit` answers true
// to stop. Answers whether it was stopped.
bool ForEachChainedAction(const GAObject& action, const std::function<bool(const GADict&)>& visit);
// The form field and its Kids, depth first in order; `visit` answers true
// to stop. Answers whether it was stopped.
bool ForEachFormField(const GAObject& field, const std::function<bool(const GADict&)>& visit);
// ForEachFormField for every element of the "Fields" of the catalog's
// interactive form, in order, until `visit` answers true. Answers whether
// it was stopped.
bool ForEachInteractiveFormField(const GADict& catalog, const std::function<bool(const GADict&)>& visit);
}  // namespace GOVActionWalk
