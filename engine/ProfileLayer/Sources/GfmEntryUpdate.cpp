/*
 * Rebuilds, one link per call, the link entries that point at an entry being replaced or removed.
 * The constructor asks the database for the links, and Step makes a fresh link entry from the
 * link's file and hands it back to the database.
 */
#include "GfmEntryUpdate.h"

#include "GException.h"
#include "GfmFileBaseFactory.h"
#include "GfmFileLink.h"

GfmEntryUpdate::GfmEntryUpdate(GfmFileDatabase& database, const GfmIndexPath& indexPath, const GfmFileRef& oldEntry,
                               const GfmFileRef& newEntry)
    : fDatabase(database), fNext(0), fIndexPath(indexPath), fOldEntry(oldEntry), fNewEntry(newEntry) {
    const GfmFileRef& subject = fOldEntry ? fOldEntry : fNewEntry;
    if (!subject) return;
    GTable<GfmFileNode*> links;
    fDatabase.FindLinksTo(subject->GetPathName(), subject->GetKind() == GfmFileBase::kCollection, links);
    // Paths are stored instead of nodes, since a node may be gone by the time its step comes; Step
    // looks each path up again.
    for (int32_t i = 0; i < links.Count(); ++i) fLinks.Append(links[i]->GetEntry()->GetPathName());
}

bool GfmEntryUpdate::Step() {
    if (fNext >= fLinks.Count()) return false;
    const GPathName linkPath = fLinks[fNext++];
    GfmFileNode* node = fDatabase.FindNode(linkPath, false);
    if (!node || !node->GetEntry() || node->GetEntry()->GetKind() != GfmFileBase::kLink) return fNext < fLinks.Count();
    GfmFileRef fresh;
    GfmFileBaseFactory& factory = GfmFileBaseFactory::Instance();
    try {
        // A new folder leaves the link files as they are and has them read again. A new single
        // file has them rewritten to match it. Without a new entry the link is read again as
        // pointing outside.
        if (fNewEntry && fNewEntry->GetKind() == GfmFileBase::kCollection)
            fresh = factory.ReadLinkFile(linkPath, fNewEntry->GetFileType(), false);
        else if (fNewEntry)
            fresh = factory.CreateLinkFile(linkPath, *fNewEntry);
        else if (fOldEntry)
            fresh = factory.ReadLinkFile(linkPath, fOldEntry->GetFileType(), true);
    } catch (const GException&) {
        fresh = GfmFileRef();
    }
    if (fresh) fDatabase.ReplaceLink(node, fresh);
    return fNext < fLinks.Count();
}
