#pragma once
// The comparison a check applied: 1 "<", 2 "<=", 3 "=", 4 "!=", 5 ">=",
// 6 ">", 7 "!<", 8 "!>", 9 "almost equal", 10 "almost equal or equal to";
// any other code stands for none of these.
#include "GrValue.h"

class GrValueComparator : public GrValue {
public:
    static constexpr int32_t kNameCount = 10;
    // What a code without a name is written as; it reads back as 0.
    static constexpr const char* kNoName = "None";

    explicit GrValueComparator(int32_t code = 1) : fCode(code) {}
    GAutoPtr<GrValue> Clone() const override;
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;
    int32_t Hash() const override { return fCode; }
    bool IsEqual(const GrValue& other) const override;
    int32_t GetKind() const override { return kComparator; }
    void Accept(GrValueVisitor& visitor) const override;

    int32_t GetCode() const { return fCode; }
    // The code's name, null for a code outside 1 to 10.
    static const char* NameOfCode(int32_t code);
    // The code of a name, 0 for a name that is none.
    static int32_t CodeOfName(const GBuffer& name);

private:
    int32_t fCode;
};
