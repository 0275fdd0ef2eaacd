#pragma once
// The keys of an edit log in a session record, each a PDF name.

namespace GcwEditLogKeys {

// "EditLog" holds kRecords and kVersion; each record kVersion, kAppID,
// kDescription and kRegions.
constexpr char kRecords[] = "Records";
constexpr char kVersion[] = "Version";
constexpr char kAppID[] = "AppID";
constexpr char kDescription[] = "Description";
constexpr char kRegions[] = "Regions";
// A description.
constexpr char kDesc[] = "Desc";
constexpr char kLanguage[] = "Language";
// A region.
constexpr char kPage[] = "Page";
constexpr char kRects[] = "Rects";
// An application of "Applications".
constexpr char kCryptic[] = "Cryptic";
constexpr char kShortUser[] = "ShortUser";
constexpr char kLongUser[] = "LongUser";

}  // namespace GcwEditLogKeys
