#include "GOVRemoveMarkedContent.h"

#include "GOContent.h"
#include "GOContentObject.h"
#include "GOContext.h"
#include "GOMark.h"
#include "GOMarkedContainer.h"
#include "GOMarkedContainerContent.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "GTable.h"

#include <utility>
#include <vector>

namespace {
constexpr int32_t kGOVRemoveMarkedName = 492470;
constexpr int32_t kGOVRemoveMarkedMessage = 4308457;
constexpr int32_t kGOVRemoveMarkedLine = 308457;
constexpr uint32_t kGOVRemoveMarkedCertify = 0x80;
constexpr int32_t kGOVRemoveMarkedContentObjects = 12;
constexpr int32_t kGOVRemoveMarkedContainers = 85;
// The last-added user flag.
constexpr uint32_t kGOVRemoveMarkedLastAdded = 2;

// The content being walked, which holds the object at hand.
GOContent* GOVRemoveMarkedHolder(GOContentObject* object) {
    const GTable<GOContent*>& contents = GOContext::ContentStack();
    GOContent* content = contents.IsEmpty() ? nullptr : contents[contents.Count() - 1];
    return content && object && object->GetParent() == content ? content : nullptr;
}

// Whether the walk refused to enter the sequence ending now: it stands as
// deep as walks go, so nothing inside it was visited or selected.
bool GOVRemoveMarkedUnwalked() {
    const GTable<GOContent*>& contents = GOContext::ContentStack();
    int32_t depth = 0;
    for (int32_t i = 0; i < contents.Count(); ++i)
        if (dynamic_cast<GOMarkedContainerContent*>(contents[i])) ++depth;
    return depth >= GOMarkedContainer::kMaxWalkDepth;
}

// What a sequence holds with the sequences inside it opened, in content
// order; found with a work list however deep they nest.
std::vector<GOContentObject*> GOVRemoveMarkedLeaves(GOMarkedContainer* container, int32_t& sequences) {
    std::vector<GOContentObject*> leaves;
    std::vector<std::pair<GOContent*, int32_t>> pending(1, std::make_pair(container->GetContent(), 0));
    while (!pending.empty()) {
        std::pair<GOContent*, int32_t>& top = pending.back();
        if (!top.first || top.second >= top.first->GetCount()) {
            pending.pop_back();
            continue;
        }
        GOContentObject* child = top.first->GetAt(top.second++);
        if (GOMarkedContainer* inner = dynamic_cast<GOMarkedContainer*>(child)) {
            ++sequences;
            pending.push_back(std::make_pair(inner->GetContent(), 0));
        } else {
            leaves.push_back(child);
        }
    }
    return leaves;
}
}  // namespace

GOVRemoveMarkedContent::GOVRemoveMarkedContent() {
    GetStrategy().AddTypes(GOTypeSet(kGOVRemoveMarkedContentObjects));
    GetStrategy().AddTypes(GOTypeSet(kGOVRemoveMarkedContainers));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVRemoveMarkedCertify);
}

void GOVRemoveMarkedContent::Register() { GOVRegistry::RegisterPrototype(new GOVRemoveMarkedContent()); }

void GOVRemoveMarkedContent::GetName(GString& out) const { GStringTable::GetString(kGOVRemoveMarkedName, out); }

void GOVRemoveMarkedContent::SetUpMessages() { SetMessageID(kGOVRemoveMarkedMessage); }

bool GOVRemoveMarkedContent::WriteRecordReport(XAReportRecordCursor& record) {
    return WriteFixedRecord(record, kGOVRemoveMarkedLine);
}

int32_t GOVRemoveMarkedContent::RemoveMark(GOMark* mark) {
    GOContent* holder = GOVRemoveMarkedHolder(mark);
    if (!holder) return 0;
    NextRemoval();
    LogHit();
    holder->Delete(mark);
    return 1;
}

int32_t GOVRemoveMarkedContent::RemoveMarkedContainer(GOMarkedContainer* container) {
    GOContent* holder = GOVRemoveMarkedHolder(container);
    if (!holder) return 0;
    if (GOVRemoveMarkedUnwalked()) {
        // The sequences inside were out of the walk's reach: they go with
        // this one, their content in its order in front of it.
        int32_t sequences = 0;
        for (GOContentObject* leaf : GOVRemoveMarkedLeaves(container, sequences)) {
            leaf->GetParent()->MoveTo(leaf, *holder, container, true);
            leaf->SetFlags(kGOVRemoveMarkedLastAdded);
        }
        // Only the emptied sequences are left inside; they go with this one.
        GOContent* emptied = container->GetContent();
        while (emptied && emptied->GetCount() > 0) emptied->Delete(emptied->GetAt(emptied->GetCount() - 1));
        for (int32_t i = 0; i < sequences; ++i) {
            NextRemoval();
            LogHit();
        }
    }
    GOContent* inner = container->GetContent();
    // What it holds takes its place, in its own order: one level at a time,
    // so however deep sequences nest nothing here recurses.
    for (int32_t i = 0, n = inner ? inner->GetCount() : 0; i < n; ++i)
        inner->GetAt(i)->SetFlags(kGOVRemoveMarkedLastAdded);
    NextRemoval();
    LogHit();
    holder->ReplaceByContents(container, inner);
    return 1;
}
