#pragma once
// The rules that the metadata consistency check and selection share: each
// standard entry of the information dictionary against its XMP property
// (texts exactly, dates as instants, the trapped state as a code, the
// authors as a list), an XMP property of the wrong form, and, as the
// parameters ask, an entry present in one place only.
#include <cstdint>
#include <functional>

#include "GDate.h"
#include "GString.h"

class GODocument;
class GOValueDict;
class GOVisitorBase;

class GOVMetadataConsistency {
public:
    enum Problem : int32_t {
        kInconsistent = 0,
        kMissingFromXMP = 1,
        kMissingFromInfo = 2,
        kInvalidForm = 3,
        kMultipleCreators = 4,
    };
    // One problem: the entry's display-name text id; for multiple
    // creators the list as one text and the Info author. Answers whether
    // the walk goes on.
    using Reporter = std::function<bool(Problem problem, int32_t displayName, const GString& creators,
                                        const GString& author)>;
    // Where a date that does not parse takes its moment from.
    using Clock = GDate (*)();

    GOVMetadataConsistency(bool checkStandardList, int32_t location, bool allowMultipleAuthors)
        : checkStandardList(checkStandardList), location(location), allowMultipleAuthors(allowMultipleAuthors) {}

    // The check's walk (Copyright left out, authors reported in full)
    // or, with `selection`, the selection's (Copyright compared, authors
    // judged as one problem).
    void Evaluate(GODocument& document, bool selection, const Reporter& report) const;
    // Whether the selection's walk finds a problem.
    bool HasProblem(GODocument& document) const;

    // Keys 1 and 2, key 3 always with `alwaysWriteAuthors` (else only when
    // off), the stored version 1
    // when multiple authors are allowed, else 2.
    void Save(GOValueDict& stored, bool alwaysWriteAuthors) const;
    void Load(const GOValueDict& stored, int32_t version);
    void Publish(GOVisitorBase& visitor, bool replace) const;
    void Apply(GOVisitorBase& visitor);

    // The current moment by default; tests set a fixed one (null restores).
    static void SetClock(Clock clock);
    static GDate Now();

    bool checkStandardList;
    int32_t location;
    bool allowMultipleAuthors;

private:
    // The presence rule; true when it reported.
    bool Presence(bool inXMP, bool inInfo, int32_t displayName, const Reporter& report, bool& goOn) const;
};
