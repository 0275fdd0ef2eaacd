/*
 * Rewrites selected flags over a whole content in three ways: combining them with the saved state,
 * inverting them, and moving them up to enclosing groups. Each visitor relies on walk order:
 * entering an object sees its flag before its children are handled, and leaving it sees their
 * results. Where a group's flag depends on its children, a stack with one entry per open object
 * carries the answer up.
 */
#include "SelectionPasses.h"

#include <utility>
#include <vector>

#include "ContentClasses.h"

namespace KvelDoc {

namespace {

// The current flag replaced by the value, the history kept as it is.
void ReplaceSelectedFlag(Selectable& object, bool value) {
    object.PopSelection();
    object.PushSelection(value);
}

Selectable* SelectableParent(const Selectable& object) { return dynamic_cast<Selectable*>(object.GetParent()); }

class XorSelectionVisitor : public VisitorBase {
public:
    bool VisitSelectable(Selectable& object) override {
        const bool current = object.IsSelected();
        // The pop uncovers the older flag, which is both the other operand and the value the push
        // saves again, so the depth is unchanged. Current true over saved false gives true; true
        // over true gives false.
        object.PopSelection();
        object.PushSelection(current != object.IsSelected());
        return true;
    }
};

// A group stays selected only when every child of it ended selected.
class DeselectParentVisitor : public VisitorBase {
public:
    bool VisitSelectable(Selectable&) override {
        fChildDeselected.push_back(false);
        return true;
    }

    void LeaveSelectable(Selectable& object) override {
        if (fChildDeselected.empty()) return;
        if (fChildDeselected.back()) ReplaceSelectedFlag(object, false);
        fChildDeselected.pop_back();
        // Tested after the object's own flag may have been cleared, so one deselected leaf clears
        // its group, and that group in turn marks the next one up.
        if (!object.IsSelected() && !fChildDeselected.empty()) fChildDeselected.back() = true;
    }

private:
    std::vector<bool> fChildDeselected;
};

class InvertSelectionVisitor : public VisitorBase {
public:
    explicit InvertSelectionVisitor(SelectionPredicate filter) : fFilter(std::move(filter)) {}

    bool VisitSelectable(Selectable& object) override {
        const bool current = object.IsSelected();
        object.PushSelection(fFilter(object) ? !current : current);
        return true;
    }

    // The children's leaves run first, so a deselection climbs to the top.
    void LeaveSelectable(Selectable& object) override {
        if (object.IsSelected()) return;
        // The parent pushed its own flag on entry, so replacing it adds no entry. For an
        // unselected group of a selected A and an unselected B, all accepted, the group first
        // turns true, then leaving A sets it back to false.
        if (Selectable* parent = SelectableParent(object)) ReplaceSelectedFlag(*parent, false);
    }

private:
    SelectionPredicate fFilter;
};

// The state each object is tested in is the one before its own push.
class SelectParentVisitor : public VisitorBase {
public:
    explicit SelectParentVisitor(SelectionPredicate filter) : fFilter(std::move(filter)) {}

    bool VisitSelectable(Selectable& object) override {
        MarkEnclosingGroup(object);
        object.PushSelection(false);
        return true;
    }

    bool VisitGroup(Group& group) override {
        // Reads the group's old flag now, while its own push waits until the children have
        // reported. With A selected inside an inner group inside an outer one, only the inner
        // group becomes selected.
        MarkEnclosingGroup(group);
        fChildSelected.push_back(false);
        return true;
    }

    void LeaveGroup(Group& group) override {
        // The filter is asked only about groups that held a selected child.
        const bool value = fChildSelected.back() && fFilter(group);
        group.PushSelection(value);
        fChildSelected.pop_back();
    }

private:
    void MarkEnclosingGroup(const Selectable& object) {
        if (object.IsSelected() && !fChildSelected.empty()) fChildSelected.back() = true;
    }

    SelectionPredicate fFilter;
    std::vector<bool> fChildSelected;
};

}  // namespace

void ApplyXorSelection(Content& content) {
    XorSelectionVisitor exclusive;
    content.Accept(exclusive);
    // A second walk, so that groups are judged on flags that are already combined.
    DeselectParentVisitor parents;
    content.Accept(parents);
}

void InvertSelectionOf(Content& content, const SelectionPredicate& filter) {
    InvertSelectionVisitor visitor(filter);
    content.Accept(visitor);
}

void SelectParentsOf(Content& content, const SelectionPredicate& filter) {
    SelectParentVisitor visitor(filter);
    content.Accept(visitor);
}

}  // namespace KvelDoc
