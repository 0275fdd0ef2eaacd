#pragma once
// The objects under the point clicked last in one content, bottom-most
// first, so that the user can step to the object below or above the one
// selected. Selection changes of the watched content put the list aside;
// the operations that step through it bring it back right after their own
// change. The lists hold plain pointers: they are emptied when an object
// leaves the watched content, and forgotten with the content.
#include <cstdint>
#include <vector>

#include "ChangesNotifier.h"
#include "Geometry.h"

namespace KvelDoc {

class Content;
class Selectable;

class SelectionWatcher : public ContentListener {
public:
    static SelectionWatcher& Instance();

    SelectionWatcher(const SelectionWatcher&) = delete;
    SelectionWatcher& operator=(const SelectionWatcher&) = delete;
    ~SelectionWatcher() override;

    // The topmost target hit at the point, null for none; watches the
    // content from now on.
    Selectable* CollectAt(Content* content, const KvelObj::Point& point);
    // The hit below or above the one handed out last; null at the ends and
    // for another content.
    Selectable* Lower(const Content* content);
    Selectable* Higher(const Content* content);
    bool CanGoLower(const Content* content) const;
    bool CanGoHigher(const Content* content) const;
    // Both lists emptied; the registration stays.
    void Clear();
    void ContentChanged(Content* content, const ContentChanges& changes) override;
    void SwapHitLists();
    void Add(Selectable* object);

    const Content* GetWatchedContent() const { return fContent; }
    int32_t GetHitIndex() const { return fIndex; }
    const std::vector<Selectable*>& GetHits() const { return fHits; }

    // An object leaving the content, and the content going away; nothing
    // when no watcher was made or it watches another content.
    static void ObjectLeft(const Content* content);
    static void ContentDestroyed(const Content* content);

private:
    SelectionWatcher();
    bool Watches(const Content* content) const { return content != nullptr && content == fContent; }

    Content* fContent = nullptr;
    std::vector<Selectable*> fHits;
    std::vector<Selectable*> fStashed;
    int32_t fIndex = 0;
};

}  // namespace KvelDoc
