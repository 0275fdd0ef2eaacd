/*
 * Gathers change records for contents and documents and hands them to registered listeners,
 * priority 0 first. A record posted with no bracket open goes out at once; inside brackets,
 * records are merged per content or document until the outermost one closes. Each delivery first
 * builds a filtered copy for every interested listener and only then starts calling, checking each
 * registration's id beforehand, so callbacks may register, unregister or post. The synchronisers
 * at the end are listeners themselves and feed what they receive back in as posts for another
 * content.
 */
#include "ChangesNotifier.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "ContentClasses.h"

namespace KvelDoc {

namespace {

const uint32_t kAllBits = 0xFFFFFFFF;

void CheckPriority(int32_t priority) {
    if (priority < 0 || priority >= ChangesNotifier::kPriorities)
        throw std::out_of_range("ChangesNotifier: priority out of range");
}

// Walks the lists of every priority, since a listener may hold several registrations. A partial
// mask only narrows an entry: taking 0x2 from a registration for 0x6 leaves it listening for 0x4.
template <typename List, typename Owner>
void UnregisterFrom(List* lists, Owner* listener, uint32_t mask) {
    for (int32_t priority = 0; priority < ChangesNotifier::kPriorities; ++priority) {
        auto& list = lists[priority];
        for (auto at = list.begin(); at != list.end();) {
            if (at->owner == listener) {
                if (mask == kAllBits || mask == at->mask) {
                    at = list.erase(at);
                    // erase already returned the entry after the removed one, so the increment at
                    // the loop's end must be skipped.
                    continue;
                }
                at->mask &= ~mask;
            }
            ++at;
        }
    }
}

// Looks registrations up by id rather than by listener address: ids are handed out in rising
// order, so a new listener created at the address of a dead one is not mistaken for it.
template <typename List>
bool HasRegistration(const List* lists, uint64_t id) {
    for (int32_t priority = 0; priority < ChangesNotifier::kPriorities; ++priority)
        for (const auto& entry : lists[priority])
            if (entry.id == id) return true;
    return false;
}

// Marks a content as being delivered for as long as its delivery runs.
class DeliveringMark {
public:
    DeliveringMark(std::vector<const Content*>& stack, const Content* content) : fStack(stack) {
        fStack.push_back(content);
    }
    // Popping the last entry is enough because marks are locals of nested deliveries and so end in
    // reverse order, also when a listener throws.
    ~DeliveringMark() { fStack.pop_back(); }
    DeliveringMark(const DeliveringMark&) = delete;
    DeliveringMark& operator=(const DeliveringMark&) = delete;

private:
    std::vector<const Content*>& fStack;
};

}  // namespace

WhatFlags ContentChanges::GetWhat() const {
    WhatFlags what;
    for (const Entry& entry : fChanges) what |= entry.what;
    return what;
}

KvelObj::Rectangle ContentChanges::GetArea() const {
    KvelObj::Rectangle area;
    for (const Entry& entry : fChanges) area.Unite(entry.area);
    return area;
}

uint32_t DocumentChanges::GetWhat() const {
    uint32_t what = 0;
    for (const Entry& entry : fChanges) what |= entry.what;
    return what;
}

// The all-bits mask removes registrations whatever their own mask is, so a delivery already under
// way finds the id gone and does not call the dead listener.
ContentListener::~ContentListener() { ChangesNotifier::Instance().UnregisterContentListener(this, kAllBits); }

DocumentListener::~DocumentListener() { ChangesNotifier::Instance().UnregisterDocumentListener(this, kAllBits); }

CurrentChangedListener::~CurrentChangedListener() {
    ChangesNotifier::Instance().UnregisterCurrentChangedListener(this);
}

// Without a current content nothing is accepted, not even a null content.
bool IsCurrentContent::operator()(const Content* content) const {
    const Content* current = ChangesNotifier::Instance().GetCurrentContent();
    return current != nullptr && content == current;
}

bool BelongsToDocument::operator()(const Content* content) const {
    return content != nullptr && content->GetDocument() == fDocument;
}

ChangesNotifier& ChangesNotifier::Instance() {
    // Never destroyed: listeners that die at exit still unregister.
    static ChangesNotifier* notifier = new ChangesNotifier;
    return *notifier;
}

void ChangesNotifier::BeginChanges() { ++fDepth; }

// The depth stays at 1 while listeners run. Whatever they post is therefore queued for the next
// pass instead of being delivered in the middle of this one, and a bracket they open only goes to
// 2 and back to 1 without starting a second delivery loop.
void ChangesNotifier::EndChanges() {
    if (fDepth < 1) return;
    if (fDepth > 1) {
        --fDepth;
        return;
    }
    // A listener's exception ends the bracket too; what was taken but not
    // delivered is lost with it.
    struct Close {
        int32_t& depth;
        ~Close() { depth = 0; }
    } close{fDepth};
    for (int32_t pass = 0; pass < kMaxPasses && (!fPendingContents.empty() || !fPendingDocuments.empty()); ++pass) {
        // The maps are emptied before the first call so that records posted by listeners collect
        // separately and get a pass of their own. The explicit clear is needed because a
        // moved-from map is not guaranteed to be empty.
        auto contents = std::move(fPendingContents);
        auto documents = std::move(fPendingDocuments);
        fPendingContents.clear();
        fPendingDocuments.clear();
        // Within a pass every content is delivered before the first document.
        for (auto& record : contents) DeliverContent(record.first, *record.second);
        for (auto& record : documents) DeliverDocument(record.first, *record.second);
    }
    // Anything still here was posted during the last permitted pass.
    fPendingContents.clear();
    fPendingDocuments.clear();
}

void ChangesNotifier::RegisterContentListener(ContentListener* listener, uint32_t mask,
                                              const ContentPredicate& predicate, int32_t priority) {
    CheckPriority(priority);
    // Registering the same listener twice gives two entries with separate ids, and it is then
    // called once for each that matches.
    fContentListeners[priority].push_back({listener, mask, predicate, fNextID++});
}

void ChangesNotifier::RegisterDocumentListener(DocumentListener* listener, uint32_t mask,
                                               const DocumentPredicate& predicate, int32_t priority) {
    CheckPriority(priority);
    fDocumentListeners[priority].push_back({listener, mask, predicate, fNextID++});
}

void ChangesNotifier::UnregisterContentListener(ContentListener* listener, uint32_t mask) {
    UnregisterFrom(fContentListeners, listener, mask);
}

void ChangesNotifier::UnregisterDocumentListener(DocumentListener* listener, uint32_t mask) {
    UnregisterFrom(fDocumentListeners, listener, mask);
}

void ChangesNotifier::RegisterCurrentChangedListener(CurrentChangedListener* listener, int32_t priority) {
    CheckPriority(priority);
    fCurrentListeners[priority].push_back({listener, fNextID++});
}

void ChangesNotifier::UnregisterCurrentChangedListener(CurrentChangedListener* listener) {
    for (auto& list : fCurrentListeners)
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [listener](const CurrentRegistration& entry) { return entry.listener == listener; }),
                   list.end());
}

bool ChangesNotifier::IsContentRegistration(uint64_t id) const { return HasRegistration(fContentListeners, id); }
bool ChangesNotifier::IsDocumentRegistration(uint64_t id) const { return HasRegistration(fDocumentListeners, id); }
bool ChangesNotifier::IsCurrentRegistration(uint64_t id) const { return HasRegistration(fCurrentListeners, id); }

void ChangesNotifier::PostContentChanges(const ContentChanges& changes) {
    if (fDepth < 1) {
        DeliverContent(changes.GetContent(), changes);
        return;
    }
    // Indexing creates an empty pointer for a content not seen in this bracket. The first record
    // is copied, so the caller's own may go away before the bracket closes.
    auto& pending = fPendingContents[changes.GetContent()];
    if (!pending) {
        pending = std::make_shared<ContentChanges>(changes);
        return;
    }
    // Entries are appended in posting order, not united, so each area keeps its own flags for the
    // mask test at delivery.
    for (const auto& entry : changes.GetChanges()) pending->Add(entry);
}

void ChangesNotifier::PostDocumentChanges(const DocumentChanges& changes) {
    if (fDepth < 1) {
        DeliverDocument(changes.GetDocument(), changes);
        return;
    }
    auto& pending = fPendingDocuments[changes.GetDocument()];
    if (!pending) {
        pending = std::make_shared<DocumentChanges>(changes);
        return;
    }
    for (const auto& entry : changes.GetChanges()) pending->Add(entry);
}

// Works in two phases: collect a view for each matching registration, then call the owners. The
// lists are not iterated during the calls, because a callback may change them.
void ChangesNotifier::DeliverContent(Content* content, const ContentChanges& changes) {
    for (const auto& entry : changes.GetChanges())
        if (entry.what.Intersects(WhatFlags(0x4u))) {
            // Done before any listener is called and even if there is none. One matching entry
            // suffices: kTransparencyMoved (0x104) contains the bit 0x4, while kFill (0x802) does
            // not.
            if (content != nullptr) content->GetSelection().MarkStale();
            break;
        }
    std::vector<std::pair<uint64_t, ContentChanges>> collected;
    std::vector<ContentListener*> owners;
    for (const auto& list : fContentListeners)
        for (const auto& entry : list) {
            if (!entry.predicate(content)) continue;
            // The view keeps only the changes sharing a bit with the mask, but with their flags
            // whole: a listener for 0x400 receives a kStroke change as 0x401.
            ContentChanges view(content);
            for (const auto& change : changes.GetChanges())
                if ((change.what.GetBits() & entry.mask) != 0) view.Add(change);
            if (view.IsEmpty()) continue;
            collected.emplace_back(entry.id, std::move(view));
            owners.push_back(entry.owner);
        }
    if (collected.empty()) return;
    // Lets IsDelivering answer true for this content during the calls, which is what stops a
    // synchroniser from posting back into it.
    DeliveringMark mark(fDelivering, content);
    for (size_t index = 0; index < collected.size(); ++index) {
        // A listener unregistered (or destroyed) by an earlier one of this
        // delivery is not called.
        if (!IsContentRegistration(collected[index].first)) continue;
        owners[index]->ContentChanged(content, collected[index].second);
    }
}

// Same two phases as for contents, but without a selection to mark or a delivering mark to set.
void ChangesNotifier::DeliverDocument(Document* document, const DocumentChanges& changes) {
    std::vector<std::pair<uint64_t, DocumentChanges>> collected;
    std::vector<DocumentListener*> owners;
    for (const auto& list : fDocumentListeners)
        for (const auto& entry : list) {
            if (!entry.predicate(document)) continue;
            DocumentChanges view(document);
            for (const auto& change : changes.GetChanges())
                if ((change.what & entry.mask) != 0) view.Add(change);
            if (view.IsEmpty()) continue;
            collected.emplace_back(entry.id, std::move(view));
            owners.push_back(entry.owner);
        }
    for (size_t index = 0; index < collected.size(); ++index) {
        if (!IsDocumentRegistration(collected[index].first)) continue;
        owners[index]->DocumentChanged(document, collected[index].second);
    }
}

bool ChangesNotifier::IsDelivering(const Content* content) const {
    return std::find(fDelivering.begin(), fDelivering.end(), content) != fDelivering.end();
}

template <typename Call>
void ChangesNotifier::TellCurrentListeners(const Call& call) {
    // A copy is walked because a listener may register or unregister others while being told; the
    // id check then passes over those that have left.
    std::vector<CurrentRegistration> copy;
    for (const auto& list : fCurrentListeners) copy.insert(copy.end(), list.begin(), list.end());
    for (const auto& entry : copy)
        if (IsCurrentRegistration(entry.id)) call(*entry.listener);
}

// The content is stored before the document is switched, so listeners told of a new document
// already see the new content as current. They are told before the content listeners, and not at
// all if both contents share a document. A null content also clears the current document.
void ChangesNotifier::SetCurrentContent(Content* content) {
    if (content == fCurrentContent) return;
    fCurrentContent = content;
    SetCurrentDocument(content != nullptr ? content->GetDocument() : nullptr);
    TellCurrentListeners([content](CurrentChangedListener& listener) { listener.CurrentContentChanged(content); });
}

void ChangesNotifier::SetCurrentDocument(Document* document) {
    if (document == fCurrentDocument) return;
    fCurrentDocument = document;
    TellCurrentListeners([document](CurrentChangedListener& listener) { listener.CurrentDocumentChanged(document); });
}

// Leaves the current document as it is, even when the forgotten content was the current one.
void ChangesNotifier::ForgetContent(Content* content) {
    if (fDepth != 0) fPendingContents.erase(content);
    if (fCurrentContent == content) fCurrentContent = nullptr;
}

void ChangesNotifier::ForgetDocument(Document* document) {
    if (fDepth != 0) fPendingDocuments.erase(document);
    if (fCurrentDocument == document) {
        fCurrentDocument = nullptr;
        // A current content of this document goes with it. It is dereferenced here, so it must
        // still be alive when its document is forgotten.
        if (fCurrentContent != nullptr && fCurrentContent->GetDocument() == document) fCurrentContent = nullptr;
    }
}

// The count of exceptions in flight is kept from the start, because a bracket may itself be opened
// during unwinding: opened and closed at 1, it still ends normally.
ChangesBracket::ChangesBracket() : fUncaught(std::uncaught_exceptions()) { ChangesNotifier::Instance().BeginChanges(); }

ChangesBracket::~ChangesBracket() noexcept(false) {
    if (std::uncaught_exceptions() == fUncaught) {
        ChangesNotifier::Instance().EndChanges();
        return;
    }
    // The block is being left by an exception. A second one escaping this destructor during
    // unwinding would terminate the program, so a listener's exception is swallowed.
    try {
        ChangesNotifier::Instance().EndChanges();
    } catch (...) {
    }
}

ChangesSynchronizer::ChangesSynchronizer(Content* source, uint32_t mask, Content* target, uint32_t what)
    : fSource(source), fMask(mask), fTarget(target), fWhat(what) {
    Register();
}

// Registrations refer to a listener by address, so the copy needs one of its own.
ChangesSynchronizer::ChangesSynchronizer(const ChangesSynchronizer& other)
    : ContentListener(), fSource(other.fSource), fMask(other.fMask), fTarget(other.fTarget), fWhat(other.fWhat) {
    Register();
}

ChangesSynchronizer& ChangesSynchronizer::operator=(const ChangesSynchronizer& other) {
    if (this == &other) return *this;
    // The registration holds the old source and mask in its predicate and mask, so it is replaced
    // rather than updated.
    ChangesNotifier::Instance().UnregisterContentListener(this, kAllBits);
    fSource = other.fSource;
    fMask = other.fMask;
    fTarget = other.fTarget;
    fWhat = other.fWhat;
    Register();
    return *this;
}

ChangesSynchronizer::~ChangesSynchronizer() = default;

void ChangesSynchronizer::Register() {
    // Priority 1 places the forwarding after listeners of priority 0 and before those of priority
    // 2.
    ChangesNotifier::Instance().RegisterContentListener(this, fMask, IsContent(fSource), 1);
}

void ChangesSynchronizer::ContentChanged(Content*, const ContentChanges& changes) {
    ChangesNotifier& notifier = ChangesNotifier::Instance();
    // With A and B synchronised onto each other and no bracket open, a change of A is delivered to
    // B inside A's own delivery; the way back finds A marked and ends there.
    if (notifier.IsDelivering(fTarget)) return;
    ContentChanges forwarded(fTarget);
    // The area covers only the changes that passed this synchroniser's mask, since the view
    // received was already filtered.
    forwarded.Add(changes.GetArea(), WhatFlags(fWhat));
    notifier.PostContentChanges(forwarded);
}

}  // namespace KvelDoc
