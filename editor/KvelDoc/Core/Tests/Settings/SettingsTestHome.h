#pragma once
// The surroundings of the settings tests: a temporary home (preferences,
// user and shared settings folders) made before the first test and removed
// after the last, a resource folder with a "KvelDoc" table of texts in
// which every placeholder shows, and an ink library in a settings folder.
#include <string>

#include "FileSpec.h"
#include "SettingsModel.h"

namespace kveldocsettingstest {

// The temporary home; the resources are pushed once it is made.
const std::string& Home();
// The settings folder holding the ink library: a default "InkProperties"
// setting in the collection "Inks" with Spot 300 C, Spot 300 U, Cyan and the
// inks the tests name.
const std::string& LibraryFolder();
KvelSys::FileSpec FolderSpec(const std::string& path);
// Fills a store's root with the library.
void WriteInkLibrary(SettingsConfigurator::Collection& root);
// Every configurator made by the settings module deleted, the selection
// forgotten and the settings preferences emptied.
void ResetSettingsStore();

}  // namespace kveldocsettingstest
