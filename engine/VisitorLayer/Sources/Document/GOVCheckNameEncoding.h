#pragma once
// Check that names of one family are valid UTF-8 (identity 4395): font
// names of texts and text clips (NameType 0), colourant names of the
// separation and DeviceN spaces that paths, texts, shadings and images
// paint with (1), or the structure types of the structure tree (2, at most
// one hit per document: the first invalid one in depth-first order). Every
// hit marks the linked PDF/X category failed.
#include <cstdint>

#include "GBuffer.h"
#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GADict;
class GOColorSpaceResource;

class GOVCheckNameEncoding : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4395;
    enum NameType : int32_t { kFontNames = 0, kSeparationNames = 1, kStructureTypeNames = 2 };

    explicit GOVCheckNameEncoding(int32_t nameType = kFontNames);
    GOVCheckNameEncoding(const GOVCheckNameEncoding& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    // Key 1: NameType; types 0 and 1 are stored as version 1, which older
    // readers take.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    // A "NameType" that is no long reads as 0.
    void ApplyParameters() override;
    void SetUpMessages() override;

    void LogDocument(GODocument* object) override;
    void LogText(GOText* object) override;
    void LogClipText(GOClipText* object) override;
    void LogPath(GOPath* object) override;
    void LogShading(GOShading* object) override;
    void LogImage(GOImage* object) override;
    void LogInlineImage(GOInlineImage* object) override;

    int32_t GetNameType() const { return fNameType; }
    int32_t GetRule() const { return fNameType; }

    // Whether the bytes are valid UTF-8.
    static bool IsValidName(const GBuffer& bytes);
    // The number of colourant names of the space (through the base space of
    // indexed and pattern spaces) that are not valid UTF-8.
    static int32_t CountInvalidColorants(GOColorSpaceResource* space);
    // Whether the structure tree below the root has an element whose type
    // is not valid UTF-8. A kid without a name under "S" (other than
    // marked-content and object references) raises the object layer's
    // wrong-type error.
    static bool HasInvalidStructureType(const GADict& structTreeRoot);

private:
    void TestFont(GOTextBase* text);
    void TestSpace(GOColorSpaceResource* space);
    void TestPainted(GOElement* element);

    int32_t fNameType;
};
