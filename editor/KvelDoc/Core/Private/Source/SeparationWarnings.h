#pragma once
// The values a new separation (ink) gets, from the shared ink library or
// from what it is given, and the warnings raised when the values given for
// a name contradict the library or the separation already registered under
// that name. Also the ink-type texts and the mapping of older colour-book
// names to current ones.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Error.h"
#include "ErrorAggregator.h"
#include "PictureSource.h"
#include "SeparationInfo.h"
#include "SettingArrays.h"
#include "SettingsModel.h"
#include "Uni16String.h"

namespace KvelDoc {

class SeparationWarning : public KvelSys::Core::Error {
public:
    enum Kind : int32_t {
        kRepresentationAgainstEarlier = 0,
        kRepresentationAgainstLibrary = 1,
        kNameAgainstEarlier = 2,
        kNameAgainstLibrary = 3,
        kTypeAgainstEarlier = 4,
        kTypeAgainstLibrary = 5
    };

    // A representation warning.
    SeparationWarning(const KvelSys::Core::uni16string& name, bool fromLibrary);
    // A name warning: `originalName` is the reference's spelling.
    SeparationWarning(const KvelSys::Core::uni16string& name, const KvelSys::Core::uni16string& originalName,
                      bool fromLibrary);
    // A type warning.
    SeparationWarning(const KvelSys::Core::uni16string& name, InkType inkType, InkType originalInkType,
                      bool fromLibrary);
    SeparationWarning(const SeparationWarning& other) = default;
    ~SeparationWarning() override;

    Kind GetKind() const { return fKind; }
    const KvelSys::Core::uni16string& GetSeparationName() const { return fSeparationName; }
    KvelSys::Core::uni16string GetTitle() const { return fTitle; }
    KvelSys::Core::uni16string GetDescription() const override { return fDescription; }
    KvelSys::Core::uni16string GetMessageText() const override { return fDescription; }
    KvelSys::Core::Error* Clone() const override { return new SeparationWarning(*this); }

private:
    SeparationWarning(Kind kind, const KvelSys::Core::uni16string& name, const char* titleKey,
                      const char* descriptionKey);
    void ReplaceInDescription(const char16_t* placeholder, const KvelSys::Core::uni16string& text);
    void NameSeparation();

    Kind fKind;
    KvelSys::Core::uni16string fSeparationName;
    KvelSys::Core::uni16string fTitle;
    KvelSys::Core::uni16string fDescription;
};

// Finds an ink's record in the "InkProperties" settings; the first library
// that has it ends the search.
class SeparationSearcher : public SettingsConfigurator::SearchVisitor {
public:
    // Keeps a reference to the name: it must outlive the searcher.
    explicit SeparationSearcher(const KvelSys::Core::uni16string& name);
    SeparationSearcher(KvelSys::Core::uni16string&&) = delete;
    bool VisitSetting(SettingsConfigurator::RefPtr<SettingsConfigurator::Setting> setting) override;

    bool IsFound() const { return fFound; }
    const SettingsConfigurator::InkProperty& GetRecord() const { return fRecord; }

private:
    const KvelSys::Core::uni16string& fName;
    SettingsConfigurator::InkProperty fRecord;
    bool fFound = false;
};

// The localised text of the type (table "KvelDoc"); unknown codes read as
// Standard.
KvelSys::Core::uni16string InkTypeText(InkType inkType);
// 0 to 3 for "Cyan", "Magenta", "Yellow", "Black" (exactly); -1 otherwise.
int32_t ProcessSeparationIndex(const KvelSys::Core::uni16string& name);
// The current spelling of an older colour-book name (" CVC" and " CV" end
// in " C", " CVU" and " CU" in " U"); empty for any other name.
KvelSys::Core::uni16string CurrentColorBookName(const KvelSys::Core::uni16string& name);
// The record's name, the colour values it has (the others left as they
// were) and its type.
void ReadInkRecord(const SettingsConfigurator::InkProperty& record, KvelSys::Core::uni16string& name,
                   KvelColor::Representation& representation, InkType& inkType);
// The record's colour as RGB, each 0 to 1.
void GetInkRecordRgb(const SettingsConfigurator::InkProperty& record, double& red, double& green, double& blue);
// The ink library's values for the name, or for its current colour-book
// spelling (then reported under the name asked for). False leaves the
// outputs as they were.
bool LookUpInkLibrary(const KvelSys::Core::uni16string& name, KvelSys::Core::uni16string& libraryName,
                      KvelColor::Representation& representation, InkType& inkType);
// Up to three warnings, representation, name, type, each a copy added to
// the aggregator.
void ReportSeparationInconsistencies(const KvelSys::Core::uni16string& name,
                                     const KvelColor::Representation& representation, InkType inkType,
                                     const KvelSys::Core::uni16string& referenceName,
                                     const KvelColor::Representation& referenceRepresentation,
                                     InkType referenceInkType, bool fromLibrary, ErrorAggregator& aggregator);
// The separation of the name: the registered one (the first definition
// wins; the given values are checked against it), else a new one from the
// given values completed by the ink library's. The name "All" throws
// std::logic_error.
std::shared_ptr<KvelColor::Separation> DefineSeparation(const KvelSys::Core::uni16string& name,
                                                        const KvelColor::Representation& representation,
                                                        std::optional<InkType> inkType, ErrorAggregator& aggregator);
// As DefineSeparation without any warning; a new separation takes the
// library's values and spelling when the library has the name.
std::shared_ptr<KvelColor::Separation> DefineSeparationQuietly(const KvelSys::Core::uni16string& name,
                                                               const KvelColor::Representation& representation,
                                                               InkType inkType);
// The image's ink channels in order: a channel without colour values is
// defined quietly. The count of channels; a channel that throws stops the
// walk, those before it stay defined.
int32_t DefineInkListSeparations(const std::vector<KvelImg::ChannelInfo>& channels, ErrorAggregator& aggregator);

}  // namespace KvelDoc
