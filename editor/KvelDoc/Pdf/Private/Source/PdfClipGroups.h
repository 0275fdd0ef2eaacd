#pragma once
// Clips read from the engine become clipping groups after the reading.
// While a content is read every object gets the list of engine clips in
// force for it ("CliO") and each clip a score: how many objects' lists hold
// it, each counted by the length of the list. Three passes then turn the
// flat lists into nested groups: the first orders each list from the most
// widely shared clip down and hoists the clips all children of a group
// share onto the group ("CliC"); the second pushes such clips back down
// into a lone child group and makes the clips a child group shares with
// its neighbour its own; the third makes the groups, so that consecutive
// objects whose lists begin alike share their outer clipping groups.
//
// Files nest marked content deeply: every walk here runs without recursion.
#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_set>
#include <vector>

#include "BasicProperties.h"
#include "ClipLists.h"
#include "ContentClasses.h"
#include "Uni16String.h"
#include "Visitor.h"

namespace KvelSys {
class StatusReporting;
}

namespace KvelDoc {

class Content;
class ContentObject;
class Document;
class Group;

constexpr long ClipSetKey(const char (&code)[5]) {
    return static_cast<long>((static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
                             (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
                             (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
                             static_cast<uint32_t>(static_cast<unsigned char>(code[3])));
}
// The object's own clips, over the object as a whole.
constexpr long kOwnClipsKey = ClipSetKey("CliO");
// On a group or a content: the clips over all of its children.
constexpr long kChildClipsKey = ClipSetKey("CliC");

// Engine clip -> score; a clip missing counts 0.
using ClipScores = std::map<const GOClippingObject*, uint32_t>;

// The set under the key; an empty set is stored first when there is none.
ClipList& GetClipSet(KvelProp::BasicProperties<long>& properties, long key);
void SetClipSet(KvelProp::BasicProperties<long>& properties, long key, const ClipList& clips);
// Adds the set's size to the score of each of its clips.
void AddClipScores(const ClipList& clips, ClipScores& scores);
// Stores the set as the object's own clips and scores them.
void RecordObjectClips(ContentObject& object, const ClipList& clips, ClipScores& scores);
// The transformation stored under the name; the identity is stored first
// when the name has none.
KvelObj::Transformation GetInitialTransformation(KvelProp::BasicProperties<KvelSys::Core::uni16string>& properties,
                                                 const KvelSys::Core::uni16string& name);

// The visits Accept would make, in its order, without recursion: the
// begin visit of each object, its children (as they are once that visit
// returned) when it answered true, then its end visit.
void AcceptWithoutRecursion(Content& content, VisitorBase& visitor);

// First pass: orders every object's clips by descending score and hoists
// the clips shared by all children of a group, or of the page, onto it.
// Forms are not entered; their own clips are ordered.
class PdfSortClipsAndAssignToGroups : public VisitorBase {
public:
    explicit PdfSortClipsAndAssignToGroups(const ClipScores& scores) : fScores(scores) {}

    bool VisitForm(Form& object) override;
    bool VisitGroup(Group& object) override;
    bool VisitContentObject(ContentObject& object) override;
    void LeaveForm(Form& object) override;
    void LeaveGroup(Group& object) override;
    void LeavePageContent(PageContent& object) override;

private:
    void Sort(ContentObject& object);
    const ClipScores& fScores;
};

// Second pass: a lone child group takes its parent's hoisted clips; a
// child group takes as its own the clips it shares with its neighbour.
// Forms are not entered.
class PdfClipsAreSecondClassCitizens : public VisitorBase {
public:
    bool VisitForm(Form& object) override;
    bool VisitGroup(Group& object) override;
    bool VisitPageContent(PageContent& object) override;
};

// Third pass: makes the clipping groups and moves the objects into them.
class PdfClippingGroupCreator : public VisitorBase {
public:
    // The reporter, when given, runs a phase of 20 over the groups.
    PdfClippingGroupCreator(Document& document, KvelSys::StatusReporting* reporter, size_t groups);
    ~PdfClippingGroupCreator() override;
    PdfClippingGroupCreator(const PdfClippingGroupCreator&) = delete;
    PdfClippingGroupCreator& operator=(const PdfClippingGroupCreator&) = delete;

    bool VisitContent(Content& object) override;
    bool VisitGroup(Group& object) override;

    size_t GetCreatedCount() const { return fCreated.size(); }

private:
    struct Entry {
        Group* group;                 // null: the content's top level
        const GOClippingObject* clip;  // the engine clip the group stands for
        ContentObject* clipObject;     // the group's editable clip, its last child
        bool isNew;
    };

    void OpenClipGroups(const ClipList& clips);
    void MoveIntoClipGroup(ContentObject& object, const Entry& entry);
    void HandleChildren(const std::vector<ContentObject*>& children, bool report);
    void StepProgress();
    bool IsCreated(const ContentObject* object) const { return fCreated.count(object) != 0; }

    Document& fDocument;
    KvelSys::StatusReporting* fReporter;
    double fAccumulated = 0, fReported = 0, fStep = 0;
    Content* fContent = nullptr;
    ContentObject* fInsertion = nullptr;
    std::unordered_set<const ContentObject*> fCreated;
    std::vector<Entry> fStack;
};

// Counts the groups of a content (layers, forms and marked groups too).
class PdfGroupCounter : public VisitorBase {
public:
    bool VisitGroup(Group& object) override;
    size_t count = 0;
};

// Clipping groups that hold nothing but a clip and one image, shading or
// stencil-masked object become that clip filled as the object was; a
// shading operator under an outer clip takes a copy of that clip as its
// outline. Answers how many objects were merged.
size_t MergeClipsIntoUnneededPaths(Content& content);

// The four passes in their order; a reporter given, its current phase (of
// maximum 1) goes from 0.3 to 0.6 on the way.
void MakeClippingGroups(Content& content, const ClipScores& scores, KvelSys::StatusReporting* reporter);

}  // namespace KvelDoc
