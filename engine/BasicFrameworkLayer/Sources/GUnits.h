#pragma once
// Measurement units. Lengths in the engine are PDF points (1/72 inch); the
// user picks one display unit for the whole application, kept as the
// preference "General" / "Unit" (the unit's name), and reports and dialogs
// show lengths, points and rectangles in it.
//
// Nothing is cached: every call reads the preference again, so a change
// made by SetCurrent or in the user's preferences file shows at once.
// Whatever index a caller or a preference gives, the table is never read
// outside its bounds: an unknown index stands for points.
#include <cstdint>

#include "GRectBase.h"
#include "GString.h"

class GUnits {
public:
    static constexpr int32_t kPoints = 0;
    static constexpr int32_t kPicas = 1;
    static constexpr int32_t kInches = 2;
    static constexpr int32_t kCentimeters = 3;
    static constexpr int32_t kMillimeters = 4;
    static constexpr int32_t kUnitCount = 5;

    // The display names ("Points" ...) are built-in texts with the ids
    // kFirstDisplayNameID + index.
    static constexpr int32_t kFirstDisplayNameID = 1300;

    // The signal sent (with a GEmptyMessage) after the unit was changed.
    static constexpr int32_t kUnitChangedSignal = 105;

    GUnits() = delete;

    // Points per unit (those of points for an unknown index).
    static double Factor(int32_t index);
    // "pt", "pi", "in", "cm" or "mm", in ASCII ("pt" for an unknown index).
    static GString Name(int32_t index);
    // The index of the unit named exactly so (compared in ASCII); points
    // when no name matches.
    static int32_t IndexOfName(const GString& name);

    // The unit the user chose.
    static int32_t Current();
    static GString CurrentName();
    static double CurrentFactor();
    // Stores the unit's name in the user's preference module and sends
    // signal 105.
    static void SetCurrent(int32_t index);

    // The length in the chosen unit. Units larger than 3 points (picas,
    // inches, centimetres) get one decimal more than `precision`; trailing
    // zeros and a bare decimal point are dropped.
    static GString FormatLength(double points, int32_t precision);
    // The number, a space and the unit's name: "25.4 mm".
    static void FormatLengthWithUnit(GString& out, double points, int32_t precision);
    static GString FormatLengthWithUnit(double points, int32_t precision);
    // "(x, y) unit".
    static GString FormatPoint(double x, double y, int32_t precision);
    // "(left, right, bottom, top) unit": the horizontal sides first.
    static GString FormatRect(const GRectBase<double>& rect, int32_t precision);

    // Registers the display names for "enUS" (engine start-up).
    static void RegisterStrings();
};
