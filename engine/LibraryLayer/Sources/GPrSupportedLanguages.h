#pragma once
// The languages the engine has texts for, as the start-up receives them to
// pick the user's language: per language its code and its two display
// names, in three parallel lists of bytes.
#include "GBuffer.h"
#include "GString.h"
#include "GTable.h"

class GPrSupportedLanguages {
public:
    // Three empty lists.
    GPrSupportedLanguages();
    virtual ~GPrSupportedLanguages();

    // Replaces the lists with the languages of `codes`, in order. The names
    // are those of the engine's language table; a language the table does
    // not know is shown with the engine's texts for a language's names.
    void Fill(const GTable<GString>& codes);

    // The codes ("enUS" and the like) in the engine's ASCII encoding.
    const GTable<GBuffer>& GetCodes() const { return fCodes; }
    // The languages' names in the platform's encoding.
    const GTable<GBuffer>& GetNativeNames() const { return fNativeNames; }
    // The languages' second names in the engine's Unicode encoding.
    const GTable<GBuffer>& GetUnicodeNames() const { return fUnicodeNames; }

private:
    GTable<GBuffer> fCodes;
    GTable<GBuffer> fNativeNames;
    GTable<GBuffer> fUnicodeNames;
};
