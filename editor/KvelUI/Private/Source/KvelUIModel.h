#pragma once
// The data side of lists, trees, tables and value panes: a model announces
// its own change ('modc') and its destruction ('modd') to its listeners;
// the strategy objects that views use to show, sort, filter and edit the
// models are declared here and implemented by those who use them.
#include <cstdint>

#include "ApplicationFolders.h"
#include "BroadcastParameter.h"
#include "Broadcaster.h"
#include "FileSpecURL.h"
#include "Uni16String.h"

namespace KvelUI {

class KvelUIDrawingImage;
class KvelUIPane;

constexpr uint32_t kModelChanged = KvelSys::Core::FourCharCode("modc");
constexpr uint32_t kModelDestroyed = KvelSys::Core::FourCharCode("modd");
constexpr uint32_t kModelBeginUpdate = KvelSys::Core::FourCharCode("bega");
constexpr uint32_t kModelEndUpdate = KvelSys::Core::FourCharCode("enda");

class KvelUIModel : public KvelSys::Broadcaster {
public:
    KvelUIModel() = default;
    // Broadcasts 'modd'; subclasses have released their content by then.
    ~KvelUIModel() override;

    // Runs Update, then broadcasts 'modc'; false when a listener stopped it.
    bool Changed();
    // Bracket many item changes so that views update once.
    bool BroadcastBeginUpdate();
    bool BroadcastEndUpdate();

protected:
    virtual void Update() {}
};

class KvelUIModelFactory {
public:
    virtual ~KvelUIModelFactory() = default;
    virtual bool CanCreate(void* context) = 0;
    // The caller owns the new model.
    virtual KvelUIModel* Create(void* context) = 0;
};

class KvelUIModelRenderer {
public:
    virtual ~KvelUIModelRenderer() = default;
    virtual KvelUIPane* CreatePane(KvelUIPane* parent) = 0;
    // A null model shows an empty cell; the views pass a third value that
    // the framework's renderers ignore.
    virtual void Update(KvelUIPane* pane, KvelUIModel* model, uint32_t value) = 0;
};

class KvelUIModelComparator {
public:
    virtual ~KvelUIModelComparator() = default;
    virtual bool Less(KvelUIModel* modelA, KvelUIModel* modelB) = 0;
};

class KvelUIModelFilter {
public:
    virtual ~KvelUIModelFilter() = default;
    // True keeps the row visible.
    virtual bool Accept(KvelUIModel* model) = 0;
};

class KvelUIModelGrouper {
public:
    virtual ~KvelUIModelGrouper() = default;
    virtual bool SameGroup(KvelUIModel* modelA, KvelUIModel* modelB) = 0;
};

class KvelUIModelFormatter {
public:
    virtual ~KvelUIModelFormatter() = default;
    virtual KvelSys::Core::uni16string Format(KvelUIModel* model) = 0;
};

class KvelUIModelParser {
public:
    virtual ~KvelUIModelParser() = default;
    virtual void Parse(KvelUIModel* model, const KvelSys::Core::uni16string& text) = 0;
};

class KvelUIModelImager {
public:
    virtual ~KvelUIModelImager() = default;
    // Not owned by the caller; null when the model has no icon.
    virtual KvelUIDrawingImage* GetImage(KvelUIModel* model) = 0;
};

class KvelUIModelLocator {
public:
    virtual ~KvelUIModelLocator() = default;
    virtual KvelSys::FileSpecURL GetLocation(KvelUIModel* model) = 0;
};

// Orders typed text against the rows of a sorted list (type to find).
class KvelUIModelMatcher {
public:
    virtual ~KvelUIModelMatcher() = default;
    virtual bool TextLess(const KvelSys::Core::uni16string& text, KvelUIModel* model) = 0;
    virtual bool ModelLess(KvelUIModel* model, const KvelSys::Core::uni16string& text) = 0;
};

class KvelUIThemeProvider {
public:
    virtual ~KvelUIThemeProvider() = default;
    virtual uint32_t GetThemeCode(KvelUIModel* model) = 0;
};

// Table access to the cells of a row.
class KvelUICompositeModel {
public:
    virtual ~KvelUICompositeModel() = default;
    virtual int32_t GetColumnCount() = 0;
    virtual KvelUIModel* GetChild(KvelUIModel* rowModel, int32_t column) = 0;
};

// Compares typed text with the formatted model by CompareUni16 and the
// given flags (bit 0 ignores case).
class KvelUIDefaultModelMatcher : public KvelUIModelMatcher {
public:
    // Takes the formatter.
    KvelUIDefaultModelMatcher(KvelUIModelFormatter* formatter, uint32_t flags);
    ~KvelUIDefaultModelMatcher() override;
    KvelUIDefaultModelMatcher(const KvelUIDefaultModelMatcher&) = delete;
    KvelUIDefaultModelMatcher& operator=(const KvelUIDefaultModelMatcher&) = delete;

    // False without a formatter.
    bool TextLess(const KvelSys::Core::uni16string& text, KvelUIModel* model) override;
    bool ModelLess(KvelUIModel* model, const KvelSys::Core::uni16string& text) override;

private:
    KvelUIModelFormatter* fFormatter;
    uint32_t fFlags;
};

}  // namespace KvelUI
