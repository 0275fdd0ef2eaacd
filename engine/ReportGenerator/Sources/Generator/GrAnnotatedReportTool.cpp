/*
 * Runs one annotated report from request to opened result. CreateReport checks the request, loads
 * the layout's settings, hands them to a generator with the display path and a copy of the
 * profile, gets the passwords needed, and then generates. Each early return leaves the result
 * empty and the status at 1.
 */
#include "GrAnnotatedReportTool.h"

#include "GADoc.h"
#include "GAutoPtr.h"
#include "GODocument.h"
#include "GmProfile.h"
#include "GrAnnotatedReportGenerator.h"
#include "GrAnnotatedReportSettings.h"
#include "GrCreateReportInfo.h"

// A status outside the five known ones also becomes 1.
int32_t GrAnnotatedReportTool::ToolStatus(int32_t generatorStatus) {
    switch (generatorStatus) {
        case GrAnnotatedReportGenerator::kWritten: return 0;
        case GrAnnotatedReportGenerator::kNotPrepared: return 2;
        case GrAnnotatedReportGenerator::kNoRights: return 3;
        case GrAnnotatedReportGenerator::kSaveFailed: return 4;
        case GrAnnotatedReportGenerator::kCannotOpen: return 5;
        default: return 1;
    }
}

void GrAnnotatedReportTool::CreateReport(std::unique_ptr<GODocument>& result, const GrCreateReportInfo& info,
                                         int32_t& status) {
    result.reset();
    status = 1;
    if (!info.documentObject) return;
    const GADoc source = info.documentObject->GetGADoc();
    if (info.outputPath.GetString().IsEmpty() || info.layoutPath.GetString().IsEmpty()) return;

    GAutoPtr<GrAnnotatedReportSettings> settings = GrAnnotatedReportSettings::Load(info.layoutPath);
    const bool skipInitialSave = info.firstOption != 0;
    // Read now, while the settings are still held here; the generator takes them over below.
    const bool protect = settings->ChangeSecurity() && settings->ReportPassword().IsEmpty();
    // Holds the copy of the profile while the generator names it.
    GODocument scratch(true);
    // Declared after the scratch document, so it is destroyed first, while the document its
    // profile copy was made in still exists.
    std::unique_ptr<GrAnnotatedReportGenerator> generator(new GrAnnotatedReportGenerator(
        info.holder, source, info.outputPath, settings.Get(), settings.Owns(), skipInitialSave));
    // Released after the constructor has returned, so the settings still have an owner if it
    // throws.
    settings.Release();
    generator->SetDocumentPath(info.documentDisplayPath);
    if (info.profile) {
        GmProfile* copy = new GmProfile(scratch.GetGADoc());
        // Handed over before it is filled, so the copy already has an owner should CopyFrom throw.
        generator->SetProfile(copy, true);
        copy->CopyFrom(*info.profile);
    }

    // A protected report whose layout holds no password takes the
    // provider's.
    if (protect) {
        GBuffer password;
        if (!fReportPasswordProvider || !fReportPasswordProvider->Provide(password)) return;
        generator->SetReportPassword(password);
    }
    // Asked before Generate, since a copy that lacks rights needs the open password first.
    if (generator->CopyLacksRights()) {
        GBuffer password;
        if (!fOpenPasswordProvider || !fOpenPasswordProvider->Provide(password)) return;
        generator->SetOpenPassword(password);
    }

    generator->Generate();
    status = ToolStatus(generator->GetStatus());
    if (generator->GetStatus() == GrAnnotatedReportGenerator::kWritten)
        result.reset(new GODocument(generator->GetCopyDocument(), true));
}
