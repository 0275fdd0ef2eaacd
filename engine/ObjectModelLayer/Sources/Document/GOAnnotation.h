#pragma once
// An annotation of a page over its dictionary: typed access to the keys
// every annotation has, announced changes (signals 312 and 313 around each
// setter), and the hidden state of view modes, in which the annotation's
// own flags are kept in its private view-mode dictionary. The subtype
// classes add the keys of their subtypes; the object factory picks the
// class by "Subtype".
#include <cstdint>
#include <exception>

#include "GADict.h"
#include "GBuffer.h"
#include "GOObject.h"
#include "GPointBase.h"
#include "GRectBase.h"
#include "GString.h"
#include "GTable.h"

class GADoc;
class GAArray;
class GAStream;
class GOAnnotationAppearance;
class GOColorSpec;
class GOPage;

class GOAnnotation : public GOObject {
public:
    static constexpr int32_t kKind = 51;
    // The subtype codes of the annotations that have an opacity.
    static constexpr int32_t kMarkupMask = 0x393ff9;
    static constexpr int32_t kCustomCode = 0x40000000;
    // The flag that hides an annotation.
    static constexpr int32_t kHiddenFlag = 2;

    GOAnnotation() = default;
    // A new annotation: a new indirect dictionary of `document` with "Type",
    // "Subtype" and "Rect".
    GOAnnotation(const GBuffer& subtype, const GRectBase<double>& rect, const GADoc& document);
    // Wraps an existing dictionary.
    explicit GOAnnotation(const GADict& dict);
    // Popup and appearances are owned: an annotation is copied by Clone only.
    GOAnnotation(const GOAnnotation&) = delete;
    GOAnnotation& operator=(const GOAnnotation&) = delete;
    ~GOAnnotation() override;

    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();
    const GOTypeSet& GetTypeSet() const override;
    // The dictionary cloned into the strategy's document, wrapped by the
    // factory's class for it; page, popup and appearances stay behind.
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    // The code of "Subtype" (one bit per subtype) and its name; without a
    // subtype name the empty name, of the custom code.
    virtual int32_t GetSubtypeCode() const;
    virtual void GetSubtype(GBuffer& out) const;
    // The code of a subtype name.
    static int32_t SubtypeCode(const GBuffer& subtype);
    virtual void GetRect(GRectBase<double>& out) const;
    virtual void SetRect(const GRectBase<double>& rect);
    virtual bool GetModificationDate(GBuffer& out) const;
    virtual void SetModificationDate(const GBuffer& date);
    // The annotation's own flags ("F"), also while it is hidden. (The
    // object's user flags keep the names GetFlags and SetFlags.)
    virtual int32_t GetAnnotFlags() const;
    virtual void SetAnnotFlags(int32_t flags);
    virtual void GetBorder(double& horizontalRadius, double& verticalRadius, double& width,
                           GTable<double>& dash) const;
    virtual void SetBorder(double horizontalRadius, double verticalRadius, double width,
                           const GTable<double>& dash);
    virtual bool GetAppearanceDict(GADict& out) const;
    // An empty handle removes "AP".
    virtual void SetAppearanceDict(const GADict& dict);
    virtual bool GetAppearanceState(GBuffer& out) const;
    virtual void SetAppearanceState(const GBuffer& state);
    virtual bool GetColor(GOColorSpec& out) const;
    // A colour with no value, a pattern colour or one of another component
    // count removes "C".
    virtual void SetColor(const GOColorSpec& color);
    virtual bool GetTitle(GBuffer& out) const;
    virtual void SetTitle(const GBuffer& title);
    // The object of the "Popup" dictionary, made on first request and owned.
    virtual GOAnnotation* GetPopup();
    virtual bool GetAction(GADict& out) const;
    virtual void SetAction(const GADict& action);
    virtual bool GetAdditionalActions(GADict& out) const;
    virtual void SetAdditionalActions(const GADict& actions);
    // 1 for annotations outside the markup mask.
    virtual double GetOpacity() const;
    virtual void SetOpacity(double opacity);
    const GADict& GetDict() const { return fDict; }
    GOPage* GetPage() const { return fPage; }
    // A new annotation attached to a page gets "P"; a wrapped one never.
    virtual void SetPage(GOPage* page);
    // Hides the annotation for a view mode, keeping its own flags aside,
    // without touching the document's changed state or undo history.
    virtual void HideForViewMode();
    // Back from the hidden state; false when it was not hidden.
    virtual bool RestoreFlags();
    bool IsCreated() const { return fCreated; }

    // Colours of one, three or four components.
    bool ColorFromArray(const GAArray& array, GOColorSpec& out) const;
    static bool ColorToArray(const GOColorSpec& color, const GADoc& doc, GAArray& out);
    // The view-mode dictionary, or an empty handle.
    GADict GetViewModeSupport() const;
    GADict GetOrCreateViewModeSupport(bool create);
    // Appearances. A kind other than 'R' and 'D' stands for 'N'.
    // The state names under the kind, when its value is a dictionary.
    void GetAppearanceStateNames(GTable<GBuffer>& out, char kind) const;
    // The stream of the kind and state (an empty state: the stream directly
    // under the kind).
    bool GetAppearanceStream(GAStream& out, char kind, const GBuffer& state) const;
    void SetAppearanceStream(const GAStream& stream, char kind, const GBuffer& state);
    // Makes the appearance objects once, in the order N, R, D. A failure
    // (an "AP" that is no dictionary, say) is thrown to the first caller
    // and kept: every walk of the annotation hands it to its visitor's
    // handler and still visits the annotation.
    void LoadAppearances();
    bool AreAppearancesLoaded() const { return fAppearancesLoaded; }
    // Writes back every loaded appearance whose content was changed, and
    // stores the new streams under their kinds and states.
    void UpdateAppearances();
    const GTable<GOAnnotationAppearance*>& GetAppearances() const { return fAppearances; }

    // The display text of a subtype name ("Custom" for names not listed).
    static GString GetSubtypeDisplayName(const GString& subtype);
    // The id of that text.
    static int32_t SubtypeDisplayNameId(const GBuffer& subtype);
    // Whether the name is one of the subtypes of ISO 32000-2 (12.5.6.1),
    // also those without a code of their own (they have the custom code).
    static bool IsStandardSubtype(const GBuffer& subtype);

protected:
    // The three ways subtypes read "Contents": A answers false for an absent
    // or non-string value, B leaves the text empty then, C raises the
    // object layer's exception for a non-string value.
    bool ReadContentsLenient(GString& out) const;
    bool ReadContentsStrict(GString& out) const;
    void WriteContents(const GString& text);
    // The name under `key` into `out` (which holds the default); whether
    // the key was there.
    bool ReadName(const char* key, GBuffer& out) const;
    void WriteName(const char* key, const GBuffer& name);
    bool ReadOpen() const;
    void WriteOpen(bool open);
    // "IC" through the colour conversions, announced.
    bool ReadInteriorColor(GOColorSpec& out) const;
    void WriteInteriorColor(const GOColorSpec& color);
    // "LE": both endings "None" first; true when both names were read, the
    // ones read before a failure kept.
    bool ReadLineEndings(GBuffer& beginning, GBuffer& end) const;
    void WriteLineEndings(const GBuffer& beginning, const GBuffer& end);
    // "Vertices" as points; points that cannot be read stay (0, 0).
    void ReadVertices(GTable<GPointBase<double>>& out) const;
    // A new direct array of x and y of every point, under `key`.
    void WritePoints(const char* key, const GTable<GPointBase<double>>& points);
    // The keys of a dictionary in its iteration order.
    static void ListKeys(const GADict& dict, GTable<GName>& out);

    GADict fDict;
    GOAnnotation* fPopup = nullptr;  // owned
    GOPage* fPage = nullptr;         // not owned
    bool fCreated = false;
    GTable<GOAnnotationAppearance*> fAppearances;  // owned
    bool fAppearancesLoaded = false;
    std::exception_ptr fAppearanceFailure;

private:
    void HideFlags();
};
