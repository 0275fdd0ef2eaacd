#pragma once
// Text variables: tokens between percent signs ("%Page Number%", "%Date%")
// in texts that actions place on pages or write into document information,
// replaced by their values when the action runs. A token may carry options:
// "%Page Number;padding=3;offset=-1%". Option keys are compared exactly,
// variable names ignoring case.
//
// Stored texts of older versions named padded page numbers by separate
// variables and kept the page offset apart; ToLegacy and FromLegacy convert
// between that form and the option form, and the storage form may also hold
// the short codes ("%#p") of the variables.
//
// The process-wide translator (Instance) may be replaced by a subclass that
// knows more variables (SetInstance).
#include <cstdint>
#include <functional>

#include "GBuffer.h"
#include "GDict.h"
#include "GString.h"
#include "GTable.h"

class GODocument;
class GOPage;

class GOVVariableTranslator {
public:
    // Options of a token: key (UTF-8 bytes) to value.
    typedef GDict<GBuffer, GString> Options;

    // The most digits a padding gives a number; a larger stored padding is
    // taken as this many.
    static constexpr int32_t kMaxPadding = 64;

    GOVVariableTranslator();
    virtual ~GOVVariableTranslator();
    GOVVariableTranslator(const GOVVariableTranslator&) = delete;
    GOVVariableTranslator& operator=(const GOVVariableTranslator&) = delete;

    // The 13 long names, their 13 short codes in the same order, and the
    // current list (the long names without the two padded ones), which is
    // what Translate replaces, in this order.
    static void GetLongNames(GTable<GString>& out);
    static void GetShortCodes(GTable<GString>& out);
    static void GetCurrentNames(GTable<GString>& out);
    // A name of the current list written in another case becomes that entry.
    static void NormalizeName(GString& name);
    // The position of the first token of the variable `name` ("%Name%") at
    // or after `start`, plain or with options, with the token in `token`; -1
    // when there is none.
    static int32_t FindVariable(const GString& text, const GString& name, int32_t start, GString& token);
    // The name ("%Name%", normalised) and the options of a token; both empty
    // when it is no token.
    static void ParseVariable(const GString& token, GString& name, Options& options);
    // "%Name;key=value;...%" from a name and options (the name alone without).
    static void BuildVariable(const GString& name, const Options& options, GString& token);
    // The option read as the C library's atol reads it (saturated to 32
    // bits); 0 when absent.
    static int32_t GetIntOption(const GBuffer& key, const Options& options);
    // For each index in order, every occurrence of from[i] becomes to[i];
    // the search goes on after the inserted text.
    static void ReplaceAll(const GTable<GString>& from, const GTable<GString>& to, GString& text, bool ignoreCase);

    // The older stored form: padded page numbers as their own variables and
    // one page offset for the text. False, with `text` unchanged, when the
    // text holds options that form cannot express.
    static bool ToLegacy(GString& text, int32_t& offset);
    static void FromLegacy(GString& text, int32_t offset);
    // The form in which actions store texts: ToLegacy, and short codes
    // written as long names. DecodeFromStorage reads either.
    static bool EncodeForStorage(GString& text, int32_t& offset);
    static void DecodeFromStorage(GString& text, int32_t offset);
    // ToLegacy for a text stored without its page offset: in place when it
    // succeeds; `needsNewer` tells of a variable only the newer form holds
    // (options the older form lacks, or a page offset).
    bool DowngradeText(GString& text, bool& needsNewer) const;

    // Replaces every token of the current list by its value. The document
    // may be null (its variables then become empty).
    virtual void Translate(GODocument* document, int32_t pageNumber, int32_t pageCount, GString& text);
    // With the page's document, number and the document's page count; no
    // page is taken as page 1 of 1 without a document.
    void TranslateForPage(GOPage* page, GString& text);
    // For the page being walked; outside a page walk as TranslateForPage
    // without a page.
    void TranslateForCurrentPage(GString& text);
    void GetVariableNames(GTable<GString>& out) const;

    // The installed translator, a plain one made on first use.
    static GOVVariableTranslator* Instance();
    // Installs `translator` (owned from now on), deleting the one installed
    // before unless it is the same.
    static void SetInstance(GOVVariableTranslator* translator);

protected:
    // The value of a token's variable (its normalised name and options).
    typedef std::function<GString(const GString& name, const Options& options)> ValueOfToken;
    // Every token of each name in turn replaced by its value; the search
    // goes on after each inserted value, so values are never rescanned for
    // the same name.
    static void ReplaceTokens(const GTable<GString>& names, const ValueOfToken& value, GString& text);
    // ReplaceAll for subclasses that add variables.
    static void ReplaceVariables(const GTable<GString>& from, const GTable<GString>& to, GString& text,
                                 bool ignoreCase) {
        ReplaceAll(from, to, text, ignoreCase);
    }

private:
    GTable<GString> fNames;
};
