#pragma once
// "Substitute font" (identity 1040): shows the selected text of a font
// named in the table (its name without subset tag, in the platform
// encoding, Windows-1252) in the installed font of the substitute's
// PostScript name, re-encoded for it and embedded. A font whose substitute
// is empty or not installed, or whose text the substitute cannot show,
// keeps its text as it was and gets a failure finding that tells why.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "GOVFontFix.h"

class GOVFontReplacer;

class GOVChangeSubstituteFont : public GOVFontFix {
public:
    static constexpr int32_t kIdentity = 1040;
    using RemapTable = std::map<std::string, std::string>;

    explicit GOVChangeSubstituteFont(const RemapTable& remapTable);
    GOVChangeSubstituteFont(const GOVChangeSubstituteFont& other);
    ~GOVChangeSubstituteFont() override;
    static void Register();
    GOVisitorBase* Clone() const override;

    const RemapTable& GetRemapTable() const { return fRemapTable; }

    // The pair count under key 0, then each name and substitute as texts.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    // ("name" -> "substitute", ...), the texts shown in UTF-8.
    std::string DescribeArguments() const;

    void PrepareRun() override;
    bool FixesFontAlone() const override { return false; }
    int32_t Fix(GOFontResource* font, GOTextBase* text, int32_t& leftMessage) override;

private:
    // The replacer of a substitute, made on first use; null when no font
    // of the name is installed.
    GOVFontReplacer* ReplacerFor(const std::string& substitute);

    RemapTable fRemapTable;
    std::map<std::string, std::unique_ptr<GOVFontReplacer>> fReplacers;
};
