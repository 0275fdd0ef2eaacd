#pragma once
// The process-wide translator of the variables in texts that actions write
// into documents ("%Page Count%", "%Document Title%" ...). The least the
// document fixes need: the plain tokens of the page number and count, the
// document's name and title, and whether a text can be stored in the older
// form (a token with options, "%Page Number;padding=3%", cannot).
#include <cstdint>

class GODocument;
class GString;

class GOVVariableTranslator {
public:
    virtual ~GOVVariableTranslator();

    // Replaces, in place, every variable it knows by its value for the
    // document (may be null), page number and page count.
    virtual void Translate(GODocument* document, int32_t pageNumber, int32_t pageCount, GString& text);
    // Rewrites the text into the older stored form, in place on success;
    // `needsNewer` tells of a variable that only the newer form can hold.
    bool DowngradeText(GString& text, bool& needsNewer) const;

    // The translator, made on first use.
    static GOVVariableTranslator& Instance();
};
