#pragma once
// The PDF blend modes on ink values. A value is an amount of ink: 0 no ink,
// 1 (255 in the 8-bit form) full ink. Each mode applies the PDF blend
// function to the complemented values and complements the result, so that
// it behaves on inks as the PDF function does on additive colour.
//
// Arrays hold one value per ink, the four process inks (cyan, magenta,
// yellow, black) at positions 0 to 3. A source value below 0 means the
// source does not paint that ink; every mode but Compensate first replaces
// it by backdrop alpha × backdrop. `share` is the source alpha divided by
// the union alpha, `backdropAlpha` the backdrop's alpha, both in [0, 1].
// The three arrays must be distinct.
//
// The non-separable modes, Difference and Exclusion work on the process
// inks and mix the inks from position 4 on as Normal. Given fewer than four
// components they have no process inks to work on and mix what they are
// given as Normal, so that they never read or write past `count`.
#include <cstdint>

class PDFBlendMode {
public:
    virtual ~PDFBlendMode() = default;
    virtual void Blend(int32_t count, const double* source, const double* backdrop, double* result, double share,
                       double backdropAlpha) const = 0;
    virtual void Blend8(int32_t count, const int16_t* source, const int16_t* backdrop, int16_t* result,
                        double share, double backdropAlpha) const = 0;
    // False for the modes whose blend of no ink over no ink is not no ink.
    virtual bool IsWhitePreserving() const = 0;
    // False for the modes that mix the process components together.
    virtual bool IsSeparable() const = 0;
};

// A mode whose result for one component depends on that component only.
class PDFBlendSeparable : public PDFBlendMode {
public:
    void Blend(int32_t count, const double* source, const double* backdrop, double* result, double share,
               double backdropAlpha) const override;
    void Blend8(int32_t count, const int16_t* source, const int16_t* backdrop, int16_t* result, double share,
                double backdropAlpha) const override;
    bool IsWhitePreserving() const override { return true; }
    bool IsSeparable() const override { return true; }

protected:
    // B for one component (s source after replacement, b backdrop).
    virtual double Function(double s, double b) const = 0;
    // The 8-bit result for one component, s after replacement.
    virtual int16_t Mix8(int32_t s, int32_t b, double share, double backdropAlpha) const;
    // B in 8 bits (the short path).
    virtual int32_t Function8(int32_t s, int32_t b) const = 0;
};

class PDFBlendNormalSub : public PDFBlendSeparable {
public:
    void Blend(int32_t count, const double* source, const double* backdrop, double* result, double share,
               double backdropAlpha) const override;
    void Blend8(int32_t count, const int16_t* source, const int16_t* backdrop, int16_t* result, double share,
                double backdropAlpha) const override;

protected:
    double Function(double s, double) const override { return s; }
    int32_t Function8(int32_t s, int32_t) const override { return s; }
};

class PDFBlendDarkenSub : public PDFBlendSeparable {
protected:
    double Function(double s, double b) const override;
    int16_t Mix8(int32_t s, int32_t b, double share, double backdropAlpha) const override;
    int32_t Function8(int32_t s, int32_t b) const override;
};

class PDFBlendLightenSub : public PDFBlendSeparable {
protected:
    double Function(double s, double b) const override;
    int16_t Mix8(int32_t s, int32_t b, double share, double backdropAlpha) const override;
    int32_t Function8(int32_t s, int32_t b) const override;
};

class PDFBlendMultiplySub : public PDFBlendSeparable {
protected:
    double Function(double s, double b) const override;
    int16_t Mix8(int32_t s, int32_t b, double share, double backdropAlpha) const override;
    int32_t Function8(int32_t s, int32_t b) const override;
};

class PDFBlendScreenSub : public PDFBlendSeparable {
protected:
    double Function(double s, double b) const override;
    int16_t Mix8(int32_t s, int32_t b, double share, double backdropAlpha) const override;
    int32_t Function8(int32_t s, int32_t b) const override;
};

class PDFBlendOverlaySub : public PDFBlendSeparable {
protected:
    double Function(double s, double b) const override;
    int32_t Function8(int32_t s, int32_t b) const override;
};

class PDFBlendColorDodgeSub : public PDFBlendSeparable {
protected:
    double Function(double s, double b) const override;
    int32_t Function8(int32_t s, int32_t b) const override;
};

class PDFBlendColorBurnSub : public PDFBlendSeparable {
protected:
    double Function(double s, double b) const override;
    int32_t Function8(int32_t s, int32_t b) const override;
};

class PDFBlendHardLightSub : public PDFBlendSeparable {
protected:
    double Function(double s, double b) const override;
    int16_t Mix8(int32_t s, int32_t b, double share, double backdropAlpha) const override;
    int32_t Function8(int32_t s, int32_t b) const override;
};

class PDFBlendSoftLightSub : public PDFBlendSeparable {
protected:
    double Function(double s, double b) const override;
    int32_t Function8(int32_t s, int32_t b) const override;
};

// Difference and Exclusion blend the process inks and hand the rest to
// their own Normal mode.
class PDFBlendProcessOnly : public PDFBlendSeparable {
public:
    void Blend(int32_t count, const double* source, const double* backdrop, double* result, double share,
               double backdropAlpha) const override;
    void Blend8(int32_t count, const int16_t* source, const int16_t* backdrop, int16_t* result, double share,
                double backdropAlpha) const override;
    bool IsWhitePreserving() const override { return false; }

private:
    PDFBlendNormalSub fNormal;
};

class PDFBlendDifferenceSub : public PDFBlendProcessOnly {
protected:
    double Function(double s, double b) const override;
    int32_t Function8(int32_t s, int32_t b) const override;
};

class PDFBlendExclusionSub : public PDFBlendProcessOnly {
protected:
    double Function(double s, double b) const override;
    int16_t Mix8(int32_t s, int32_t b, double share, double backdropAlpha) const override;
    int32_t Function8(int32_t s, int32_t b) const override;
};

// Hue, Saturation, Color and Luminosity: the process inks as red, green and
// blue (their complements) and black.
class PDFBlendNonSeparable : public PDFBlendMode {
public:
    void Blend(int32_t count, const double* source, const double* backdrop, double* result, double share,
               double backdropAlpha) const override;
    void Blend8(int32_t count, const int16_t* source, const int16_t* backdrop, int16_t* result, double share,
                double backdropAlpha) const override;
    bool IsWhitePreserving() const override { return true; }
    bool IsSeparable() const override { return false; }

protected:
    enum Kind { kHue, kSaturation, kColor, kLuminosity };
    explicit PDFBlendNonSeparable(Kind kind) : fKind(kind) {}

private:
    // The additive work values of the process inks (full − t is the blend
    // value), from the source and backdrop after the not-painted
    // replacement.
    template <typename T>
    void Work(const T* source, const T* backdrop, T* t) const;

    Kind fKind;
    PDFBlendNormalSub fNormal;
};

class PDFBlendHueSub : public PDFBlendNonSeparable {
public:
    PDFBlendHueSub() : PDFBlendNonSeparable(kHue) {}
};

class PDFBlendSaturationSub : public PDFBlendNonSeparable {
public:
    PDFBlendSaturationSub() : PDFBlendNonSeparable(kSaturation) {}
};

class PDFBlendColorSub : public PDFBlendNonSeparable {
public:
    PDFBlendColorSub() : PDFBlendNonSeparable(kColor) {}
};

class PDFBlendLuminositySub : public PDFBlendNonSeparable {
public:
    PDFBlendLuminositySub() : PDFBlendNonSeparable(kLuminosity) {}
};

// Removes the initial backdrop's contribution from the result of a
// non-isolated group: with the group alpha as share, C = Cn + (Cn − C0) ×
// (α0 / αgn − α0). The source is used as it is (no not-painted
// replacement) and the result is clamped to the value range.
class PDFBlendCompensate : public PDFBlendMode {
public:
    void Blend(int32_t count, const double* source, const double* backdrop, double* result, double share,
               double backdropAlpha) const override;
    void Blend8(int32_t count, const int16_t* source, const int16_t* backdrop, int16_t* result, double share,
                double backdropAlpha) const override;
    bool IsWhitePreserving() const override { return true; }
    bool IsSeparable() const override { return true; }
};
