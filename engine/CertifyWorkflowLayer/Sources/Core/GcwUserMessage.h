#pragma once
// What the certify workflow has to tell the user (signing failures, a
// signature field that could not be added or removed): a title and a text.
// The process-wide instance shows nothing unless an embedding installs its
// own.
#include "GNonCopyable.h"
#include "GString.h"

class GcwUserMessage : public GNonCopyable {
public:
    virtual void Show(const GString& title, const GString& text) = 0;
    virtual ~GcwUserMessage() = default;
};

// The installed instance; one that shows nothing until another is set.
GcwUserMessage& GetUserMessage();
// Takes `message` (null: back to showing nothing), deleting the one before.
void SetUserMessage(GcwUserMessage* message);
