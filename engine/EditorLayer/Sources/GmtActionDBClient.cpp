/*
 * Connects stored action lists to the file database: it tests whether a file is one, opens it,
 * loads it as a working copy or builds a new list. A result is handed over in a holder only after
 * its IsValid test, so a failure shows as null or as an empty holder.
 */
#include "GmtActionDBClient.h"

#include <memory>

#include "GADict.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GODocument.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GOVisitorBase.h"
#include "GmAcquiredFile.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GmtActionListEditorTool.h"

namespace {

bool ActionDBClientIsActionListType(const GFileType* type) { return type && type->GetKind() == kFileTypeActionList; }

}  // namespace

bool GmtActionDBClient::HasPDFContent(const GPathName& path) {
    try {
        if (!GFileSystem::FileExistsNoThrow(path)) return false;
        GFileInStream in(path);
        // A read may bring fewer bytes than asked for, so pieces are joined until there are 4096
        // bytes or the file ends.
        GBuffer head, piece;
        while (head.Length() < 4096 && in.Read(piece, 4096 - head.Length()) > 0) head.Append(piece);
        const uint8_t* data = head.Data();
        // The mark has to fit whole into the bytes read: with 4096 of them the last start tried is
        // 4091, and with fewer than 5 the loop does not run.
        for (int32_t i = 0; i + 5 <= head.Length(); ++i)
            if (data[i] == '%' && data[i + 1] == 'P' && data[i + 2] == 'D' && data[i + 3] == 'F' && data[i + 4] == '-')
                return true;
    } catch (const GException&) {
    }
    return false;
}

GFileType* GmtActionDBClient::OpenFile(const GPathName& path, GFileType* type, GfmFileHolder& holder) {
    if (!ActionDBClientIsActionListType(type) || !HasPDFContent(path)) return nullptr;
    std::unique_ptr<GmActionListFile> file(new GmActionListFile(path, false));
    if (!file->IsValid()) return nullptr;
    holder.reset(file.release());
    return type;
}

GfmAcquiredHolder GmtActionDBClient::CreateNew(GFileType*) {
    std::unique_ptr<GmAcquiredActionList> acquired(new GmAcquiredActionList());
    if (!acquired->IsValid()) return GfmAcquiredHolder();
    GmActionList* list = acquired->GetActionList();
    if (GOVisitorBase* first = GOVRegistry::Create(kFirstActionIdentity)) {
        // The tree is only a carrier: WriteActionTree saves its action into the list, and root
        // then frees it. If the registry makes no visitor, the list is returned without this step.
        GmtActionNode root;
        root.InsertMember(0, std::unique_ptr<GmtActionNode>(new GmtActionNode(first)));
        if (list) WriteActionTree(*list, root);
    }
    return GfmAcquiredHolder(acquired.release());
}

GfmAcquiredHolder GmtActionDBClient::Acquire(const GPathName& path, GFileType*) {
    std::unique_ptr<GmAcquiredActionList> acquired(new GmAcquiredActionList(path));
    if (!acquired->IsValid()) return GfmAcquiredHolder();
    return GfmAcquiredHolder(acquired.release());
}
