/*
 * Replaces the variable tokens in a text by document, date, user and page values, changing the
 * text in place. Translate starts from an engine document and TranslateForDocument from an
 * editable one; both settle the document, page number and page count and meet in
 * SubstituteVariables. That gathers the values once, takes the list of names from the base class
 * and has ReplaceTokens ask ValueOfVariable for each value.
 */
#include "VariableTranslator.h"

#include <cinttypes>
#include <cstdio>
#include <memory>

#include "ContentClasses.h"
#include "EngineTypes.h"
#include "GDate.h"
#include "GName.h"
#include "GODocument.h"
#include "GUTF8Encoding.h"
#include "PdfBindings.h"
#include "UserInformation.h"

namespace KvelDoc {

namespace {

GString VariableText(const char* ascii) { return GString(ascii, GUTF8Encoding::Instance()); }

// At least `padding` digits (the sign apart), zero-filled, with the engine's
// cap on padding; a zero always shows its digit.
GString PaddedNumber(int64_t value, int32_t padding) {
    // The upper limit keeps the digits within the buffer below; the lower one makes a zero
    // visible, since printf writes no digit for 0 at precision 0. With padding 3, 7 gives 007 and
    // -7 gives -007.
    if (padding > GOVVariableTranslator::kMaxPadding) padding = GOVVariableTranslator::kMaxPadding;
    if (padding < 1) padding = 1;
    char buffer[GOVVariableTranslator::kMaxPadding + 32];
    std::snprintf(buffer, sizeof buffer, "%.*" PRId64, static_cast<int>(padding), value);
    return VariableText(buffer);
}

// The values of the translator's names, in the order of its list.
struct VariableValues {
    GString documentName, documentPath, title, time, utcTime, date, utcDate, company, userName;
};

VariableValues CollectVariableValues(Document* document) {
    VariableValues values;
    if (document != nullptr) {
        values.documentName = KvelColor::ToEngineString(document->GetTitle());
        if (document->HasFile()) values.documentPath = KvelColor::ToEngineString(document->GetFile().GetFullPath());
        // The title is the engine document's information entry, whereas the document name is the
        // editable document's own title.
        if (GODocument* engine = document->GetEngineDocument()) engine->GetInfoEntry(GName("Title"), values.title);
    }
    // One instant serves all four formats, so time and date cannot fall on different sides of
    // midnight.
    const GDate now(true);
    now.FormatTime(values.time, false, GString());
    now.FormatTime(values.utcTime, true, GString());
    now.FormatDate(values.date, false, GString());
    now.FormatDate(values.utcDate, true, GString());
    const KvelCertify::UserInformation& user = KvelCertify::UserInformation::Get();
    values.userName = KvelColor::ToEngineString(user.GetField(0));
    values.company = KvelColor::ToEngineString(user.GetField(1));
    return values;
}

// The value of one token; the page numbers honour the options of the token.
GString ValueOfVariable(const VariableValues& values, const GString& name,
                        const GOVVariableTranslator::Options& options, int32_t pageNumber, int32_t pageCount) {
    const GBuffer padding("padding");
    if (name == VariableText("%Current Document Name%")) return values.documentName;
    if (name == VariableText("%Full Document Path%")) return values.documentPath;
    if (name == VariableText("%Time%")) return values.time;
    if (name == VariableText("%UTC Time%")) return values.utcTime;
    if (name == VariableText("%Date%")) return values.date;
    if (name == VariableText("%UTC Date%")) return values.utcDate;
    if (name == VariableText("%User Company%")) return values.company;
    if (name == VariableText("%User Name%")) return values.userName;
    if (name == VariableText("%Page Number%")) {
        // Summed in 64 bits, so that a large offset cannot overflow. Page 5 with offset 10 and
        // padding 4 gives 0015.
        const int64_t number =
            static_cast<int64_t>(pageNumber) + GOVVariableTranslator::GetIntOption(GBuffer("offset"), options);
        return PaddedNumber(number, GOVVariableTranslator::GetIntOption(padding, options));
    }
    if (name == VariableText("%Page Count%"))
        return PaddedNumber(pageCount, GOVVariableTranslator::GetIntOption(padding, options));
    if (name == VariableText("%Document Title%")) return values.title;
    return GString();
}

}  // namespace

void VariableTranslator::Translate(GODocument* document, int32_t pageNumber, int32_t pageCount, GString& text) {
    Document* editable = nullptr;
    if (document != nullptr) {
        // Takes the first open document that holds this very engine document. When there is none,
        // the null document still goes on, and the date, user and page variables are filled in.
        for (auto at = Document::DocumentsBegin(); at != Document::DocumentsEnd() && editable == nullptr; ++at)
            if ((*at)->GetEngineDocument() == document) editable = *at;
    }
    SubstituteVariables(editable, pageNumber, pageCount, text);
}

void VariableTranslator::SubstituteVariables(Document* document, int32_t pageNumber, int32_t pageCount,
                                             GString& text) const {
    // Collected before the replacement, so that repeated tokens in one text show the same time.
    const VariableValues values = CollectVariableValues(document);
    GTable<GString> names;
    GetVariableNames(names);
    ReplaceTokens(
        names,
        [&](const GString& name, const Options& options) {
            return ValueOfVariable(values, name, options, pageNumber, pageCount);
        },
        text);
}

void TranslateForDocument(Document* document, Content* content, int32_t pageOffset, GString& text) {
    int32_t pageNumber = 1 + pageOffset;
    if (document != nullptr && content != nullptr) {
        int32_t index = 0;
        for (auto at = document->PagesBegin(); at != document->PagesEnd(); ++at, ++index) {
            const std::shared_ptr<PageContent> pageContent = (*at)->GetContent();
            // Matched by identity. The third page's content with offset 10 gives 13; a content
            // that is no page's own keeps the initial 11.
            if (pageContent && pageContent.get() == content) {
                pageNumber = index + 1 + pageOffset;
                break;
            }
        }
    }
    const int32_t pageCount = document != nullptr ? static_cast<int32_t>(document->GetPageCount()) : 1;
    // The cast gives null both for a missing translator and for one of another class.
    if (auto* translator = dynamic_cast<VariableTranslator*>(GOVVariableTranslator::Instance()))
        translator->SubstituteVariables(document, pageNumber, pageCount, text);
}

VariableTranslator* NewVariableTranslator() { return new VariableTranslator; }

}  // namespace KvelDoc
