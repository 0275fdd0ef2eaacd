/*
 * Replaces four fixed tokens in a text with values from a document and a page position, and checks
 * whether a text holds tokens with options. Translate runs one replacement pass per token over the
 * same string, so each pass works on the result of the one before.
 */
#include "GOVVariableTranslator.h"

#include <memory>

#include "GODocument.h"
#include "GName.h"
#include "GPathName.h"
#include "GString.h"

namespace {

// Replaces each occurrence of the token, ignoring case; the value is not
// searched again.
void GOVVariableTranslatorReplace(GString& text, const char* token, const GString& value) {
    GString lowerToken(token);
    lowerToken.ToLower();
    GString lowerText(text);
    lowerText.ToLower();
    const int32_t tokenLength = lowerToken.UnitLength() > 0 ? lowerToken.UnitLength() : lowerToken.ByteLength();
    int32_t shift = 0;
    int32_t found = lowerText.Find(lowerToken, 0);
    while (found >= 0) {
        // Matches are found in the lowered copy, which is not edited, so shift carries their
        // positions over to the text. With page 7, "%Page Number%/%Page Number%" matches at 0 and
        // 14; the first replacement shortens the text by 12, so the second is made at 2.
        const int32_t at = found + shift;
        text.Remove(at, tokenLength);
        text.Insert(at, value);
        const int32_t valueLength = value.UnitLength() > 0 ? value.UnitLength() : value.ByteLength();
        shift += valueLength - tokenLength;
        found = lowerText.Find(lowerToken, found + tokenLength);
    }
}

}  // namespace

GOVVariableTranslator::~GOVVariableTranslator() = default;

void GOVVariableTranslator::Translate(GODocument* document, int32_t pageNumber, int32_t pageCount, GString& text) {
    GString name;
    GString title;
    // Without a document both strings stay empty, so their tokens are simply removed.
    if (document) {
        name = document->GetPathName().GetLeafName();
        document->GetInfoEntry(GName("Title"), title);
    }
    GOVVariableTranslatorReplace(text, "%Current Document Name%", name);
    GOVVariableTranslatorReplace(text, "%Page Number%", GString(pageNumber));
    GOVVariableTranslatorReplace(text, "%Page Count%", GString(pageCount));
    GOVVariableTranslatorReplace(text, "%Document Title%", title);
}

bool GOVVariableTranslator::DowngradeText(GString& text, bool& needsNewer) const {
    // A token with options ("%Name;key=value%") has no older form.
    needsNewer = false;
    GString copy(text);
    int32_t open = copy.FindChar(u'%', 0);
    while (open >= 0) {
        const int32_t close = copy.FindChar(u'%', open + 1);
        if (close < 0) break;
        const int32_t semicolon = copy.FindChar(u';', open + 1);
        if (semicolon >= 0 && semicolon < close) needsNewer = true;
        // Going on past the closing sign keeps it from opening the next pair.
        open = copy.FindChar(u'%', close + 1);
    }
    return true;
}

GOVVariableTranslator& GOVVariableTranslator::Instance() {
    static std::unique_ptr<GOVVariableTranslator> instance(new GOVVariableTranslator());
    return *instance;
}
