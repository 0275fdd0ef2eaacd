#include "GrReportDatabase.h"

#include "GADeepCloneStrategy.h"
#include "GTable.h"

namespace {
GTable<GrReportDatabase*>& GrReportDatabaseStack() {
    static GTable<GrReportDatabase*> stack;
    return stack;
}
}  // namespace

GrReportDatabase::GrReportDatabase() : fStore(this) { SetModified(true); }

GrReportDatabase::~GrReportDatabase() {
    if (fScratch.IsValid()) fScratch.Close();
}

int32_t GrReportDatabase::SetParentDatabase(GrReportDatabase* parent) {
    if (parent == fParent) return 0;
    fParent = parent;
    fStore.RelinkAll();
    return 0;
}

GADoc GrReportDatabase::GetScratchDocument() {
    if (!fScratch.IsValid()) fScratch.Open();
    return fScratch;
}

GADeepCloneStrategy& GrReportDatabase::GetCloneStrategy() {
    if (!fCloneStrategy.Get()) fCloneStrategy = GAutoPtr<GADeepCloneStrategy>(new GADeepCloneStrategy());
    return *fCloneStrategy;
}

GrReportDatabase* GrReportDatabase::GetCurrent() {
    const GTable<GrReportDatabase*>& stack = GrReportDatabaseStack();
    return stack.Count() == 0 ? nullptr : stack[stack.Count() - 1];
}

GrReportDatabaseScope::GrReportDatabaseScope(GrReportDatabase* database) {
    GrReportDatabaseStack().Append(database);
}

GrReportDatabaseScope::~GrReportDatabaseScope() {
    GTable<GrReportDatabase*>& stack = GrReportDatabaseStack();
    if (stack.Count() > 0) stack.RemoveAt(stack.Count() - 1);
}
