#pragma once
// The string store of a text: the shown strings as raw bytes (codes in the
// font's encoding), the text matrix in force when the first one was shown,
// and one positioning adjustment before each string (the numbers of a "TJ"
// array, in thousandths of text space; positive moves the next glyph left).
// There is always one adjustment more than strings: the last one trails the
// text and is never applied when glyphs are placed.
#include <cstdint>

#include "GAllocator.h"
#include "GBuffer.h"
#include "GMatrixBase.h"
#include "GTable.h"

class GOTextImp {
public:
    virtual ~GOTextImp();

    virtual GOTextImp* Clone() const = 0;
    // Appends a string and an adjustment 0 after it; `matrix` is taken only
    // by the first string.
    virtual void AddString(const GBuffer& bytes, const GMatrixBase<double>& matrix) = 0;
    // Adds to the trailing adjustment.
    virtual void AddAdjustment(double amount) = 0;
    virtual void SetTextMatrix(const GMatrixBase<double>& matrix) = 0;
    virtual const GMatrixBase<double>& GetTextMatrix() const = 0;
    virtual int32_t GetStringCount() const = 0;
    // The adjustment before string `index`; 0 past the table.
    virtual double GetAdjustment(int32_t index) const = 0;
    // Ignored past the table.
    virtual void SetAdjustment(int32_t index, double amount) = 0;
    // A copy of string `index`; empty past the strings.
    virtual void GetString(int32_t index, GBuffer& out) const = 0;
    // Grows the store with empty strings until `index` exists.
    virtual void SetString(int32_t index, const GBuffer& bytes) = 0;
    virtual GBuffer& StringAt(int32_t index) = 0;
    // An adjustment of exactly 0 joins the bytes onto the last string.
    virtual void AppendString(const GBuffer& bytes, double adjustment) = 0;
    virtual void InsertString(int32_t index, const GBuffer& bytes, double adjustment) = 0;
    virtual void RemoveString(int32_t index) = 0;
};

class GOSimpleTextImp : public GOTextImp, public GFastAllocatable {
public:
    GOSimpleTextImp();
    GOSimpleTextImp(const GOSimpleTextImp& other);
    GOSimpleTextImp& operator=(const GOSimpleTextImp&) = delete;
    ~GOSimpleTextImp() override;

    GOTextImp* Clone() const override;
    void AddString(const GBuffer& bytes, const GMatrixBase<double>& matrix) override;
    void AddAdjustment(double amount) override;
    void SetTextMatrix(const GMatrixBase<double>& matrix) override { fMatrix = matrix; }
    const GMatrixBase<double>& GetTextMatrix() const override { return fMatrix; }
    int32_t GetStringCount() const override { return fStrings.Count(); }
    double GetAdjustment(int32_t index) const override;
    void SetAdjustment(int32_t index, double amount) override;
    void GetString(int32_t index, GBuffer& out) const override;
    void SetString(int32_t index, const GBuffer& bytes) override;
    GBuffer& StringAt(int32_t index) override;
    void AppendString(const GBuffer& bytes, double adjustment) override;
    void InsertString(int32_t index, const GBuffer& bytes, double adjustment) override;
    void RemoveString(int32_t index) override;

private:
    void GrowTo(int32_t index);

    GTable<GBuffer> fStrings;
    GMatrixBase<double> fMatrix;
    GTable<double> fAdjustments;
};
