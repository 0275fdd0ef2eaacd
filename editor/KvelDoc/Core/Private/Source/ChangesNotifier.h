#pragma once
// Change notification: records of what changed in a content (areas with
// what-flags) or in a document (page ranges with what-flags), delivered to
// the listeners whose predicate accepts the content or document and whose
// mask shares a bit with a change. Inside a change bracket the records are
// merged per content and per document and delivered when the outermost
// bracket closes. The notifier also keeps the current document and content.
//
// UI thread only; the notifier never owns a listener.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Flags.h"
#include "Geometry.h"

namespace KvelDoc {

class Content;
class Document;

struct ContentChanged {
    // The low four bits and 0x20 choose the areas an action records; 0x4
    // also marks the content's selection stale; the higher bits say what
    // changed.
    enum WhatEnum : uint32_t {
        kTransparencyMoved = 0x104,
        kTransparencyGrouped = 0x204,
        kStroke = 0x401,
        kFill = 0x802,
        kTransparency = 0x1002,
        kDocumentContent = 0x2002,
        kTextGrouping = 0x4001,
        kOther = 0x8009,
        kAll = 0xFFFFFFFF
    };
};

using WhatFlags = KvelSys::Core::Flags<ContentChanged::WhatEnum>;

class ContentChanges {
public:
    struct Entry {
        KvelObj::Rectangle area;
        WhatFlags what;
    };

    explicit ContentChanges(Content* content = nullptr) : fContent(content) {}

    Content* GetContent() const { return fContent; }
    const std::vector<Entry>& GetChanges() const { return fChanges; }
    bool IsEmpty() const { return fChanges.empty(); }
    void Add(const KvelObj::Rectangle& area, WhatFlags what) { fChanges.push_back({area, what}); }
    void Add(const Entry& entry) { fChanges.push_back(entry); }
    void Clear() { fChanges.clear(); }
    // The union of the what-flags of every entry.
    WhatFlags GetWhat() const;
    // The union of the non-empty areas.
    KvelObj::Rectangle GetArea() const;

private:
    Content* fContent;
    std::vector<Entry> fChanges;
};

class DocumentChanges {
public:
    struct Entry {
        int32_t first;
        int32_t last;
        uint32_t what;
    };

    explicit DocumentChanges(Document* document = nullptr) : fDocument(document) {}

    Document* GetDocument() const { return fDocument; }
    const std::vector<Entry>& GetChanges() const { return fChanges; }
    bool IsEmpty() const { return fChanges.empty(); }
    void Add(int32_t first, int32_t last, uint32_t what) { fChanges.push_back({first, last, what}); }
    void Add(const Entry& entry) { fChanges.push_back(entry); }
    // A change of the document as a whole.
    void AddDocument(uint32_t what) { Add(-1, -1, what); }
    uint32_t GetWhat() const;

private:
    Document* fDocument;
    std::vector<Entry> fChanges;
};

class ContentListener {
public:
    ContentListener() = default;
    // Leaves every content registration.
    virtual ~ContentListener();
    virtual void ContentChanged(Content* content, const ContentChanges& changes) {}
};

class DocumentListener {
public:
    DocumentListener() = default;
    // Leaves every document registration.
    virtual ~DocumentListener();
    virtual void DocumentChanged(Document* document, const DocumentChanges& changes) {}
};

class CurrentChangedListener {
public:
    CurrentChangedListener() = default;
    virtual ~CurrentChangedListener();
    virtual void CurrentDocumentChanged(Document* document) {}
    virtual void CurrentContentChanged(Content* content) {}
};

using ContentPredicate = std::function<bool(Content*)>;
using DocumentPredicate = std::function<bool(Document*)>;

// Exactly one content.
struct IsContent {
    explicit IsContent(const Content* content) : fContent(content) {}
    bool operator()(const Content* content) const { return content == fContent; }
    const Content* fContent;
};

// Whichever content is current when the predicate runs.
struct IsCurrentContent {
    bool operator()(const Content* content) const;
};

// A content whose document is the one held.
struct BelongsToDocument {
    explicit BelongsToDocument(const Document* document) : fDocument(document) {}
    bool operator()(const Content* content) const;
    const Document* fDocument;
};

class ChangesNotifier {
public:
    enum : int32_t { kPriorities = 3 };
    // More passes of one closing bracket than this means listeners keep
    // posting changes in answer to each other's: what is left is dropped.
    enum : int32_t { kMaxPasses = 64 };

    static ChangesNotifier& Instance();

    ChangesNotifier(const ChangesNotifier&) = delete;
    ChangesNotifier& operator=(const ChangesNotifier&) = delete;

    void BeginChanges();
    // Closing without an open bracket does nothing.
    void EndChanges();
    int32_t GetDepth() const { return fDepth; }

    // Priorities 0 (first) to 2; others raise std::out_of_range.
    void RegisterContentListener(ContentListener* listener, uint32_t mask, const ContentPredicate& predicate,
                                 int32_t priority);
    void RegisterDocumentListener(DocumentListener* listener, uint32_t mask, const DocumentPredicate& predicate,
                                  int32_t priority);
    // The all-bits mask or a registration's exact mask removes it; a mask
    // sharing some of its bits takes those bits out of it.
    void UnregisterContentListener(ContentListener* listener, uint32_t mask);
    void UnregisterDocumentListener(DocumentListener* listener, uint32_t mask);
    void RegisterCurrentChangedListener(CurrentChangedListener* listener, int32_t priority);
    // Every registration of the listener.
    void UnregisterCurrentChangedListener(CurrentChangedListener* listener);

    void PostContentChanges(const ContentChanges& changes);
    void PostDocumentChanges(const DocumentChanges& changes);

    // The document follows the content.
    void SetCurrentContent(Content* content);
    Content* GetCurrentContent() const { return fCurrentContent; }
    Document* GetCurrentDocument() const { return fCurrentDocument; }

    // A content or document going away: its pending record is dropped and
    // it stops being current (no listener is told).
    void ForgetContent(Content* content);
    void ForgetDocument(Document* document);

    // Whether the changes of this content are being delivered now.
    bool IsDelivering(const Content* content) const;

private:
    template <typename Owner, typename Predicate>
    struct Registration {
        Owner* owner;
        uint32_t mask;
        Predicate predicate;
        uint64_t id;
    };
    using ContentRegistration = Registration<ContentListener, ContentPredicate>;
    using DocumentRegistration = Registration<DocumentListener, DocumentPredicate>;
    struct CurrentRegistration {
        CurrentChangedListener* listener;
        uint64_t id;
    };

    ChangesNotifier() = default;

    void DeliverContent(Content* content, const ContentChanges& changes);
    void DeliverDocument(Document* document, const DocumentChanges& changes);
    void SetCurrentDocument(Document* document);
    template <typename Call>
    void TellCurrentListeners(const Call& call);
    bool IsContentRegistration(uint64_t id) const;
    bool IsDocumentRegistration(uint64_t id) const;
    bool IsCurrentRegistration(uint64_t id) const;

    std::vector<DocumentRegistration> fDocumentListeners[kPriorities];
    std::vector<ContentRegistration> fContentListeners[kPriorities];
    std::vector<CurrentRegistration> fCurrentListeners[kPriorities];
    Document* fCurrentDocument = nullptr;
    Content* fCurrentContent = nullptr;
    int32_t fDepth = 0;
    uint64_t fNextID = 1;
    std::map<Content*, std::shared_ptr<ContentChanges>> fPendingContents;
    std::map<Document*, std::shared_ptr<DocumentChanges>> fPendingDocuments;
    std::vector<const Content*> fDelivering;
};

// Opens a change bracket for a block; closes it also when the block is left
// by an exception.
class ChangesBracket {
public:
    ChangesBracket();
    // A listener's exception passes unless the block is being left by one.
    ~ChangesBracket() noexcept(false);
    ChangesBracket(const ChangesBracket&) = delete;
    ChangesBracket& operator=(const ChangesBracket&) = delete;

private:
    int fUncaught;
};

// Forwards the changes of one content as one change of another: the union
// of the received areas with the synchroniser's own what-flags. Nothing is
// forwarded into a content whose changes are being delivered, so that
// synchronisers of a content onto itself or of two contents onto each other
// end.
class ChangesSynchronizer : public ContentListener {
public:
    ChangesSynchronizer(Content* source, uint32_t mask, Content* target, uint32_t what);
    ChangesSynchronizer(const ChangesSynchronizer& other);
    ChangesSynchronizer& operator=(const ChangesSynchronizer& other);
    ~ChangesSynchronizer() override;

    void ContentChanged(Content* content, const ContentChanges& changes) override;

    Content* GetSource() const { return fSource; }
    Content* GetTarget() const { return fTarget; }
    uint32_t GetMask() const { return fMask; }
    uint32_t GetWhat() const { return fWhat; }

private:
    void Register();

    Content* fSource;
    uint32_t fMask;
    Content* fTarget;
    uint32_t fWhat;
};

}  // namespace KvelDoc
