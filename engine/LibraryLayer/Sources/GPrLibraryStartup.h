#pragma once
// The start and stop of the engine library proper: its standard folders, its
// private temporary folder, the product's texts, the engine's services in
// their order, the configuration manager, the progress centre and the one
// library interface with its XYZ profile and colour engine.
//
// InitializeProcessingLayer throws GDCException for a missing resource
// (2010 CMap, 2011 FontMetrics, 2013 XYZ profile, 2022 xml), for a
// temporary folder that cannot be had (2008) and when the certify workflow
// refuses the interface a client number (2006); everything it made is
// undone then, except after a failure of the XYZ profile, which leaves the
// library up without the profile. DestroyLibraryInterface takes the library
// down and empties its temporary folder; it may be called when nothing is up.
//
// The library's temporary folder is private to the process: a folder of mode
// 0700 with a name of its own inside the engine's private temporary folder
// (or inside the requested base), holding "WayholdLibraryTempFolder". It is
// emptied without following links, at the start and at the stop, and
// removed at the stop.
//
// Everything runs on the start-up and shut-down thread; nothing is locked.
#include <cstdint>

#include "GSpecialFolder.h"

class GPathName;
class GPrInitializeInfo;
class GPrInterface;
class GPrProductInfo;
class GString;

// The standard folders and files the library registers.
constexpr GSpecialFolder kPrFolderGlobalPreferences = static_cast<GSpecialFolder>(1);
constexpr GSpecialFolder kPrFileOldProfileDatabase = static_cast<GSpecialFolder>(2);
constexpr GSpecialFolder kPrFileOldActionListDatabase = static_cast<GSpecialFolder>(3);
constexpr GSpecialFolder kPrFolderLegacyProfiles = static_cast<GSpecialFolder>(17);
constexpr GSpecialFolder kPrFolderLocalProfiles = static_cast<GSpecialFolder>(18);
constexpr GSpecialFolder kPrFolderLegacyActionLists = static_cast<GSpecialFolder>(19);
constexpr GSpecialFolder kPrFolderLocalActionLists = static_cast<GSpecialFolder>(20);
constexpr GSpecialFolder kPrFileXYZProfile = static_cast<GSpecialFolder>(24);
constexpr GSpecialFolder kPrFileReportDefaults = static_cast<GSpecialFolder>(26);

// The file and folder names the library works with.
extern const char kPrPreferencesFolderName[];   // "Palvenne Prefs Folder"
extern const char kPrLibraryTempFolderName[];   // "WayholdLibraryTempFolder"
extern const char kPrProbeFileName[];           // "PalvenneTestFile.txt"

void InitializeProcessingLayer(GPrInitializeInfo& info);
void DestroyLibraryInterface();
// The process-wide interface, or null.
GPrInterface* GetLibraryInterface();

void InitializeLibrary(GPrInitializeInfo& info);
void FinalizeLibrary();
void CreateLibraryInterface();
void SetUpLibraryFolders(GPrInitializeInfo& info);
void SetUpResourceFolders(const GPathName& applicationFolder, const GPathName& resources, const GPathName& lng,
                          const GPathName& xyz);
void SetUpDataFolders(const GPathName& tempBase, const GString& productFolder, const GString& tempName);
void SetUpLegacyDatabaseFolders();
void RegisterProductStrings(const GPrProductInfo& product);
void InitializeProcessingServices(GPrInitializeInfo& info);
void FinalizeProcessingServices();
void EmptyLibraryTempFolder();

bool AreProcessingServicesStarted();
// The library's temporary folder while the library has one, else empty.
const GPathName& GetLibraryTempFolder();
