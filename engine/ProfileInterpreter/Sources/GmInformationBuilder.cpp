/*
 * Appends visitors that gather information for the report to the run's table, with logging
 * switched on for each. A select-all goes in first, then pages and filters; the middle part
 * depends on the profile's version, and colour retouching closes the table. Version 2 profiles
 * choose the middle part by switches, others get the full set.
 */
#include "GmInformationBuilder.h"

#include "GOVInformColorRetouch.h"
#include "GOVInformColors.h"
#include "GOVInformFilterFormatCompr.h"
#include "GOVInformFonts.h"
#include "GOVInformImages.h"
#include "GOVInformOPI.h"
#include "GOVInformOutputIntent.h"
#include "GOVInformPages.h"
#include "GOVTable.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"

namespace {

void GmInformAppend(GOVTable& table, GOVisitorBase* visitor) {
    table.Append(visitor);
    visitor->EnableLogging(true);
}

}  // namespace

bool GmBuildInformationVisitors(GOVTable& table, GmProfile* profile, const GRangeSet& pageRange) {
    table.Append(GmProfileBuild::NewSelectAll());
    GmInformAppend(table, new GOVInformPages(pageRange));
    GmInformAppend(table, new GOVInformFilterFormatCompr());
    bool result = true;
    if (profile) {
        // Any major version but 2 takes the branch with the full set, and so does a profile whose
        // version stays at -1.
        int32_t major = -1, minor = -1;
        profile->GetVersion(major, minor);
        if (major == 2) {
            result = GmProfileBuild::BuildVersion2Information(table, profile);
        } else {
            GmInformAppend(table, new GOVInformFonts());
            GmInformAppend(table, new GOVInformColors());
            GmInformAppend(table, new GOVInformImages());
            GmInformAppend(table, new GOVInformOPI());
            GmInformAppend(table, new GOVInformPageBoxes());
            GmInformAppend(table, new GOVInformOutputIntent());
        }
    }
    GmInformAppend(table, new GOVInformColorRetouch());
    return result;
}

bool GmProfileBuild::BuildVersion2Information(GOVTable& table, GmProfile* profile) {
    // Reset before the null test, so that a result left by an earlier build does not leak into
    // this one.
    SetFullyRecognised(true);
    if (!profile) return true;
    // Failing the gate only changes the result; the visitors are still appended.
    if (!PassesVersionGate(*profile)) ClearFullyRecognised();
    // Colours before images.
    if (ReadSwitch(*profile, 2002)) GmInformAppend(table, new GOVInformFonts());
    if (ReadSwitch(*profile, 2004)) GmInformAppend(table, new GOVInformColors());
    if (ReadSwitch(*profile, 2003)) GmInformAppend(table, new GOVInformImages());
    if (ReadSwitch(*profile, 2005)) GmInformAppend(table, new GOVInformOPI());
    if (ReadSwitch(*profile, 38010)) GmInformAppend(table, new GOVInformPageBoxes());
    if (ReadSwitch(*profile, 38011)) GmInformAppend(table, new GOVInformOutputIntent());
    return IsFullyRecognised();
}
