#pragma once
// What a save writes and how, and the process-wide lists through which
// other modules take part in saving without the document model knowing
// them: option preparers, save hooks and content-writing hooks. The lists
// are filled at start-up, appended to in registration order and never
// shortened while the program runs; nothing guards them (everything here
// runs on the user-interface thread).
#include <boost/function.hpp>
#include <cstddef>
#include <string>

#include "BasicProperties.h"
#include "FileSpec.h"
#include "PageGeometry.h"
#include "Uni16String.h"

namespace KvelDoc {

class Content;
class Document;

// A plain value. The setters keep the flags consistent: a copy is always
// saved as, incremental and preflight writes are always certified.
class WriteOptions {
public:
    WriteOptions() = default;

    // Empty: every page.
    const PageRanges& GetPageRanges() const { return fPageRanges; }
    void SetPageRanges(const PageRanges& ranges) { fPageRanges = ranges; }
    bool IsAllPages() const { return fPageRanges.empty(); }

    bool IsSaveAs() const { return fSaveAs; }
    // Clearing it also clears save a copy.
    void SetSaveAs(bool value);
    bool IsSaveACopy() const { return fSaveACopy; }
    // Setting it also sets save as.
    void SetSaveACopy(bool value);

    bool IsCertified() const { return fCertified; }
    // Clearing it also clears incremental and preflight.
    void SetCertified(bool value);
    const KvelSys::Core::uni16string& GetComment() const { return fComment; }
    void SetComment(const KvelSys::Core::uni16string& comment) { fComment = comment; }
    bool IsIncremental() const { return fIncremental; }
    // Setting it also sets certified.
    void SetIncremental(bool value);
    // The preflight before writing; setting it also sets certified.
    bool IsVudurudiz() const { return fPreflight; }
    void SetVudurudiz(bool value);

    bool IsBackup() const { return fBackup; }
    void SetBackup(bool value) { fBackup = value; }

    // Not read by the document model.
    bool GetFlag1() const { return fFlag1; }
    void SetFlag1(bool value) { fFlag1 = value; }
    bool GetFlag2() const { return fFlag2; }
    void SetFlag2(bool value) { fFlag2 = value; }

    // The preflight profile of the certified workflow.
    KvelSys::FileSpec GetProfileFile() const { return fProfileFile; }
    void SetProfileFile(const KvelSys::FileSpec& file) { fProfileFile = file; }

    // What other modules carry through a save.
    KvelProp::BasicProperties<std::string>& GetExtensionProperties() { return fExtensions; }
    const KvelProp::BasicProperties<std::string>& GetExtensionProperties() const { return fExtensions; }

private:
    PageRanges fPageRanges;
    bool fSaveAs = false;
    bool fSaveACopy = false;
    bool fCertified = false;
    KvelSys::Core::uni16string fComment;
    bool fIncremental = false;
    bool fPreflight = false;
    bool fBackup = false;
    bool fFlag1 = true;
    bool fFlag2 = true;
    KvelSys::FileSpec fProfileFile;
    KvelProp::BasicProperties<std::string> fExtensions;
};

// Called on fresh options before a command sets its own flags.
using OptionPreparer = boost::function<void(Document& document, WriteOptions& options)>;
// Called before the document is written back.
using SaveHook = boost::function<void(Document& document, const WriteOptions& options)>;
// Called for each content before it is written.
using ContentWritingHook = boost::function<void(Content& content)>;

// Each appends a copy and returns the new entry's index (count - 1).
size_t AddOptionPreparer(const OptionPreparer& preparer);
size_t AddSaveHook(const SaveHook& hook);
size_t AddContentWritingHook(const ContentWritingHook& hook);
size_t OptionPreparerCount();
size_t SaveHookCount();
size_t ContentWritingHookCount();

// Each calls every entry of its list in registration order; an empty entry
// raises boost::bad_function_call ("call to empty boost::function").
void PrepareWriteOptions(Document& document, WriteOptions& options);
void RunSaveHooks(Document& document, const WriteOptions& options);
void RunContentWritingHooks(Content& content);

}  // namespace KvelDoc
