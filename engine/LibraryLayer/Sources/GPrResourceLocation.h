#pragma once
// Where the library's resource files and folders are, as the start-up knows
// them. The library's initialisation registers them as standard folders; a
// path left empty there falls back to its default inside the library's
// resource base folder.
#include "GPathName.h"

class GPrResourceLocation {
public:
    // Every path empty.
    GPrResourceLocation();
    virtual ~GPrResourceLocation();

    // The application's resource folder.
    void SetResourceFolder(const GPathName& path) { fResourceFolder = path; }
    void SetCMapFolder(const GPathName& path) { fCMapFolder = path; }
    void SetFontMetricsFolder(const GPathName& path) { fFontMetricsFolder = path; }
    // The folder of the engine's ".lng" string files.
    void SetStringFilesFolder(const GPathName& path) { fStringFilesFolder = path; }
    // The engine's XYZ ICC profile.
    void SetXYZProfile(const GPathName& path) { fXYZProfile = path; }
    // The library's default report template.
    void SetReportTemplateFile(const GPathName& path) { fReportTemplateFile = path; }
    void SetAlternateFontsFile(const GPathName& path) { fAlternateFontsFile = path; }
    // The folder of the engine's XML files.
    void SetXMLFolder(const GPathName& path) { fXMLFolder = path; }

    const GPathName& GetResourceFolder() const { return fResourceFolder; }
    const GPathName& GetCMapFolder() const { return fCMapFolder; }
    const GPathName& GetFontMetricsFolder() const { return fFontMetricsFolder; }
    const GPathName& GetStringFilesFolder() const { return fStringFilesFolder; }
    const GPathName& GetXYZProfile() const { return fXYZProfile; }
    const GPathName& GetReportTemplateFile() const { return fReportTemplateFile; }
    const GPathName& GetAlternateFontsFile() const { return fAlternateFontsFile; }
    const GPathName& GetXMLFolder() const { return fXMLFolder; }

private:
    GPathName fResourceFolder;
    GPathName fCMapFolder;
    GPathName fFontMetricsFolder;
    GPathName fStringFilesFolder;
    GPathName fXYZProfile;
    GPathName fReportTemplateFile;
    GPathName fAlternateFontsFile;
    GPathName fXMLFolder;
};
