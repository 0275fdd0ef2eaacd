#pragma once
// The information visitors of a preflight run: what the report shows about
// the document besides the hits (pages, filters, fonts, colours, images,
// OPI, page boxes, output intents, colour retouching). They are added after
// the profile's own visitors.
class GOVTable;
class GRangeSet;
class GmProfile;

// Appends the information visitors for the profile (none: the fixed four)
// over the run's page range. For a version-2 profile the result tells
// whether it passed the version gate; else true.
bool GmBuildInformationVisitors(GOVTable& table, GmProfile* profile, const GRangeSet& pageRange);

namespace GmProfileBuild {

// The visitors that the version-2 settings "Pages to show in the preflight
// report" choose; resets the fully recognised flag and answers it.
bool BuildVersion2Information(GOVTable& table, GmProfile* profile);

}  // namespace GmProfileBuild
