#pragma once
// The start-up and shut-down of the PDF engine inside the application: the
// engine's layers come up in a fixed order, each with its line on the
// standard error stream (the application's log), and go down again in the
// reverse order. A failure of the library itself is logged and the start-up
// goes on without it; the profile and action-list databases are installed
// either way.
//
// Both run on the main thread while no other thread uses the engine.
#include <cstdint>
#include <string>
#include <vector>

#include "GPathName.h"

class GPrConfig;

void InitializeEngineLayers();
void FinalizeEngineLayers();

// Starts the engine's base framework once per process and gives it two
// in-memory preference modules (-3 and -5); false when it cannot start.
bool InitializeBasicFrameworkLayer();
// The engine's language cache file in the user's application folder.
GPathName LanguageCacheFilePath();
// The engine's four-letter code of a two-letter language name ("en" gives
// "enUS"); empty for a language the engine has no code for.
std::string EngineLanguageCode(const std::string& language);
// Gives the configuration the first of the user's preferred languages that
// the engine supports: 0 when one was set, 2213 when none is supported.
int32_t SelectEngineLanguage(GPrConfig& config);
// The same over given lists of preferred languages and supported codes.
int32_t SelectEngineLanguage(GPrConfig& config, const std::vector<std::string>& preferred,
                             const std::vector<std::string>& supported);

// The product's name and version as one text ("Ostrix Vudurudiz 12.0").
std::string ProductNameAndVersion();
