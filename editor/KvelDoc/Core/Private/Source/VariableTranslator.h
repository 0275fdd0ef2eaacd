#pragma once
// The document model's translator of text variables ("%Page Number%",
// "%Document Title%"): the values come from the editable document whose
// engine document is being written, so that names, paths and titles are
// those the user sees.
#include <cstdint>

#include "GOVVariableTranslator.h"
#include "GString.h"

namespace KvelDoc {

class Content;
class Document;

class VariableTranslator : public GOVVariableTranslator {
public:
    VariableTranslator() = default;

    // The editable document of the engine document (none when no open
    // document has it), then SubstituteVariables.
    void Translate(GODocument* document, int32_t pageNumber, int32_t pageCount, GString& text) override;
    // Every variable of the list replaced by its value for the document
    // (none: empty name, path and title). Tokens may carry options
    // ("%Page Number;padding=3%").
    void SubstituteVariables(Document* document, int32_t pageNumber, int32_t pageCount, GString& text) const;
};

// The page number is the content's page's position (from 1) plus the
// offset, 1 plus the offset without a content; the count the document's
// pages, 1 without a document. Nothing is done unless the process-wide
// translator is the document model's.
void TranslateForDocument(Document* document, Content* content, int32_t pageOffset, GString& text);

// The caller owns the translator.
VariableTranslator* NewVariableTranslator();

}  // namespace KvelDoc
