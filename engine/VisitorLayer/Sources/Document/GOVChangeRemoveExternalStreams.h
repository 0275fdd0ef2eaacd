#pragma once
// Fix that embeds the data of external streams, streams whose data lies in
// a file named by their "F" entry (identity 4320).
//
// The names come from the file, and embedding copies the named file's bytes
// into the output, so only files inside the document's own folder are
// taken: no absolute names, no ".." components, no volume, and no symbolic
// link that leads out of the folder. URLs, embedded files and names on
// other file systems are never located.
#include <cstdint>

#include "GOVChangeStreams.h"
#include "GPathName.h"

class GOVChangeRemoveExternalStreams : public GOVChangeStreams {
public:
    static constexpr int32_t kIdentity = 4320;

    GOVChangeRemoveExternalStreams();
    GOVChangeRemoveExternalStreams(const GOVChangeRemoveExternalStreams& other) = default;

    static void Register();

    // The file the stream's file specification names, inside the folder;
    // an empty path when it is not located. Fails with an engine error for
    // a URL.
    static GPathName LocateFile(const GADict& streamDict, const GPathName& folder);

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;

protected:
    GAStream RewriteStream(const GADoc& doc, const GAStream& stream) override;
    void FinishWalk(int32_t rewritten) override;
};
