#pragma once
// The document model's public selection operations. Each works on one
// content: it notes the area of the current selection, gives every
// selectable object one new selected flag (saving the former one in the
// object's history), lets the selection policy tidy the result and, at the
// end of its scope, announces the union of the old and new selection areas
// once, as a selection change of the content.
#include <boost/function.hpp>

#include <cstdint>
#include <vector>

#include "Compound.h"
#include "Geometry.h"
#include "SelectionVisitor.h"

namespace KvelDoc {

class Content;

// How a selection combines with the one before: the new one replaces it, or
// toggles it. Other values change no flag.
struct SelectionMode {
    enum Type : int32_t { Replace = 0, Xor = 1 };
};

// Which objects an operation may select.
using SelectionFilter = SelectionPredicate;
// Run over a content after a pass, to tidy its result.
using SelectionPolicy = boost::function<void(Content&)>;
// One pass pushing one new flag on every selectable object.
using SelectionSelector = boost::function<void(Content&, SelectionMode::Type)>;

// The process-wide policy, a copy of it; replacing it releases the old one.
SelectionPolicy GetSelectionPolicy();
void SetSelectionPolicy(SelectionPolicy policy);

// The default policy: the first selected object on each path from the top
// passes its flag to its whole subtree; histories keep their depth.
void SelectDescendantsOfSelected(Content& content);

// Notes the content's selection box; at the end of the scope marks the
// selection stale and posts one selection change over the old and new
// boxes. A listener's exception passes, unless the scope is being left by
// one: then that first exception goes on and the listener's is dropped.
class SelectionChangeNotifier {
public:
    explicit SelectionChangeNotifier(Content& content);
    ~SelectionChangeNotifier() noexcept(false);
    SelectionChangeNotifier(const SelectionChangeNotifier&) = delete;
    SelectionChangeNotifier& operator=(const SelectionChangeNotifier&) = delete;

private:
    Content* fContent;
    KvelObj::Rectangle fArea;
    int fUncaught;
};

// The passes the operations are made of; none posts a change. A mode other
// than Replace and Xor changes no flag and adds no history entry.
void SelectTarget(Content& content, Selectable* target, SelectionMode::Type mode);
void SelectMatching(Content& content, SelectionFilter filter);
// Every object is deselected, whether the filter accepts it or not (so that
// an exclusive-or over it keeps every flag as it was); the filter is still
// asked of each.
void SelectNotMatching(Content& content, SelectionFilter filter);

void SelectObject(Content& content, Selectable* object, SelectionMode::Type mode, SelectionPolicy policy);
// Selects the topmost object hit that the filter accepts, else deselects;
// the hits stay at hand for stepping lower and higher.
void SelectAtPoint(Content& content, SelectionFilter filter, const KvelObj::Point& point, SelectionMode::Type mode,
                   SelectionPolicy policy);
// The leaf whose outline passes nearest, within the tolerance.
void SelectNearPoint(Content& content, SelectionFilter filter, const KvelObj::Point& point, int32_t tolerance,
                     SelectionMode::Type mode, SelectionPolicy policy);
void SelectInRectangle(Content& content, SelectionFilter filter, const KvelObj::Rectangle& rectangle,
                       SelectionMode::Type mode, SelectionPolicy policy);
// The source outlines lying inside the region; a null precision is 1.
std::vector<KvelObj::Outline*> SelectInsideOutline(Content& content, SelectionFilter filter,
                                                   const KvelObj::Rectangle& region, SelectionMode::Type mode,
                                                   const double* precision, SelectionPolicy policy);
void SelectAll(Content& content, SelectionFilter filter, SelectionPolicy policy);
void DeselectAll(Content& content, SelectionFilter filter, SelectionPolicy policy);
void InvertSelection(Content& content, SelectionFilter filter, SelectionPolicy policy);
void SelectParents(Content& content, SelectionFilter filter, SelectionPolicy policy);
// One history entry off every object.
void RestorePreviousSelection(Content& content);
// One history entry off every object, keeping (saved OR current); an object
// with nothing saved keeps its flag.
void MergeWithPreviousSelection(Content& content);
void ChangeSelection(Content& content, SelectionAction action);
// The hit above or below the one selected last at the point clicked; nothing
// at all at the ends or after another selection of the content.
void SelectHigher(Content& content);
void SelectLower(Content& content);

}  // namespace KvelDoc
