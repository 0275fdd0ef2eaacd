#pragma once
// Menu commands by four-character code: commands that act on a document
// window and its document, commands that act on the application, and the
// two process-wide registries through which modules plug them in. A later
// registration of a code wins every look-up; unregistering it brings the
// earlier one back. UI thread only.
#include <cstdint>
#include <functional>
#include <memory>

#include "DocumentToolbar.h"

namespace KvelUI {
class KvelUIModalizerObject;
}

namespace KvelDoc {
namespace UI {

class DocumentWindow;

class Command {
public:
    explicit Command(uint32_t code) : fCode(code) {}
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
    virtual ~Command();

    uint32_t GetCode() const { return fCode; }

private:
    uint32_t fCode;
};

class DocumentCommand : public Command {
public:
    explicit DocumentCommand(uint32_t code) : Command(code) {}
    ~DocumentCommand() override;
    // True when it did.
    virtual bool Execute(DocumentWindow* window) = 0;
    virtual bool IsEnabled(DocumentWindow* window) = 0;
    // A modal window or pane whose kind code is this command's code ended.
    virtual void ModalPaneEnded(KvelUI::KvelUIModalizerObject* modalizer, DocumentWindow* window) {}
};

class ApplicationCommand : public Command {
public:
    explicit ApplicationCommand(uint32_t code) : Command(code) {}
    ~ApplicationCommand() override;
    virtual bool Execute() = 0;
    virtual void ModalPaneEnded(KvelUI::KvelUIModalizerObject* modalizer) {}
};

// Both take the command and answer its code.
uint32_t RegisterDocumentCommand(const std::shared_ptr<DocumentCommand>& command);
uint32_t RegisterApplicationCommand(const std::shared_ptr<ApplicationCommand>& command);
// The last registered command of the code goes; false when there is none.
bool UnregisterDocumentCommand(uint32_t code);
bool UnregisterApplicationCommand(uint32_t code);
// The last registered command of the code that is enabled for the window.
DocumentCommand* FindDocumentCommand(uint32_t code, DocumentWindow* window);
ApplicationCommand* FindApplicationCommand(uint32_t code);
// Asks only the last registered command of the code; false when none.
bool GetDocumentCommandStatus(uint32_t code, DocumentWindow* window, bool& enabled);
// From the last registered command of the code back: the first that is
// enabled and whose Execute answers true ends the walk with true.
bool ExecuteDocumentCommand(uint32_t code, DocumentWindow* window);
bool ExecuteApplicationCommand(uint32_t code);
// The last enabled document command whose code is the modalizer's kind
// hears that it ended; whether there was one.
bool DocumentCommandPaneEnded(KvelUI::KvelUIModalizerObject* modalizer, DocumentWindow* window);

// A toolbar item provider around one function of the item code. An empty
// function raises std::bad_function_call when an item is asked for.
class CommandToolbarItem : public DocumentToolbarItem {
public:
    using Maker = std::function<KvelUI::KvelUIToolbarItem*(uint32_t)>;
    explicit CommandToolbarItem(Maker maker) : fMaker(std::move(maker)) {}
    ~CommandToolbarItem() override;

    KvelUI::KvelUIToolbarItem* MakeToolbarItem(uint32_t itemCode) override { return fMaker(itemCode); }
    bool Update(KvelUI::KvelUIToolbarItem*, DocumentWindow*) override { return false; }

private:
    Maker fMaker;
};

}  // namespace UI
}  // namespace KvelDoc
