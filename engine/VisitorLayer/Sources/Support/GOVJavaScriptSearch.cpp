#include "GOVJavaScriptSearch.h"

#include <set>
#include <utility>
#include <vector>

#include "GAArray.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAName.h"
#include "GOAnnotation.h"
#include "GOVDocumentSupport.h"
#include "GODocument.h"
#include "GOPage.h"

namespace {

// Depth first in order over a graph of dictionaries, from each start in
// turn: `children` lists the dictionaries below one; each dictionary is met
// once over all the starts, so starts that share their trees (a field listed
// many times) cost no more than one walk.
bool GOVJSPreorder(const std::vector<GAObject>& starts,
                   const std::function<void(const GADict&, std::vector<GAObject>&)>& children,
                   const std::function<bool(const GADict&)>& visit) {
    // The handles met are kept, so that no address in `seen` is reused.
    std::set<const GAObjectImp*> seen;
    std::vector<GAObject> kept;
    std::vector<GAObject> stack(starts.rbegin(), starts.rend());
    while (!stack.empty()) {
        const GAObject object = stack.back();
        stack.pop_back();
        if (!object.IsValid() || object.GetType() != kGADict || !seen.insert(object.GetObjectImp()).second) continue;
        kept.push_back(object);
        const GADict dict(object);
        if (visit(dict)) return true;
        std::vector<GAObject> below;
        children(dict, below);
        stack.insert(stack.end(), below.rbegin(), below.rend());
    }
    return false;
}

// The value under `key` when it is a dictionary, or the dictionaries of an
// array under it.
void GOVJSDictsUnder(const GADict& dict, const char* key, std::vector<GAObject>& out) {
    GAObject value;
    GOVDocumentSupport::ReadEntry(dict, GName(key), value);
    if (value.GetType() == kGADict) {
        out.push_back(value);
    } else if (value.GetType() == kGAArray) {
        const GAArray array(value);
        for (int32_t i = 0; i < array.GetCount(); ++i) {
            GAObject element;
            GOVDocumentSupport::ReadElement(array, i, element);
            if (element.GetType() == kGADict) out.push_back(element);
        }
    }
}

}  // namespace

JavaScriptActionHandler::~JavaScriptActionHandler() = default;

namespace GOVActionWalk {

void ForEachOutlineItem(const GAObject& item, const std::function<void(const GADict&)>& visit) {
    // Each frame is an item whose children are walked first; it is visited
    // when they are done, and then gives way to its Next.
    struct Frame {
        GAObject item;
        bool childrenDone;
    };
    std::set<const GAObjectImp*> seen;
    std::vector<GAObject> kept;
    std::vector<Frame> stack{{item, false}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (!frame.childrenDone) {
            if (!frame.item.IsValid() || frame.item.GetType() != kGADict ||
                !seen.insert(frame.item.GetObjectImp()).second) {
                stack.pop_back();
                continue;
            }
            frame.childrenDone = true;
            kept.push_back(frame.item);
            GAObject first;
            GOVDocumentSupport::ReadEntry(GADict(frame.item), GName("First"), first);
            stack.push_back({first, false});
            continue;
        }
        const GADict dict(frame.item);
        stack.pop_back();
        visit(dict);
        GAObject next;
        GOVDocumentSupport::ReadEntry(dict, GName("Next"), next);
        stack.push_back({next, false});
    }
}

bool ForEachChainedAction(const GAObject& action, const std::function<bool(const GADict&)>& visit) {
    return GOVJSPreorder(
        {action}, [](const GADict& dict, std::vector<GAObject>& out) { GOVJSDictsUnder(dict, "Next", out); }, visit);
}

namespace {

bool GOVJSFormFields(const std::vector<GAObject>& fields, const std::function<bool(const GADict&)>& visit) {
    return GOVJSPreorder(
        fields,
        [](const GADict& dict, std::vector<GAObject>& out) {
            GAObject kids;
            GOVDocumentSupport::ReadEntry(dict, GName("Kids"), kids);
            if (kids.GetType() == kGAArray) GOVJSDictsUnder(dict, "Kids", out);
        },
        visit);
}

}  // namespace

bool ForEachFormField(const GAObject& field, const std::function<bool(const GADict&)>& visit) {
    return GOVJSFormFields({field}, visit);
}

bool ForEachInteractiveFormField(const GADict& catalog, const std::function<bool(const GADict&)>& visit) {
    if (!catalog.IsValid()) return false;
    GAObject form;
    GOVDocumentSupport::ReadEntry(catalog, GName("AcroForm"), form);
    GAObject fields;
    if (form.GetType() == kGADict) GOVDocumentSupport::ReadEntry(GADict(form), GName("Fields"), fields);
    if (fields.GetType() != kGAArray) return false;
    const GAArray list(fields);
    std::vector<GAObject> roots;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        GAObject field;
        GOVDocumentSupport::ReadElement(list, i, field);
        roots.push_back(field);
    }
    return GOVJSFormFields(roots, visit);
}

}  // namespace GOVActionWalk

bool IsJavaScriptAction(const GAObject& object) {
    return GOVActionWalk::ForEachChainedAction(
        object, [](const GADict& action) { return GOVDocumentSupport::NameEntryIs(action, "S", "JavaScript"); });
}

void CheckActionEntry(const GAObject& container, const GName& key, JavaScriptActionHandler& handler) {
    if (!container.IsValid() || container.GetType() != kGADict) return;
    const GADict dict(container);
    GAObject value;
    GOVDocumentSupport::ReadEntry(dict, key, value);
    if (value.GetType() == kGADict && IsJavaScriptAction(value)) handler.FoundAction(dict, key, GADict(value));
}

void CheckAdditionalActions(const GAObject& actions, JavaScriptActionHandler& handler) {
    if (!actions.IsValid() || actions.GetType() != kGADict) return;
    // The keys first: the handler may remove entries.
    std::vector<GName> keys;
    {
        GADictIterator it{GADict(actions)};
        GName key("AA");
        while (it.NextKey(key)) keys.push_back(key);
    }
    for (const GName& key : keys) CheckActionEntry(actions, key, handler);
}

void WalkOutlineActions(const GAObject& item, JavaScriptActionHandler& handler) {
    GOVActionWalk::ForEachOutlineItem(item, [&](const GADict& each) { CheckActionEntry(each, GName("A"), handler); });
}

void SearchDocumentJavaScript(GODocument* document, JavaScriptActionHandler& handler, bool withFormFields) {
    if (!document) return;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    if (!catalog.IsValid()) return;
    GAObject names;
    GOVDocumentSupport::ReadEntry(catalog, GName("Names"), names);
    if (names.GetType() == kGADict) {
        GAObject tree;
        GOVDocumentSupport::ReadEntry(GADict(names), GName("JavaScript"), tree);
        if (tree.GetType() == kGADict) handler.FoundNameTree(GADict(names), GName("JavaScript"), GADict(tree));
    }
    GAObject actions;
    GOVDocumentSupport::ReadEntry(catalog, GName("AA"), actions);
    CheckAdditionalActions(actions, handler);
    GAObject outlines;
    GOVDocumentSupport::ReadEntry(catalog, GName("Outlines"), outlines);
    WalkOutlineActions(outlines, handler);
    CheckActionEntry(catalog, GName("OpenAction"), handler);
    if (!withFormFields) return;
    // The scripts of form fields (calculation, format, keystroke ...) hang
    // at the fields' own additional actions, which no page or annotation
    // reaches when the field is not itself a widget on a page: a removal of
    // the document's JavaScript that passed them over would leave scripts
    // behind.
    GOVActionWalk::ForEachInteractiveFormField(catalog, [&](const GADict& field) {
        GAObject fieldActions;
        GOVDocumentSupport::ReadEntry(field, GName("AA"), fieldActions);
        CheckAdditionalActions(fieldActions, handler);
        return false;
    });
}

void SearchPageJavaScript(GOPage* page, JavaScriptActionHandler& handler) {
    if (!page || !page->GetDict().IsValid()) return;
    GAObject actions;
    GOVDocumentSupport::ReadEntry(page->GetDict(), GName("AA"), actions);
    CheckAdditionalActions(actions, handler);
}

void SearchAnnotationJavaScript(GOAnnotation* annotation, JavaScriptActionHandler& handler) {
    if (!annotation || !annotation->GetDict().IsValid()) return;
    GAObject actions;
    GOVDocumentSupport::ReadEntry(annotation->GetDict(), GName("AA"), actions);
    CheckAdditionalActions(actions, handler);
    CheckActionEntry(annotation->GetDict(), GName("A"), handler);
}
