#pragma once
// Commanders and their chains. A walk offers an event, a key, a text, a
// command or a menu item's status to the commanders of a chain, deepest
// link first, until one takes it.
#include <cstdint>
#include <deque>
#include <functional>

#include "KvelUIMenu.h"
#include "Uni16String.h"

namespace KvelUI {

class KvelUIEvent;
class KvelUIModalizableObject;
class KvelUIModalizerObject;
using KvelUIModalizer = KvelUIModalizerObject;

// Told when a modal session ends.
class KvelUIModalizableObjectNotifier {
public:
    virtual ~KvelUIModalizableObjectNotifier() = default;
    virtual void ModalSessionEnded(KvelUIModalizerObject* modalizer) {}
};

// What makes another object modal (a modal window over its parent, a
// platform dialog over the application).
class KvelUIModalizerObject {
public:
    KvelUIModalizerObject();
    virtual ~KvelUIModalizerObject() = default;
    virtual void ModalTargetChanged() {}
    // Around a session: a window shows itself over the modal parent and
    // hides again.
    virtual void ModalSessionBegan(KvelUIModalizableObject* modalParent) {}
    virtual void ModalSessionEnding() {}

    void SetModalTarget(KvelUIModalizableObject* target, KvelUIModalizableObject* modalParent);
    KvelUIModalizableObject* GetModalTarget() const { return fTarget; }
    KvelUIModalizableObject* GetModalParent() const { return fModalParent; }
    uint32_t GetKind() const { return fKind; }
    void SetKind(uint32_t kind) { fKind = kind; }

private:
    KvelUIModalizableObject* fTarget = nullptr;
    KvelUIModalizableObject* fModalParent = nullptr;
    uint32_t fKind;
};

// What a modal session disables: a count of the sessions that hold the
// object. The walks of the command chain consult it.
class KvelUIModalizableObject : public KvelUIModalizableObjectNotifier {
public:
    KvelUIModalizableObject() = default;
    ~KvelUIModalizableObject() override;
    KvelUIModalizableObject(const KvelUIModalizableObject&) = delete;
    KvelUIModalizableObject& operator=(const KvelUIModalizableObject&) = delete;

    // The count went from 0 to 1, and back to 0.
    virtual void ModalStateBegan() {}
    virtual void ModalStateEnded() {}
    virtual KvelUIModalizableObject* GetModalParent(KvelUIModalizerObject* modalizer) { return nullptr; }
    virtual void HandleModalResult(KvelUIModalizerObject* modalizer) {}

    // Opens a session of the modalizer over this object; a null notifier
    // is this object. Sessions end in the reverse order.
    void BeginModal(KvelUIModalizerObject* modalizer, KvelUIModalizableObjectNotifier* notifier = nullptr);
    // Ends the newest session; false, and nothing changes, when none is
    // open.
    bool EndModal(KvelUIModalizerObject* modalizer);
    size_t GetOpenSessionCount() const { return fNotifiers.size(); }

    uint32_t GetModalCount() const { return fModalCount; }
    bool IsModallyDisabled() const { return fModalCount != 0; }
    void IncrementModalCount();
    // At 0 nothing changes.
    void DecrementModalCount();

private:
    uint32_t fModalCount = 0;
    std::deque<KvelUIModalizableObjectNotifier*> fNotifiers;
};

// A key as a walk offers it: key code, then modifier state.
struct KvelUIKeyRecord {
    uint32_t keyCode = 0;
    uint32_t modifiers = 0;
};

// Text entered at the keyboard.
struct KvelUITextRecord {
    KvelSys::Core::uni16string text;
};

class KvelUICommander : public KvelUIModalizableObject {
public:
    KvelUICommander() = default;
    ~KvelUICommander() override;

    virtual void HandleEvent(KvelUIEvent& event) {}
    virtual void ProcessEvent(KvelUIEvent& event);
    virtual void ChainChanged() {}
    virtual bool HandleKeyDown(const KvelUIKeyRecord& key) { return false; }
    virtual bool HandleTextInput(const KvelUITextRecord& text) { return false; }
    virtual bool HandleCommand(uint32_t command) { return false; }
    virtual bool HandleCommandFallback(uint32_t command) { return false; }
    virtual bool UpdateCommandStatus(KvelUIMenuItem& item) { return false; }
    virtual bool UpdateCommandStatusFallback(KvelUIMenuItem& item) { return false; }
    virtual bool CanJoinWindowChain() { return false; }
    virtual void ResignedTarget() {}
    virtual void BecameTarget() {}

    // Chain edits. An edit that would make the walks come round to a
    // commander again (one linked below itself or below its own chain) is
    // refused: false, nothing changed. Null is refused too.
    bool SetTarget(KvelUICommander* commander);
    bool AppendToChain(KvelUICommander* commander);
    bool InsertTarget(KvelUICommander* commander);
    // The commander added last comes first in the sub-chain.
    bool AddToSubChain(KvelUICommander* commander);
    void EnsureSubChainAnchor();
    void RemoveFromChain();
    void Detach();
    void SetDisabled() { fDisabled = true; }
    void ClearDisabled();
    bool IsDisabled() const { return fDisabled; }
    bool AcceptsText() const { return fAcceptsText; }
    void SetAcceptsText(bool accepts) { fAcceptsText = accepts; }

    // Edits between these notify once, at the end, for the commander given
    // to EndBatch.
    static void BeginBatch();
    static void EndBatch(KvelUICommander* commander);

    bool IsInApplicationChain() const;

    bool KeyDownWalk(const KvelUIKeyRecord& key);
    bool TextInputWalk(const KvelUITextRecord& text);
    bool CommandWalk(uint32_t command);
    bool StatusWalk(KvelUIMenuItem& item);
    bool AcceptsTextWalk();

    KvelUICommander* GetSuperCommander() const { return fSuper; }
    KvelUICommander* GetTarget() const { return fTarget; }
    KvelUICommander* GetSubChainAnchor() const { return fAnchor; }

protected:
    // Redraws the menu bar, refreshes the application's text entry and
    // calls ChainChanged (once per batch).
    void NotifyChainChanged();

private:
    // Whether linking commander below `at` would close a loop.
    static bool WouldLoop(const KvelUICommander* at, const KvelUICommander* commander);
    const KvelUICommander* Root() const;

    KvelUICommander* fSuper = nullptr;
    KvelUICommander* fTarget = nullptr;
    KvelUICommander* fAnchor = nullptr;
    bool fDisabled = false;
    bool fAcceptsText = false;
};

// A commander with its sub-chain anchor made at construction.
class KvelUISubChainCommander : public KvelUICommander {
public:
    KvelUISubChainCommander() { EnsureSubChainAnchor(); }
};

// What redraws the current menu bar after a chain edit reached the
// application's chain; the menus install it (none by default).
void SetMenuBarRedraw(std::function<void()> redraw);

}  // namespace KvelUI
