/*
 * Runs one table of setter, getter and path over a single resource location, so each path in it
 * gets the same three checks. All the getters must return empty first, then every setter is
 * called, and only then are the values read back.
 */
#include "GPrResourceLocation.h"

#include <gtest/gtest.h>

#include <string>

#include "LibraryTestSupport.h"

namespace {

using libtest::Text;

TEST(GPrResourceLocationTest, EveryPathIsEmptyUntilSetAndKeepsItsOwnCopy) {
    GPrResourceLocation location;
    typedef void (GPrResourceLocation::*Setter)(const GPathName&);
    typedef const GPathName& (GPrResourceLocation::*Getter)() const;
    const struct {
        Setter set;
        Getter get;
        const char* path;
    } fields[] = {
        {&GPrResourceLocation::SetResourceFolder, &GPrResourceLocation::GetResourceFolder, "/res"},
        {&GPrResourceLocation::SetCMapFolder, &GPrResourceLocation::GetCMapFolder, "/res/CMap"},
        {&GPrResourceLocation::SetFontMetricsFolder, &GPrResourceLocation::GetFontMetricsFolder, "/res/FontMetrics"},
        {&GPrResourceLocation::SetStringFilesFolder, &GPrResourceLocation::GetStringFilesFolder, "/res/lng"},
        {&GPrResourceLocation::SetXYZProfile, &GPrResourceLocation::GetXYZProfile, "/res/ICC/XYZ.icc"},
        {&GPrResourceLocation::SetReportTemplateFile, &GPrResourceLocation::GetReportTemplateFile, "/res/r.prefs"},
        {&GPrResourceLocation::SetAlternateFontsFile, &GPrResourceLocation::GetAlternateFontsFile, "/res/a.rep"},
        {&GPrResourceLocation::SetXMLFolder, &GPrResourceLocation::GetXMLFolder, "/res/xml"},
    };
    for (const auto& field : fields) EXPECT_TRUE((location.*field.get)().GetString().IsEmpty()) << field.path;
    for (const auto& field : fields) {
        GPathName path(field.path);
        (location.*field.set)(path);
        // Changing the local after the set exposes a setter that merely kept a reference to it:
        // the getter would then no longer return field.path.
        path = GPathName("/elsewhere");
    }
    // Reading back in a loop of its own catches a setter that writes into another path, since the
    // eight values all differ.
    for (const auto& field : fields) EXPECT_EQ(Text((location.*field.get)()), field.path);
}

}  // namespace
