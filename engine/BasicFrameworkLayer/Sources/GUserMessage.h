#pragma once
// The engine's one point for asking the user something or telling the user
// something. The engine calls the process-wide instance; the plain object
// answers without any user interface, so the engine runs unattended, and a
// host that can show windows installs its own subclass.
#include "GNonCopyable.h"
#include "GString.h"

class GUserMessage : public GNonCopyable {
public:
    GUserMessage() = default;

    // A question with the buttons OK and Cancel; true for OK. Unattended: true.
    virtual bool AskOkCancel(const GString& title, const GString& text);
    // A message with one OK button, shown as an alert (kind 2). Unattended: nothing.
    virtual void ShowAlert(const GString& title, const GString& text);
    // A message with one OK button (kind 0). Unattended: nothing.
    virtual void ShowMessage(const GString& title, const GString& text);
    // As AskOkCancel, shown as a warning (kind 1). Unattended: true.
    virtual bool AskOkCancelAlert(const GString& title, const GString& text);
    // A question with the buttons Yes and No; true for Yes. Unattended: true.
    virtual bool AskYesNo(const GString& title, const GString& text);

    virtual ~GUserMessage();

    // The installed instance; a plain GUserMessage is made on first use.
    static GUserMessage* Instance();
    // Destroys the current instance and takes ownership of `message`; null
    // goes back to a plain object on the next use.
    static void SetInstance(GUserMessage* message);
};
