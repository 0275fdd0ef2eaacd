#pragma once
// Events of the UI framework: small records named by a four-character code
// that travel along the command chain, and the posted event that carries a
// unit of work onto the UI thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "ApplicationFolders.h"
#include "FileSpec.h"
#include "Uni16String.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

class KvelUIEvent {
public:
    explicit KvelUIEvent(uint32_t code) : fCode(code) {}
    virtual ~KvelUIEvent();
    KvelUIEvent(const KvelUIEvent&) = delete;
    KvelUIEvent& operator=(const KvelUIEvent&) = delete;

    uint32_t GetCode() const { return fCode; }
    bool IsHandled() const { return fHandled; }
    // Nothing clears it again.
    void SetHandled() { fHandled = true; }

private:
    uint32_t fCode;
    bool fHandled = false;
};

// Modifier bits as the platform reads them, and the space flag that the
// framework keeps itself while the space bar is held.
constexpr uint32_t kModifierControl = 0x1;
constexpr uint32_t kModifierShift = 0x2;
constexpr uint32_t kModifierAlt = 0x8;
constexpr uint32_t kModifierSpace = 0x80000000u;

// 'keyd' or 'keyu'.
class KvelUIKeyboardEvent : public KvelUIEvent {
public:
    KvelUIKeyboardEvent(uint32_t code, uint32_t keyCode, uint32_t modifiers, char16_t character,
                        const KvelSys::Core::uni16string& text)
        : KvelUIEvent(code), fKeyCode(keyCode), fModifiers(modifiers), fCharacter(character), fText(text) {}
    ~KvelUIKeyboardEvent() override;

    uint32_t GetKeyCode() const { return fKeyCode; }
    uint32_t GetModifiers() const { return fModifiers; }
    char16_t GetCharacter() const { return fCharacter; }
    KvelSys::Core::uni16string GetText() const { return fText; }

private:
    uint32_t fKeyCode;
    uint32_t fModifiers;
    char16_t fCharacter;
    KvelSys::Core::uni16string fText;
};

// Activation of a window ('actw', 'dacw') or the focus of a pane ('foin',
// 'foou'); the object is not owned and may be null.
template <class T>
class KvelUIPointerEvent : public KvelUIEvent {
public:
    KvelUIPointerEvent(uint32_t code, T* object) : KvelUIEvent(code), fObject(object) {}
    ~KvelUIPointerEvent() override = default;
    T* GetPointer() const { return fObject; }

private:
    T* fObject;
};

// 'opnf': files to open.
class KvelUIOpenFilesEvent : public KvelUIEvent {
public:
    explicit KvelUIOpenFilesEvent(const std::vector<KvelSys::FileSpec>& files);
    ~KvelUIOpenFilesEvent() override;
    std::vector<KvelSys::FileSpec> GetFiles() const { return fFiles; }

private:
    std::vector<KvelSys::FileSpec> fFiles;
};

using KvelUIEventAction = std::function<void(KvelUIEvent&)>;

// 'pste': one unit of posted work. It owns its payload event.
class KvelUIPostEvent : public KvelUIEvent {
public:
    KvelUIPostEvent(KvelUIEvent* payload, const KvelUIEventAction& action);
    ~KvelUIPostEvent() override;

    KvelUIEvent* GetPayload() const { return fPayload; }
    const KvelUIEventAction& GetAction() const { return fAction; }

private:
    KvelUIEvent* fPayload;
    KvelUIEventAction fAction;
};

}  // namespace KvelUI
