#pragma once
// Gathers the fonts of the report (identity 1209): one record per distinct
// font that selected text shows, with its name (one subset tag removed),
// type, embedding and subsetting, encoding, whether the output device
// offers it and whether it is embedded as OpenType ("No fonts" when no text
// shows one). Fonts whose facts are all equal are one font.
//
// The fonts described so far are kept in two process-wide tables (the
// reported ones and those equal to a reported one), emptied when a run is
// prepared and when it finishes: copies made during a run share them.
#include <cstdint>
#include <string>

#include "GOVInformLogWhenRun.h"

class GOFontResource;
class GOVRegistrationBlock;
class GString;

class GOVInformFonts : public GOVInformLogWhenRun {
public:
    static constexpr int32_t kIdentity = 1209;

    // Encoding type codes; the word of a code is text 4303012 + code.
    enum EncodingType : int32_t {
        kBuiltIn = 1,
        kMacRoman = 2,
        kMacExpert = 3,
        kWinAnsi = 4,
        kStandard = 5,
        kCustom = 6,
        kSymbol = 7,
        kUnknown = 8,
        kFirstCMap = 9,
        kLastCMap = 18,
        kOtherCMap = 19,
    };

    struct FontDescription {
        std::string name;
        bool isSubset = false;
        bool isEmbedded = false;
        bool isOpenTypeEmbedded = false;
        int32_t fontType = 0;
        int32_t compositeKind = 0;
        int32_t encodingType = kUnknown;
        std::string encodingName;
        bool operator==(const FontDescription& other) const;
    };

    GOVInformFonts();
    GOVInformFonts(const GOVInformFonts& other) = default;

    GOVisitorBase* Clone() const override { return new GOVInformFonts(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    int32_t GetCategory() const override { return 4; }
    int32_t GetNothingFoundMessage() const override { return 4309872; }
    void SetUpMessages() override;
    void PrepareRun() override;
    void FinishRun() override;

    void InformTextBase(GOTextBase* object) override;

    // Fills the description of the text's font; false when there is no
    // font or the font (or one equal to it) was described before in this run.
    bool DescribeFont(GOTextBase* text, FontDescription& out);
    // The facts of a font, by its dictionaries.
    static void Describe(GOFontResource* font, FontDescription& out);
    static int32_t GetEncodingType(GOFontResource* font, int32_t fontType, std::string& name);
    // For a composite font 1 over a CIDFontType0, 5 over a CIDFontType2
    // descendant, else 0; for any other font its type.
    static int32_t GetCompositeKind(GOFontResource* font, int32_t fontType);
    // The text id of a type (0 for none).
    static int32_t GetFontTypeText(int32_t fontType, int32_t compositeKind);
    // The name with one leading subset tag removed.
    static std::string WithoutSubsetTag(const std::string& name);
    // One row: name, type, encoding, embedding and subset words.
    bool WriteInformEntry(const GOVInformValues& values, int32_t page, const GRectBase<double>& box) override;
    // The embedding word of a record's values.
    static int32_t GetEmbeddingText(const GOVInformValues& values);

    // Empties both font tables.
    static void ForgetFonts();
    static int32_t CountReportedFonts();

    static GOVRegistrationBlock* MakeRegistration();
};
