#pragma once
// Sent by the document model after an annotation was added to a page (740)
// or removed from it (742): the annotation and the page's index. The
// annotation's document is the document changed.
#include <cstdint>

#include "GADict.h"
#include "GADoc.h"

class GAPageAnnotMessage {
public:
    GAPageAnnotMessage(const GADict& annotation, int32_t page) : fAnnotation(annotation), fPage(page) {}

    const GADict& GetAnnotation() const { return fAnnotation; }
    GADoc GetDoc() const { return fAnnotation.GetDoc(); }
    int32_t GetPage() const { return fPage; }

private:
    GADict fAnnotation;
    int32_t fPage;
};

class GAPageAddAnnotMessage : public GAPageAnnotMessage {
public:
    using GAPageAnnotMessage::GAPageAnnotMessage;
};

class GAPageRemoveAnnotMessage : public GAPageAnnotMessage {
public:
    using GAPageAnnotMessage::GAPageAnnotMessage;
};
