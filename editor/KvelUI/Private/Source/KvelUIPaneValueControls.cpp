/*
 * Implements four panes that show or change a number: a slider, a spin button, a progress bar and
 * a level indicator. The first three hand display to a platform imp, made and created in
 * construction before FinishCreate, and skip their imp calls when there is none; the level
 * indicator draws its segments itself. Slider and spin button listen to a model and reach its
 * value through a replaceable convertor. Progress updates travel as events, so that a worker
 * thread can report while the main thread handles its own updates at once.
 */
#include "KvelUIPaneValueControls.h"

#include <cmath>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUICheckData.h"
#include "KvelUIDrawing.h"
#include "KvelUIDrawingImage.h"
#include "KvelUIImageCompositing.h"
#include "KvelUIImpFactory.h"
#include "KvelUIResourceManager.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

// --- slider ---------------------------------------------------------------

KvelUIPaneSlider::KvelUIPaneSlider(KvelUIPane* parent, uint32_t id, bool horizontal, int32_t minimum,
                                   int32_t maximum)
    : KvelUIPane(parent, id, nullptr, nullptr), fHorizontal(horizontal) {
    Make(parent, minimum, maximum);
}

KvelUIPaneSlider::KvelUIPaneSlider(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    intptr_t vertical = 0;
    // A description without "slve" leaves the orientation at its default. This has to be settled
    // before Make, which passes the orientation to the imp's Create.
    if (FindDescriptionValue(description, GetID(), FourCharCode("slve"), vertical)) fHorizontal = vertical == 0;
    Make(parent, 0, 0);
}

KvelUIPaneSlider::~KvelUIPaneSlider() {
    // The listener must come off here, or a model that outlives the slider would go on messaging a
    // dead pane.
    if (fModel) fModel->RemoveListener(this);
}

void KvelUIPaneSlider::Make(KvelUIPane* parent, int32_t minimum, int32_t maximum) {
    fConvertor = std::make_unique<KvelUIDefaultIntConvertor>();
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateSliderImp, this));
    fSliderImp = dynamic_cast<KvelUIPaneSliderImp*>(GetImp());
    if (fSliderImp) {
        KvelUIRect native;
        GetNativeFrame(native);
        fSliderImp->Create(parent, native, fHorizontal);
    }
    FinishCreate();
    // The range goes in after the imp exists, because each setter reads the imp's current values,
    // changes one field and writes them all back.
    SetMinimum(minimum);
    SetMaximum(maximum);
}

uint32_t KvelUIPaneSlider::GetKind() { return FourCharCode("slid"); }

KvelUISliderValues KvelUIPaneSlider::GetValues() { return fSliderImp ? fSliderImp->GetValues() : KvelUISliderValues(); }

int32_t KvelUIPaneSlider::GetValue() { return GetValues().position; }

void KvelUIPaneSlider::SetMinimum(int32_t minimum) {
    KvelUISliderValues values = GetValues();
    values.minimum = minimum;
    if (fSliderImp) fSliderImp->SetValues(values);
}

void KvelUIPaneSlider::SetMaximum(int32_t maximum) {
    KvelUISliderValues values = GetValues();
    values.maximum = maximum;
    if (fSliderImp) fSliderImp->SetValues(values);
}

// Clamps, stores and announces a value without writing the model. With minimum 10 and maximum 5, a
// value of 7 becomes 10 and a value of 12 becomes 5.
void KvelUIPaneSlider::SetValue(int32_t value) {
    KvelUISliderValues values = GetValues();
    // The minimum first: a range given upside down still ends in one of
    // its ends.
    if (value < values.minimum) value = values.minimum;
    else if (value > values.maximum) value = values.maximum;
    // An unchanged position sends nothing. This also ends the round trip when a model answers
    // WriteModel with kModelChanged and converts back to the same value.
    if (value == values.position) return;
    values.position = value;
    if (fSliderImp) fSliderImp->SetValues(values);
    BroadcastMessage(FourCharCode("pval"), nullptr);
}

void KvelUIPaneSlider::SetValueAndModel(int32_t value) {
    SetValue(value);
    // WriteModel reads the position back, so the model gets the clamped value, and it is written
    // even when SetValue found nothing to change.
    WriteModel();
}

void KvelUIPaneSlider::SetModel(KvelUIModel* model) {
    // Setting the same model again must not add the slider as a listener twice.
    if (model == fModel) return;
    if (fModel) fModel->RemoveListener(this);
    fModel = model;
    if (!fModel) return;
    fModel->AddListener(this);
    // The slider adopts the model's value, clamped to its range; the model is not corrected, so it
    // can hold a number beyond what the slider shows.
    if (fConvertor) SetValue(fConvertor->GetValue(fModel));
}

// Takes ownership. The model is not read again here, so a new convertor first counts at the next
// change or write; null stops the exchange with the model.
void KvelUIPaneSlider::SetIntConvertor(KvelUIIntConvertor* convertor) { fConvertor.reset(convertor); }

void KvelUIPaneSlider::WriteModel() {
    if (fModel && fConvertor) fConvertor->SetValue(fModel, GetValue());
}

// Takes the position as already held by the imp, so nothing is clamped or stored here. "pvlu" is
// sent only on this path, while "pval" also follows SetValue, which lets listeners tell the two
// apart. The model is written after both broadcasts.
void KvelUIPaneSlider::ValueChanged() {
    BroadcastMessage(FourCharCode("pvlu"), nullptr);
    BroadcastMessage(FourCharCode("pval"), nullptr);
    WriteModel();
}

void KvelUIPaneSlider::ValueAccepted() { BroadcastMessage(FourCharCode("vala"), nullptr); }

bool KvelUIPaneSlider::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                       KvelSys::BroadcastParameter* payload) {
    if (fModel && sender == fModel) {
        if (messageCode == kModelChanged && fConvertor) SetValue(fConvertor->GetValue(fModel));
        // A model on its way out is not read again.
        else if (messageCode == kModelDestroyed) fModel = nullptr;
    }
    return KvelUIPane::ListenToMessage(sender, messageCode, payload);
}

// --- spin button ----------------------------------------------------------

KvelUIPaneSpinButton::KvelUIPaneSpinButton(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr), fConvertor(std::make_unique<KvelUIDefaultSpinConvertor>()) {
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateSpinButtonImp, this));
    fSpinImp = dynamic_cast<KvelUIPaneSpinButtonImp*>(GetImp());
    if (fSpinImp) {
        KvelUIRect native;
        GetNativeFrame(native);
        fSpinImp->Create(parent, native);
    }
    FinishCreate();
}

KvelUIPaneSpinButton::~KvelUIPaneSpinButton() {
    fTarget = nullptr;
    if (fModel) fModel->RemoveListener(this);
}

uint32_t KvelUIPaneSpinButton::GetKind() { return FourCharCode("spbu"); }

void KvelUIPaneSpinButton::SetModel(KvelUIModel* model) {
    if (model == fModel) return;
    if (fModel) fModel->RemoveListener(this);
    fModel = model;
    // No value is read from the model, as the button only steps it and shows no number of its own.
    if (fModel) fModel->AddListener(this);
}

void KvelUIPaneSpinButton::SetSpinConvertor(KvelUISpinConvertor* convertor) { fConvertor.reset(convertor); }

// Only the sign of delta counts: 5 steps up once, just as 1 does, and 0 does nothing. A target and
// a model are both stepped when both are set.
void KvelUIPaneSpinButton::Step(int32_t delta) {
    if (fTarget && delta != 0) {
        if (delta > 0) fTarget->StepUp();
        else fTarget->StepDown();
        // The message goes out through the target's own pane, so those listening to the field hear
        // of the step.
        if (KvelUICheckDataPane* field = fTarget->GetCheckPane()) field->BroadcastPaneMessage(FourCharCode("pvlu"));
    }
    if (fModel && fConvertor && delta != 0) {
        if (delta > 0) fConvertor->StepUp(fModel);
        else fConvertor->StepDown(fModel);
    }
}

bool KvelUIPaneSpinButton::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                           KvelSys::BroadcastParameter* payload) {
    // Forgetting the model keeps SetModel and the destructor from calling RemoveListener on a
    // destroyed object.
    if (fModel && sender == fModel && messageCode == kModelDestroyed) fModel = nullptr;
    return KvelUIPane::ListenToMessage(sender, messageCode, payload);
}

// --- progress bar ---------------------------------------------------------

KvelUIProgressBarUpdateEvent::KvelUIProgressBarUpdateEvent(bool indeterminate, float value, float maximum)
    : KvelUIEvent(FourCharCode("pbue")), fIndeterminate(indeterminate), fValue(value), fMaximum(maximum) {}

KvelUIProgressBarUpdateEvent::~KvelUIProgressBarUpdateEvent() = default;

// Maps a value to 0 through 65535, rounding down: 25 of 100 gives 16383.75 and so 16383. A value
// at or above the maximum gives 65535.
int32_t ProgressBarPosition(float value, float maximum) {
    // The negated comparison also catches a maximum that is not a number, which a plain "maximum
    // <= 0" would let through.
    if (!(maximum > 0.0f) || !std::isfinite(maximum) || std::isnan(value)) return 0;
    const double share = double(value) / double(maximum);
    if (!(share > 0.0)) return 0;
    if (share >= 1.0) return 65535;
    return static_cast<int32_t>(std::trunc(share * 65535.0));
}

KvelUIPaneProgressBar::KvelUIPaneProgressBar(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr), KvelSys::StatusReporting(),
      fAlive(std::make_shared<KvelUIPaneProgressBar*>(this)) {
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateProgressBarImp, this));
    fProgressImp = dynamic_cast<KvelUIPaneProgressBarImp*>(GetImp());
    if (fProgressImp) {
        KvelUIRect native;
        GetNativeFrame(native);
        fProgressImp->Create(parent, native);
    }
    FinishCreate();
}

KvelUIPaneProgressBar::~KvelUIPaneProgressBar() = default;

uint32_t KvelUIPaneProgressBar::GetKind() { return FourCharCode("prob"); }

// Reaches the imp directly on the calling thread; PostValueUpdate is the route for other threads.
void KvelUIPaneProgressBar::SetValue(float value) {
    if (fProgressImp) fProgressImp->SetValue(value);
    Invalidate();
}

void KvelUIPaneProgressBar::PostValueUpdate(float value) {
    // Cleared so that a later StartIndeterminate posts again. The maximum sent below is not a
    // number, which HandleEvent takes as "keep the present one".
    fIndeterminatePending = false;
    Post(false, value, std::nanf(""));
}

void KvelUIPaneProgressBar::StartIndeterminate() {
    // The exchange lets only the first of several calls through, even from different threads,
    // until a value update or a report clears the flag.
    if (fIndeterminatePending.exchange(true)) return;
    Post(true, 0.0f, 0.0f);
}

void KvelUIPaneProgressBar::Post(bool indeterminate, float value, float maximum) {
    // On the main thread the update takes effect before Post returns, with no queue involved. From
    // other threads it is posted, and dropped when there is no application.
    if (IsMainThread()) {
        KvelUIProgressBarUpdateEvent event(indeterminate, value, maximum);
        HandleEvent(event);
        return;
    }
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    if (!application) return;
    // The posted handler holds a weak reference instead of the bar itself, so an event delivered
    // after the bar is gone does nothing.
    std::weak_ptr<KvelUIPaneProgressBar*> alive = fAlive;
    application->PostEvent(new KvelUIProgressBarUpdateEvent(indeterminate, value, maximum),
                           [alive](KvelUIEvent& event) {
                               if (std::shared_ptr<KvelUIPaneProgressBar*> bar = alive.lock())
                                   (*bar)->HandleEvent(event);
                           });
}

void KvelUIPaneProgressBar::HandleEvent(KvelUIEvent& event) {
    auto* update = event.GetCode() == FourCharCode("pbue") ? dynamic_cast<KvelUIProgressBarUpdateEvent*>(&event)
                                                            : nullptr;
    if (!update) {
        KvelUIPane::HandleEvent(event);
        return;
    }
    if (fProgressImp) {
        if (update->IsIndeterminate()) {
            fProgressImp->StartIndeterminate();
        } else {
            // No maximum (not a number) leaves the bar's own.
            if (!std::isnan(update->GetMaximum())) fProgressImp->SetMaximum(update->GetMaximum());
            // Set after the maximum, so that the imp receives the value under the new range.
            fProgressImp->SetValue(update->GetValue());
        }
    }
    Invalidate();
    event.SetHandled();
}

void KvelUIPaneProgressBar::PostReport() {
    const Phase& root = KvelSys::StatusReporting::GetRoot();
    fIndeterminatePending = false;
    // A root phase that is not running shows as 0, whatever value it last held.
    Post(false, root.running ? root.value : 0.0f, root.maximum);
}

void KvelUIPaneProgressBar::ReportProgress() { PostReport(); }

// A new phase may bring a new maximum: it travels with the value instead
// of being stored from the reporting thread.
void KvelUIPaneProgressBar::StatusChanged() { PostReport(); }

// --- level indicator ------------------------------------------------------

int32_t LitSegmentCount(double level, int32_t count) {
    // Written as a negation so that a level that is not a number lights nothing.
    if (count <= 0 || !(level > 0.0)) return 0;
    // A segment lights only once fully reached: 0.55 of 10 segments gives 5. The comparison below
    // is made in floating point, before the cast, so a huge level cannot overflow the integer.
    const double lit = std::trunc(level * count);
    return lit >= count ? count : static_cast<int32_t>(lit);
}

KvelUIPaneLevelIndicator::KvelUIPaneLevelIndicator(KvelUIPane* parent, int32_t segmentCount, int32_t spacing)
    : KvelUIPaneCustom(parent, KvelUIRect()), fSegmentCount(segmentCount > 0 ? segmentCount : 0),
      fSpacing(spacing > 0 ? spacing : 0) {
    KvelUIResourceManager& images = KvelUIResourceManager::Instance();
    fLit = images.GetImage("Level_On", "KvelUI");
    fUnlit = images.GetImage("Level_Off", "KvelUI");
    // The disabled variants are made once here and owned, so Draw only has to choose between
    // images.
    if (fLit) fLitDisabled.reset(MakeDisabledImage(fLit));
    if (fUnlit) fUnlitDisabled.reset(MakeDisabledImage(fUnlit));
    const int32_t width = fLit ? int32_t(fLit->GetWidth()) : 0, height = fLit ? int32_t(fLit->GetHeight()) : 0;
    // Gaps lie only between segments: 10 segments 8 wide with spacing 2 need 80 + 18 = 98. The sum
    // is done in 64 bits and capped before it becomes a pane width.
    const int64_t total = fSegmentCount > 0 ? int64_t(fSegmentCount) * width + int64_t(fSegmentCount - 1) * fSpacing : 0;
    SetSize(total > INT32_MAX ? INT32_MAX : int32_t(total), height);
}

KvelUIPaneLevelIndicator::~KvelUIPaneLevelIndicator() = default;

void KvelUIPaneLevelIndicator::SetLevel(double level) {
    // Stored as given; LitSegmentCount bounds it when drawing.
    fLevel = level;
    Invalidate();
}

void KvelUIPaneLevelIndicator::Draw(const KvelUIRect&) {
    if (!fLit || !fUnlit) return;
    KvelUIDrawing drawing(this, 2);
    if (!drawing.BeginDrawing()) return;
    const bool enabled = IsEffectivelyEnabled();
    const int32_t lit = LitSegmentCount(fLevel, fSegmentCount);
    const int32_t width = int32_t(fLit->GetWidth()), height = int32_t(fLit->GetHeight());
    int32_t x = 0;
    for (int32_t i = 0; i < fSegmentCount; ++i) {
        KvelUIDrawingImage* image = i < lit ? fLit : fUnlit;
        if (!enabled) image = i < lit ? fLitDisabled.get() : fUnlitDisabled.get();
        // The rectangle is top, left, bottom, right. Unlit segments take the lit image's size too,
        // and a missing disabled image leaves a gap, since x still advances.
        if (image) drawing.DrawImage(*image, MakeRect(0, x, height, x + width));
        x += width + fSpacing;
    }
    drawing.EndDrawing();
}

}  // namespace KvelUI
