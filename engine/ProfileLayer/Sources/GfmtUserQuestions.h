#pragma once
// Questions that the file-database tools and editors ask the user. A plain
// GUserMessage stands for "no user interface" and answers OK and Yes; these
// questions must not save elsewhere, overwrite or upgrade unasked, so without
// an installed user interface they go to a headless instance that answers
// Cancel and No.
#include <cstdint>

#include "GString.h"
#include "GUserMessage.h"

class GfmtHeadlessUserMessage : public GUserMessage {
public:
    bool AskOkCancel(const GString& title, const GString& text) override;
    bool AskOkCancelAlert(const GString& title, const GString& text) override;
    bool AskYesNo(const GString& title, const GString& text) override;
};

// The installed instance, or the headless one when only a plain
// GUserMessage is there.
GUserMessage& GfmtUserMessage();
// An alert with OK and Cancel: 0 for OK, 1 for Cancel.
int32_t GfmtConfirm(const GString& title, const GString& text);
