/*
 * Keeps strings and adjustments in two tables that change in step: adjustment i belongs before
 * string i, and one more entry trails. The constructor creates that extra entry, and the methods
 * that add or remove a string do the same to both tables, so the last adjustment can be reached
 * without a check. Reads and removals outside the tables are harmless, while SetString and
 * StringAt grow the store.
 */
#include "GOTextImp.h"

GOTextImp::~GOTextImp() = default;

GOSimpleTextImp::GOSimpleTextImp() { fAdjustments.Append(0.0); }

GOSimpleTextImp::GOSimpleTextImp(const GOSimpleTextImp& other)
    : GOTextImp(), GFastAllocatable(), fStrings(other.fStrings), fMatrix(other.fMatrix),
      fAdjustments(other.fAdjustments) {}

GOSimpleTextImp::~GOSimpleTextImp() = default;

GOTextImp* GOSimpleTextImp::Clone() const { return new GOSimpleTextImp(*this); }

void GOSimpleTextImp::AddString(const GBuffer& bytes, const GMatrixBase<double>& matrix) {
    // A store emptied by RemoveString takes the matrix again with its next string.
    if (fStrings.IsEmpty()) fMatrix = matrix;
    fStrings.Append(bytes);
    fAdjustments.Append(0.0);
}

void GOSimpleTextImp::AddAdjustment(double amount) { fAdjustments[fAdjustments.Count() - 1] += amount; }

double GOSimpleTextImp::GetAdjustment(int32_t index) const {
    if (index < 0 || index >= fAdjustments.Count()) return 0;
    return fAdjustments[index];
}

void GOSimpleTextImp::SetAdjustment(int32_t index, double amount) {
    if (index < 0 || index >= fAdjustments.Count()) return;
    fAdjustments[index] = amount;
}

void GOSimpleTextImp::GetString(int32_t index, GBuffer& out) const {
    if (index < 0 || index >= fStrings.Count()) {
        out.Clear();
        return;
    }
    out = fStrings[index];
}

void GOSimpleTextImp::GrowTo(int32_t index) {
    while (fStrings.Count() <= index) {
        // The trailing adjustment becomes the one before the new string.
        fStrings.Append(GBuffer());
        fAdjustments.Append(0.0);
    }
}

void GOSimpleTextImp::SetString(int32_t index, const GBuffer& bytes) {
    if (index < 0) return;
    GrowTo(index);
    fStrings[index] = bytes;
}

GBuffer& GOSimpleTextImp::StringAt(int32_t index) {
    // A reference has to be returned, so a negative index falls back to the first string;
    // SetString ignores one instead.
    if (index < 0) index = 0;
    GrowTo(index);
    return fStrings[index];
}

void GOSimpleTextImp::AppendString(const GBuffer& bytes, double adjustment) {
    if (adjustment == 0) {
        if (fStrings.IsEmpty()) {
            fStrings.Append(bytes);
            fAdjustments.Append(0.0);
        } else {
            fStrings[fStrings.Count() - 1].Append(bytes);
        }
        return;
    }
    // The adjustment goes before the new string: it is the current trailing
    // one plus the amount, and a new trailing 0 follows.
    fAdjustments[fAdjustments.Count() - 1] += adjustment;
    // With a trailing adjustment of 50 and an amount of 30, the new string ends up with 80 before
    // it.
    fStrings.Append(bytes);
    fAdjustments.Append(0.0);
}

void GOSimpleTextImp::InsertString(int32_t index, const GBuffer& bytes, double adjustment) {
    if (index < 0) index = 0;
    if (index > fStrings.Count()) index = fStrings.Count();
    fStrings.InsertAt(index, bytes);
    // The same index puts the adjustment before the new string. When inserting at the end, the old
    // trailing entry moves up by one and stays last.
    fAdjustments.InsertAt(index, adjustment);
}

void GOSimpleTextImp::RemoveString(int32_t index) {
    if (index < 0 || index >= fStrings.Count()) return;
    fStrings.RemoveAt(index);
    // The adjustment before the removed string goes with it; the one after it now precedes the
    // next string, or still trails the text.
    fAdjustments.RemoveAt(index);
}
