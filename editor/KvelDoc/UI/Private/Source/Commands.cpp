/*
 * Keeps document and application commands in two process-wide lists, in order of registration, and
 * searches them from the back so that the latest registration of a code comes first. Running a
 * command walks a copy of the matching entries, and a command that declines passes the code to the
 * one registered before it. The lists share ownership of the commands, while the find functions
 * hand out plain pointers. Nothing here locks.
 */
#include "Commands.h"

#include <vector>

#include "KvelUICommander.h"

namespace KvelDoc {
namespace UI {

namespace {

// Built on first use, so a registration made during static initialization finds a ready list.
std::vector<std::shared_ptr<DocumentCommand>>& DocumentCommands() {
    static std::vector<std::shared_ptr<DocumentCommand>> commands;
    return commands;
}

std::vector<std::shared_ptr<ApplicationCommand>>& ApplicationCommands() {
    static std::vector<std::shared_ptr<ApplicationCommand>> commands;
    return commands;
}

template <class List>
uint32_t Append(List& list, const typename List::value_type& command) {
    // A null command is not stored and answers 0. A code already present is appended again, not
    // replaced.
    if (!command) return 0;
    list.push_back(command);
    return command->GetCode();
}

template <class List>
bool RemoveLast(List& list, uint32_t code) {
    for (auto entry = list.rbegin(); entry != list.rend(); ++entry) {
        if ((*entry)->GetCode() == code) {
            // A reverse iterator's base lies one element behind it, hence the step. For the last
            // of three entries, entry.base() is the end and std::next(entry).base() is index 2,
            // the entry itself.
            list.erase(std::next(entry).base());
            return true;
        }
    }
    return false;
}

// A copy of the commands of the code, last registered first: a command
// that registers or unregisters while it runs leaves the walk intact.
template <class List>
List Candidates(const List& list, uint32_t code) {
    // The copied shared pointers also keep a command alive that unregisters itself while it runs.
    List found;
    for (auto entry = list.rbegin(); entry != list.rend(); ++entry)
        if ((*entry)->GetCode() == code) found.push_back(*entry);
    return found;
}

}  // namespace

Command::~Command() = default;
DocumentCommand::~DocumentCommand() = default;
ApplicationCommand::~ApplicationCommand() = default;
CommandToolbarItem::~CommandToolbarItem() = default;

uint32_t RegisterDocumentCommand(const std::shared_ptr<DocumentCommand>& command) {
    return Append(DocumentCommands(), command);
}

uint32_t RegisterApplicationCommand(const std::shared_ptr<ApplicationCommand>& command) {
    return Append(ApplicationCommands(), command);
}

bool UnregisterDocumentCommand(uint32_t code) { return RemoveLast(DocumentCommands(), code); }

bool UnregisterApplicationCommand(uint32_t code) { return RemoveLast(ApplicationCommands(), code); }

DocumentCommand* FindDocumentCommand(uint32_t code, DocumentWindow* window) {
    // Disabled commands are passed over in favour of earlier ones. The pointer is good only while
    // some owner, normally the registry, keeps the command.
    for (const auto& command : Candidates(DocumentCommands(), code))
        if (command->IsEnabled(window)) return command.get();
    return nullptr;
}

ApplicationCommand* FindApplicationCommand(uint32_t code) {
    const auto& list = ApplicationCommands();
    for (auto entry = list.rbegin(); entry != list.rend(); ++entry)
        if ((*entry)->GetCode() == code) return entry->get();
    return nullptr;
}

bool GetDocumentCommandStatus(uint32_t code, DocumentWindow* window, bool& enabled) {
    const auto found = Candidates(DocumentCommands(), code);
    // Without a command, enabled is left untouched, so callers must look at the answer first.
    if (found.empty()) return false;
    enabled = found.front()->IsEnabled(window);
    return true;
}

bool ExecuteDocumentCommand(uint32_t code, DocumentWindow* window) {
    for (const auto& command : Candidates(DocumentCommands(), code))
        if (command->IsEnabled(window) && command->Execute(window)) return true;
    return false;
}

bool ExecuteApplicationCommand(uint32_t code) {
    for (const auto& command : Candidates(ApplicationCommands(), code))
        if (command->Execute()) return true;
    return false;
}

bool DocumentCommandPaneEnded(KvelUI::KvelUIModalizerObject* modalizer, DocumentWindow* window) {
    if (!modalizer) return false;
    // The first enabled command takes the modalizer and ends the walk; ModalPaneEnded has no
    // answer with which to pass it on.
    for (const auto& command : Candidates(DocumentCommands(), modalizer->GetKind())) {
        if (command->IsEnabled(window)) {
            command->ModalPaneEnded(modalizer, window);
            return true;
        }
    }
    return false;
}

}  // namespace UI
}  // namespace KvelDoc
