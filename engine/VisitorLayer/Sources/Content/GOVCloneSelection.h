#pragma once
// Copies the selected objects of a page into free-standing copies that
// carry the transformation they were drawn under, so that each can stand on
// another page on its own: the grab tool keeps the top-level copies as the
// objects of "Add copied graphics". Selected forms and marked-content
// sections are copied as containers that receive the copies of their
// selected children, so the nesting of the selection survives.
//
// The lists hold plain pointers: nested copies belong to their container
// copies, top-level copies to the root target when there is one, otherwise
// to the caller, who finds them in the list of top-level copies. Without a
// root target and without that list nothing is copied at the top level
// (nothing would own the copies).
#include <cstdint>
#include <vector>

#include "GADoc.h"
#include "GOVInform.h"
#include "GTable.h"

class GOCloneStratSelMergeRes;
class GOContent;
class GOContentObject;
class GOObject;

class GOVCloneSelection : public GOVDefaultInform {
public:
    static constexpr int32_t kIdentity = 4343;

    // Resources of the copies are merged into `target`; either list may be
    // null.
    GOVCloneSelection(const GADoc& target, GTable<GOObject*>* allCopies, GTable<GOObject*>* topLevelCopies);
    // The same root, lists and flag, a clone strategy of its own on the
    // same document, no open containers.
    GOVCloneSelection(const GOVCloneSelection& other);
    ~GOVCloneSelection() override;

    GOVisitorBase* Clone() const override { return new GOVCloneSelection(*this); }
    int32_t GetVersion() const override { return 1; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    // The copies change the document they are merged into.
    bool ChangesDocument() const override { return true; }

    // Where top-level copies are appended (null: nowhere).
    void SetRootTarget(GOContent* root) { fRoot = root; }
    // With the flag the page's viewer matrix (inside containers, the
    // undoing of the page's /Rotate) is part of the baked transformation.
    void SetViewerSpace(bool on) { fViewerSpace = on; }

    void InformContentObject(GOContentObject* object) override;
    void InformSubPath(GOSubPath* object) override;
    void InformPath(GOPath* object) override;
    void InformBeginForm(GOForm* object) override;
    void InformBeginMarkedContainer(GOMarkedContainer* object) override;
    void InformEndForm(GOForm* object) override;
    void InformEndMarkedContainer(GOMarkedContainer* object) override;

    // How many containers are open (0 after a balanced visit).
    int32_t GetOpenCount() const { return static_cast<int32_t>(fOpen.size()); }

private:
    struct Open {
        GOObject* source;          // the selected container
        const GOContent* content;  // its content, as the walk enters it
        GOContent* target;         // the content of its copy
    };

    // Whether a copy made now would have an owner.
    bool CanPlace() const;
    // Bakes the transformation into `copy` (owned from here on) and puts it
    // where it belongs.
    void Place(GOContentObject* copy);
    void Close(GOObject* source);

    GADoc fTarget;
    GOCloneStratSelMergeRes* fStrategy;
    GOContent* fRoot = nullptr;
    GTable<GOObject*>* fAll;
    GTable<GOObject*>* fTop;
    bool fViewerSpace = false;
    std::vector<Open> fOpen;
};
