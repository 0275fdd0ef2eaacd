#pragma once
// The action checks and fixes: the check of the actions hanging at
// annotations, pages and the document (identity 3211), the count of every
// action dictionary of the file by type (4606), the check of additional
// actions (4607), and the fixes that remove every action dictionary (3212)
// or every JavaScript action (3204).
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVChange.h"
#include "GOVCheck.h"
#include "GOVJavaScriptSearch.h"
#include "GTable.h"

class GrRecordConfiguration;

class GOVCheckActions : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 3211;

    // The codes of the action types that are not reported.
    explicit GOVCheckActions(const GTable<int32_t>& excluded = GTable<int32_t>());
    GOVCheckActions(const GOVCheckActions& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    void LogAnnotation(GOAnnotation* object) override;
    void LogPage(GOPage* object) override;
    void LogDocument(GODocument* object) override;

    const GTable<int32_t>& GetExcluded() const { return fExcluded; }

private:
    // The distinct type names found, in order of discovery.
    class Collector;
    void Report(const GTable<GBuffer>& names);

    GTable<int32_t> fExcluded;
};

class GOVCheckActionsByType : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 4606;

    // The codes of the action types that are not reported.
    explicit GOVCheckActionsByType(const GTable<int32_t>& excluded = GTable<int32_t>());
    GOVCheckActionsByType(const GOVCheckActionsByType& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;
    void LogDocument(GODocument* document) override;

    const GTable<int32_t>& GetExcluded() const { return fExcluded; }

private:
    GTable<int32_t> fExcluded;
};

class GOVCheckAdditionalActions : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4607;
    // The places judged: additional actions anywhere (the catalog, pages,
    // annotations, form fields), or the catalog, pages, widget annotations
    // and form fields alone, where the widgets' and fields' own actions (A)
    // count as well (ISO 19005-2 6.4.1 and 6.5.2).
    enum Places : int32_t { kEverywhere = 0, kFormsAndPages = 1 };

    explicit GOVCheckAdditionalActions(int32_t places = kEverywhere);
    GOVCheckAdditionalActions(const GOVCheckAdditionalActions& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;
    void LogAnnotation(GOAnnotation* object) override;
    void LogPage(GOPage* object) override;
    void LogDocument(GODocument* object) override;

    int32_t GetPlaces() const { return fPlaces; }
    // The configuration of the action entries (null before a run, and
    // without kFormsAndPages).
    GrRecordConfiguration* GetActionEntries() const { return fActionEntries; }

private:
    int32_t fPlaces;
    // The message of action entries, with kFormsAndPages.
    GrRecordConfiguration* fActionEntries = nullptr;
};

class GOVChangeRemoveActions : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3212;

    GOVChangeRemoveActions();
    GOVChangeRemoveActions(const GOVChangeRemoveActions& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    // Removes every action dictionary reachable from the catalog; 3 when it
    // removed any.
    int32_t ChangeDocument(GODocument* document) override;

    int32_t GetRemovedCount() const { return fRemoved; }

private:
    int32_t fRemoved = 0;
};

// Takes the JavaScript entries the search hands over out of their holders.
class GOJavascriptProcessor : public JavaScriptActionHandler {
public:
    void FoundAction(const GADict& container, const GName& key, const GADict& action) override;
    void FoundNameTree(const GADict& names, const GName& key, const GADict& tree) override;

    bool WasFound() const { return fFound; }

protected:
    bool fFound = false;
};

class GOVChangeRemoveJavascript : public GOVDefaultChange, public GOJavascriptProcessor {
public:
    static constexpr int32_t kIdentity = 3204;

    GOVChangeRemoveJavascript();
    GOVChangeRemoveJavascript(const GOVChangeRemoveJavascript& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    // Each removes the JavaScript of its object; 3 when there was any.
    int32_t ChangeDocument(GODocument* object) override;
    int32_t ChangeBeginPage(GOPage* object) override;
    int32_t ChangeAnnotation(GOAnnotation* object) override;

private:
    int32_t Finish();
};
