#pragma once
// Reads string files into the engine's string tables: every table of a file
// read goes into the table of its language, whatever that language is, and
// each text replaces an entry with the same id (so a later table or file
// wins over an earlier one and over a built-in text).
#include <cstdint>

#include "GStringFileReaderBase.h"

class GStringTableLanguage;

class GStringFileReader : public GStringFileReaderBase {
public:
    explicit GStringFileReader(const GPathName& path);
    ~GStringFileReader() override;

    // Reads the string files directly in `folder` whose names match (see
    // MatchesName), in name order; the number of files read. 0 when the
    // folder is empty (as a path) or does not exist.
    static int32_t LoadFolder(const GPathName& folder, const GString& prefix, int32_t minVersion,
                              int32_t maxVersion, int32_t digitCount, const GString& language);

    // The files of `folder` that a load with these settings reads, in name
    // order: files that are neither shortcuts nor hidden, whose name passes
    // MatchesName.
    static void ListMatchingFiles(const GPathName& folder, const GString& prefix, int32_t minVersion,
                                  int32_t maxVersion, int32_t digitCount, const GString& language,
                                  GTable<GPathName>& out);

    // Whether a file's leaf name is one of the string files: extension "lng"
    // in any case; a base name in ASCII that begins with `prefix` (bytes as
    // given; empty matches), followed by `digitCount` digits whose value lies
    // in [minVersion, maxVersion], and holds the upper-cased `language`
    // anywhere (empty matches).
    static bool MatchesName(const GString& leafName, const GString& prefix, int32_t minVersion,
                            int32_t maxVersion, int32_t digitCount, const GString& language);

protected:
    void BeginTable() override;
    void AddString(int32_t id, const GString& text) override;

private:
    GStringTableLanguage* fTable;
};
