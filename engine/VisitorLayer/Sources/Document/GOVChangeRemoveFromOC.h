#pragma once
// Fix that takes the selected objects out of every layer (identity 4516):
// each "OC" marked-content sequence around a selected object is replaced by
// the selected objects, now outside the layer, between copies of the
// sequence that keep the unselected ones; annotations lose their "OC"
// entry. The layer move placed before it pushes the marking of enclosing
// containers down first (GOVChangeMoveOCToContents).
//
// Forms can draw themselves: the passes keep the forms they are inside and
// a depth limit, and end cleanly on a cycle.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "GOVChange.h"

class GOAnnotation;
class GOContent;
class GOContentObject;
class GOForm;
class GOMarkedContainer;

// The forms whose content a layer pass rewrote; shared by the move and the
// removal of one chain.
typedef std::set<const void*> GOVOCFormRecord;

class GOVChangeRemoveFromOC : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4516;
    static constexpr int32_t kMaxDepth = 64;

    GOVChangeRemoveFromOC();
    GOVChangeRemoveFromOC(const GOVChangeRemoveFromOC& other);

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    // The move, its own step, each behind a preparing selection and followed
    // by a pop of it.
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;

    // Runs the unwrap pass; 3 only when the page changed.
    int32_t ChangeBeginPage(GOPage* page) override;
    int32_t ChangeContentObject(GOContentObject* object) override;
    int32_t ChangeBeginMarkedContainer(GOMarkedContainer* object) override;
    int32_t ChangeBeginForm(GOForm* object) override;
    int32_t ChangeAnnotation(GOAnnotation* object) override;

    void SetSharedRecord(const std::shared_ptr<GOVOCFormRecord>& record) { fShared = record; }

    // The pass over one content; whether it changed anything.
    bool Unwrap(GOContent* content);

private:
    // Answers true ("replace") when the objects of `out` take P's place.
    bool Extract(GOContentObject* object, std::vector<GOContentObject*>& out);
    void Split(GOMarkedContainer* sequence, std::vector<GOContentObject*>& out);

    std::shared_ptr<GOVOCFormRecord> fShared;
    GOVOCFormRecord fOwn;
    std::vector<const void*> fFormPath;  // forms being entered, for cycles
    int32_t fLayerLevel = 0;
    int32_t fDepth = 0;
    bool fChanged = false;
};

// The internal step before the removal: pushes the "OC" marking of
// containers (forms, nested marked content) down onto the objects inside
// them (identity 4517, not registered).
class GOVChangeMoveOCToContents : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4517;

    explicit GOVChangeMoveOCToContents(const std::shared_ptr<GOVOCFormRecord>& record = nullptr);
    GOVChangeMoveOCToContents(const GOVChangeMoveOCToContents& other);

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;

    int32_t ChangeBeginPage(GOPage* page) override;

    // The pass over one content under the chain of wrappers (none when
    // empty); whether it changed anything.
    bool Push(GOContent* content, const std::vector<GOMarkedContainer*>& wrappers);

private:
    bool Lift(GOContentObject* object, const std::vector<GOMarkedContainer*>& wrappers,
              std::vector<GOContentObject*>& out);

    std::shared_ptr<GOVOCFormRecord> fShared;
    std::vector<const void*> fFormPath;
    int32_t fDepth = 0;
    bool fChanged = false;
};
