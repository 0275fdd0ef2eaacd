#pragma once
// Free functions over colour spaces that checks, fixes and reports share:
// the kind of a colorant name, the space under Indexed and pattern spaces,
// grayness and the display names of the families.
#include <cstdint>

#include "GBuffer.h"
#include "GString.h"

#include "GTable.h"

class GEncoding;
class GOColorSpaceResource;
class GOColorValue;
class GOSeparationSpace;
class GOSpecialColorSpace;

// The kinds of colorant: "None", "All", a process ink, any other (a spot).
enum GOColorantKind : int32_t {
    kGOColorantNone = 1,
    kGOColorantAll = 2,
    kGOColorantProcess = 4,
    kGOColorantSpot = 8
};

// The process colorants in plate order: "Cyan", "Magenta", "Yellow",
// "Black"; the special colorants "None" and "All".
extern const char* const kGOProcessColorantNames[4];
extern const char* const kGOColorantNameNone;
extern const char* const kGOColorantNameAll;
// The kind of a colorant name, compared byte for byte ("black" is a spot).
int32_t GOGetColorantKind(const GBuffer& name);
// The place of a process colorant in plate order (0 to 3), or -1.
int32_t GOProcessColorantIndex(const GBuffer& name);
// Follows the base spaces of Indexed, shading-pattern and uncoloured-pattern
// spaces to the first space of another family; null when a chain of bases
// comes back on itself or runs deeper than any sound file needs.
GOColorSpaceResource* GOGetUnderlyingSpace(GOColorSpaceResource* space);
// Whether colours of the space are shades of gray.
bool GOIsGrayColorSpace(GOColorSpaceResource* space);
// The display name of a family ("Unknown" for anything unnamed).
GString GOGetColorSpaceTypeName(int32_t type);

// The colorant functions of Separation and DeviceN spaces. Names are the
// colorant names' bytes, compared byte for byte.
// The kinds of all colorants joined (0 when there are none).
int32_t GOGetColorantKinds(GOSpecialColorSpace* space);
bool GOHasSpotColorant(GOSpecialColorSpace* space);
// Whether every colorant is "None" or "All" (also when there are none).
bool GOHasNoProcessOrSpotColorant(GOSpecialColorSpace* space);
// The spot colorant names; whether there are any.
bool GOGetSpotColorantNames(GOSpecialColorSpace* space, GTable<GBuffer>& out);
// Appends every colorant name but "None".
void GOGetPrintingColorantNames(GOSpecialColorSpace* space, GTable<GBuffer>& out);
// Appends every colorant name but "None" with its tint in `value` (0 for
// each without a value, and for colorants the value has no component for).
void GOGetPrintingColorants(GOSpecialColorSpace* space, const GOColorValue* value, GTable<GBuffer>& names,
                            GTable<double>& tints);
bool GOIsSpotSeparation(GOSeparationSpace* space);
// The description of the separation's colorant kind, with its name when
// `withName` is set.
void GOGetSeparationDescription(GOSeparationSpace* space, GString& out, bool withName);
bool GOIsNChannelSpace(GOColorSpaceResource* space);
// With a DeviceCMYK alternate: the tint transform's first four outputs for
// the one tint, and true; otherwise false and the outputs untouched.
bool GOConvertTintToCMYK(GOSpecialColorSpace* space, double tint, double& cyan, double& magenta, double& yellow,
                         double& black);
// The alternate colour of the named colorant alone at full tint (every other
// colorant at 0); false when `skipCMYK` is set and the alternate is DeviceCMYK.
bool GOGetColorantAlternateColor(GOSpecialColorSpace* space, const GBuffer& name, int32_t& alternateType,
                                 GTable<double>& values, bool& hasNone, bool skipCMYK);

// The encodings a colorant name is read in, in this order: UTF-8, code
// page 932, WinAnsiEncoding, MacRomanEncoding and the default ANSI code page.
GTable<GEncoding*> ColorantNameEncodings();
// Replaces `readings` by the texts the name reads as: behind a UTF-16
// byte-order mark (FE FF or FF FE) that text alone (none when the bytes
// after the mark are of odd number); otherwise its text in each of
// `encodings` that holds the bytes exactly (malformed UTF-8 gives none).
// Whether any reading was made.
bool ReadNameInEncodings(const GBuffer& name, GTable<GString>& readings, const GTable<GEncoding*>& encodings);
// Whether two colorant names denote the same colorant: equal bytes, or a
// reading both share. Case matters.
bool ColorantNamesMatch(const GBuffer& a, const GBuffer& b);
// The readings of the name in ColorantNameEncodings.
void GOGetSpotNameReadings(const GBuffer& name, GTable<GString>& out);
// The same rule as ColorantNamesMatch, under the name the selections use.
bool GOSpotNamesMatch(const GBuffer& a, const GBuffer& b);
// The same against a name whose readings were made beforehand, so that a
// name compared with many others is decoded once.
bool GOSpotNameMatchesReadings(const GBuffer& name, const GBuffer& other, const GTable<GString>& otherReadings);
