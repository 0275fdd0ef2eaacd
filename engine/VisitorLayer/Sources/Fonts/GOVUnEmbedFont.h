#pragma once
// The fix "Unembed font" (identity 1035; 1037 for the fonts that can be
// emulated for viewing, with its own report texts): the selected texts get a
// copy of their font without the embedded program, one copy per font. A
// font whose text would lose its meaning without the program (a CID font in
// an Identity ordering, a simple font in its program's own encoding) is
// handed to a font replacer that re-encodes the text for the installed font
// of the same name; when that fails the text keeps its font, unless
// "FailIfUnsafe" is off, and the font is un-embedded all the same.
#include <cstdint>
#include <map>
#include <memory>

#include "GOVChange.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GTable.h"

class GFFont;
class GOFontResource;
class GOVFontReplacer;
class GrRecordConfiguration;

class GOVUnEmbedFont : public GOVDefaultChange {
public:
    explicit GOVUnEmbedFont(bool variant = false);
    // Copies the settings and shares the replacers given so far.
    GOVUnEmbedFont(const GOVUnEmbedFont& other);
    ~GOVUnEmbedFont() override;

    // Both identities.
    static void Register();

    // The installed font of a font's own name and kind: kinds 5 (CID font
    // with Type 1 outlines), 6 (CID font with TrueType outlines), 3
    // TrueType, 4 Type 1, 0 other (any outline kind).
    static int32_t SystemFontKind(GOFontResource* font);
    static bool FindSystemFont(GOFontResource* font, GFFont& out);
    // Whether taking the program out would lose the text's meaning.
    static bool NeedsCare(GOFontResource* font);

    GOVisitorBase* Clone() const override { return new GOVUnEmbedFont(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void PrepareRun() override;
    void FinishRun() override;

    int32_t ChangeTextBase(GOTextBase* text) override;

    // One "Fixed" line per distinct font name over the records this
    // instance is given, in their order: "Unembedded font <name>" (or its
    // emulated-fonts form). A failed record kept its program and gets no
    // line; nor does a record without a font name.
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    // 1 for the emulated-fonts identity, else 0.
    int32_t GetVariant() const { return fVariant ? 1 : 0; }
    bool GetFailIfUnsafe() const { return fFailIfUnsafe; }
    void SetFailIfUnsafe(bool fail) { fFailIfUnsafe = fail; }

    // The replacer of a font (made on first use), and its un-embedded copy
    // (made on first use, in the font's document); null before.
    GOVFontReplacer* FindReplacer(GOFontResource* font) const;
    GOFontResource* FindCopy(GOFontResource* font) const;
    // A replacer given for a font before the run needs one, owned from now
    // on (the run's own replacers are made by the replacer factory).
    void SetReplacer(GOFontResource* font, std::shared_ptr<GOVFontReplacer> replacer);

private:
    GOVFontReplacer* ReplacerFor(GOFontResource* font);
    GOFontResource* CopyFor(GOFontResource* font);
    void ClearWorkingState();

    bool fVariant;
    bool fFailIfUnsafe = true;
    GrRecordConfiguration* fUnembedded = nullptr;
    GrRecordConfiguration* fNoSystemFont = nullptr;
    GrRecordConfiguration* fNotReliable = nullptr;
    GrRecordConfiguration* fWidthChanged = nullptr;
    GrRecordConfiguration* fFailed = nullptr;
    // Keyed by the font's PDF object.
    std::map<const void*, std::shared_ptr<GOVFontReplacer>> fReplacers;
    std::map<const void*, GSharedObject<GOFontResource>> fCopies;
    // Whether an installed font stands for each un-embedded copy (by the
    // copy's object, which fCopies keeps): looking it up reads the font
    // file, once per font rather than once per text.
    std::map<const void*, bool> fInstalled;
    // The font names the report lines have named so far; not copied.
    GTable<GString> fReportedNames;
};
