#pragma once
// A page-number template over a grabbed line of text: the line's text
// objects (shared with the grab result), a line matrix that turns the line
// into its own horizontal frame, a placement matrix that the caller applies
// to the new objects afterwards, and the line's characters split into runs
// of digits and runs of other characters. For a page number it makes new
// text objects in which one digit run is replaced, the objects after it
// moved by the change in width.
#include <cstdint>

#include "GMatrixBase.h"
#include "GOText.h"
#include "GPtrTable.h"
#include "GSmartPtr.h"
#include "GString.h"
#include "GTable.h"

class GOVGrabbedTextInfo {
public:
    typedef GMatrixBase<double> Matrix;
    // The grabbed text objects in reading order, owned.
    typedef GSmartPtr<GPtrTable<GOText>> Line;

    struct Run {
        int32_t first;
        int32_t last;
        bool isDigit;
    };

    // As stored with an action.
    GOVGrabbedTextInfo(const Line& line, const Matrix& lineMatrix, const Matrix& placementMatrix);
    // As the grab tool gives it, angles in degrees: the line matrix turns by
    // angle2 - angle1, the placement by angle1.
    GOVGrabbedTextInfo(const Line& line, double angle1, double angle2);

    GString GetText() const { return fText; }
    Line GetLine() const { return fLine; }
    const Matrix& GetLineMatrix() const { return fLineMatrix; }
    const Matrix& GetPlacementMatrix() const { return fPlacementMatrix; }
    const GTable<Run>& GetRuns() const { return fRuns; }
    int32_t GetDigitRunCount() const { return fDigitRunCount; }

    // New text objects for the line (owned by `out`) with digit run number
    // `group` (from 1) replaced by `number`; a group of 0 or past the last
    // digit run replaces nothing.
    void ReplaceDigits(int32_t group, int32_t number, GPtrTable<GOText>& out) const;

    // A rotation by `degrees`.
    static Matrix Rotation(double degrees);

private:
    void Analyse();

    Matrix fLineMatrix;
    Matrix fPlacementMatrix;
    GTable<Run> fRuns;
    int32_t fDigitRunCount = 0;
    Line fLine;
    GString fText;
};

#include "GConcreteValueImp.h"
#include "GValueImp.h"

// A shared template travels as an action parameter.
template <>
struct GValueTypeOf<GSmartPtr<GOVGrabbedTextInfo>> {
    static constexpr uint32_t kType = GValueImp::kTypeGrabbedTextInfoPtr;
};
