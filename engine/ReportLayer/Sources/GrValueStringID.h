#pragma once
// A text of the engine's string tables by its id, persisted together with
// its English text and, when another language was current, the text in that
// language: a report read by a program whose tables lack the id still shows
// the text it was written with.
#include "GBuffer.h"
#include "GString.h"
#include "GrValue.h"

class GrValueStringID : public GrValue {
public:
    explicit GrValueStringID(int32_t id = 0) { SetID(id); }
    GAutoPtr<GrValue> Clone() const override;
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;
    int32_t Hash() const override { return fID; }
    bool IsEqual(const GrValue& other) const override;
    bool IsLess(const GrValue& other) const override;
    int32_t GetKind() const override { return kStringID; }
    void Accept(GrValueVisitor& visitor) const override;

    void CopyFrom(const GrValueStringID& other);
    // Takes the id and its English and current-language texts.
    void SetID(int32_t id);
    int32_t GetID() const { return fID; }
    // The tables' text when they know the id; else the stored text of the
    // current language, else the English text.
    GString GetText() const;
    // The engine's current language as the bytes of its code.
    static GBuffer CurrentLanguage();
    const GString& GetEnglishText() const { return fEnglishText; }
    const GString& GetLocalText() const { return fLocalText; }
    const GBuffer& GetLanguage() const { return fLanguage; }

private:
    int32_t fID = 0;
    GString fLocalText;
    GBuffer fLanguage;
    GString fEnglishText;
};
