/*
 * Keeps a pair of doubles, 0 by 0 until a constructor or Read sets them, behind the common value
 * interface.
 */
#pragma once
// A width and a height in points.
#include "GString.h"
#include "GrValue.h"
#include "GrValueSupport.h"

class GrValueSize : public GrValue {
public:
    GrValueSize() = default;
    // Both arguments must have one type: mixing an int32_t with a double is ambiguous and does not
    // compile.
    GrValueSize(int32_t width, int32_t height) : fWidth(width), fHeight(height) {}
    GrValueSize(double width, double height) : fWidth(width), fHeight(height) {}
    GAutoPtr<GrValue> Clone() const override;
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;
    // XOR is symmetric: 10 by 20 and 20 by 10 share a hash, and IsEqual tells them apart.
    int32_t Hash() const override { return GrHashDouble(fWidth) ^ GrHashDouble(fHeight); }
    bool IsEqual(const GrValue& other) const override;
    int32_t GetKind() const override { return kSize; }
    void Accept(GrValueVisitor& visitor) const override;

    // "(w, h)": the numbers in the visitor's unit and precision.
    void Format(GString& out, GrValueSupport::GrValueToTextVisitor& visitor) const;
    double GetWidth() const { return fWidth; }
    double GetHeight() const { return fHeight; }

private:
    double fWidth = 0;
    double fHeight = 0;
};
