#pragma once
// The one process-wide object that turns PDF objects into object-model
// objects. Every creator looks in a cache keyed by the PDF object first, so
// that one PDF object is represented by one object-model object while
// anybody uses it. Besides the resource cache the factory keeps the parsed
// font files and CMaps, and a recency list of the font resources whose font
// data is loaded (at most 50: the 51st loaded makes the least recently used
// one let go of its data).
//
// Purges. Low memory (signal 102, sent by the pooled allocator's
// out-of-memory handler on whichever thread ran out) and an explicit purge
// request (kPurgeRequestSignal) drop the scratch document's resources that
// nobody uses. The host's idle broadcast (100) does not purge: it comes far
// too often. A purge never walks the caches while an operation of the
// factory runs, nor from another thread: it is recorded, and runs when the
// next operation of the factory begins. Low memory is always recorded, as it
// can strike inside any allocation, also between a creator's return and the
// moment its caller takes a reference; a purge request on the owner thread
// between operations runs at once.
//
// Documents. The factory also keeps the functions, bookmarks, soft masks,
// halftones and document parts made from a document's objects, one
// interactive-form manager and one XMP metadata object per document. When a
// document closes (707) its form manager leaves the table (it is deleted
// when nobody else shares it); when it has closed (708) its metadata is
// deleted; after a save (706) the metadata reads the document again.
//
// The factory itself is used by one thread at a time and takes no lock.
#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GADoc.h"
#include "GADocDidSaveMessage.h"
#include "GDict.h"
#include "GEmptyMessage.h"
#include "GOCountedCache.h"
#include "GOObjectIdentity.h"
#include "GOParsedStreamCache.h"
#include "GPair.h"
#include "GReceiver.h"
#include "GSharedObject.h"
#include "GSmartPtr.h"
#include "GTable.h"

class GOBookmark;
class GOColorSpaceResource;
struct GORange;
class GInStream;
class GBuffer;
class GODPartNode;
class GODPartTree;
class GADict;
class GODeviceCMYKSpace;
class GODeviceGraySpace;
class GODeviceRGBSpace;
class GOFontResource;
class GADict;
class GOAnnotation;
class GOFunction;
class GOFunctionType0;
class GOHalftone;
class GOInteractiveFormField;
class GOInteractiveFormManager;
class GOObjectImpFactory;
class GOResource;
class GOSoftMaskDict;
class GOXMPMetadata;
class GAStream;
class GFCMapCID;
class GFEncoding;
class GFFont;
class GSampledFunction;
class GString;

class GOObjectFactory : public GReceiver<GEmptyMessage>,
                        public GReceiver<GADoc>,
                        public GReceiver<GADocDidSaveMessage> {
public:
    static constexpr int32_t kLowMemorySignal = 102;
    // Sent by whoever wants the engine's caches dropped now.
    static constexpr int32_t kPurgeRequestSignal = 103;
    static constexpr int32_t kMaxLoadedFonts = 50;

    typedef GSmartPtr<GOInteractiveFormManager> FormManagerRef;
    typedef GDict<GADoc, FormManagerRef> FormManagerTable;
    // The metadata objects are owned by the table's user, the factory.
    typedef GDict<GADoc, GOXMPMetadata*> XMPTable;

    // Connects to the purge and document signals; the thread that makes the factory is
    // the one that runs purges arriving between operations.
    GOObjectFactory();
    ~GOObjectFactory() override;
    GOObjectFactory(const GOObjectFactory&) = delete;
    GOObjectFactory& operator=(const GOObjectFactory&) = delete;

    // The installed factory (null before start-up and after shut-down).
    static GOObjectFactory* GetInstance();
    // Deletes the installed factory and installs `factory` (null allowed).
    static void SetInstance(GOObjectFactory* factory);

    // The process-wide implementation factory; a GONativeObjectImpFactory,
    // owned, is made on first use.
    static GOObjectImpFactory* GetObjectImpFactory();
    // Holds `factory` with the given ownership; the factory held before is
    // deleted when it was owned. Handing in the held factory again can only
    // make it owned. Null, not owned, clears the holder (shut-down).
    static void SetObjectImpFactory(GOObjectImpFactory* factory, bool owned);

    // The cache pattern of every creator: the resource cached for `object`
    // whatever `make` would build; otherwise make(object), cached when it is
    // not null. The cache takes its own reference; the caller gets a plain
    // pointer and takes a reference when it keeps the resource. A creator
    // that throws leaves the cache unchanged.
    template <class Make>
    GOResource* CreateCachedResource(const GAObject& object, Make make);
    // The resource cached for `object`, or null.
    GOResource* FindCachedResource(const GAObject& object);

    // The process-wide device spaces (never null), made over a name of the
    // scratch document on first request and cached under that name. They
    // live until the scratch document is forgotten or the factory goes.
    GOColorSpaceResource* GetDeviceGraySpace();
    GOColorSpaceResource* GetDeviceRGBSpace();
    GOColorSpaceResource* GetDeviceCMYKSpace();

    // The colour space of a name, array or pattern, cached under `object`;
    // null (not cached) for what is no colour space. Device names and the
    // inline abbreviations give the shared device spaces when
    // `useSharedDeviceSpaces` is set; [/DeviceRGB] and its twins always do.
    // An array whose first element is no name raises GAExWrongObjectType.
    GOColorSpaceResource* CreateColorSpace(const GAObject& object, bool useSharedDeviceSpaces);
    // Builders: each writes a new indirect array into `document` and answers
    // the colour space made from it.
    // [/ICCBased s]: s holds the profile's bytes, "N" = n and "Range" = the
    // pairs in order.
    GOColorSpaceResource* CreateICCBasedSpace(const GADoc& document, GInStream& profile, int32_t n,
                                              const GTable<GORange>& ranges);
    // [/Indexed base hival lookup], the base's object made usable in `document`.
    GOColorSpaceResource* CreateIndexedSpace(const GADoc& document, GOColorSpaceResource* base, int32_t hival,
                                             const GBuffer& lookup);
    GOColorSpaceResource* CreateDefaultLabSpace(const GADoc& document);
    GOColorSpaceResource* CreateDefaultCalGraySpace(const GADoc& document);
    GOColorSpaceResource* CreateDefaultCalRGBSpace(const GADoc& document);
    // [/Separation /name /DeviceCMYK f]: tint 0 paints no ink, tint 1 the
    // given inks.
    GOColorSpaceResource* CreateCMYKSeparationSpace(const GADoc& document, const GString& name, double cyan,
                                                    double magenta, double yellow, double black);
    // [/Separation /name /DeviceGray f]: tint 0 is white, tint 1 the given gray.
    GOColorSpaceResource* CreateGraySeparationSpace(const GADoc& document, const GString& name, double gray);
    // [/Pattern base], the base's object made usable in `document`.
    GOColorSpaceResource* CreatePatternSpace(const GADoc& document, GOColorSpaceResource* base);
    // [/DeviceN [/Cyan /Magenta /Yellow /Black] /DeviceCMYK f], each colorant
    // its own process ink.
    GOColorSpaceResource* CreateProcessDeviceNSpace(const GADoc& document);

    // Resources of every category. The category of an object as its
    // dictionary's entries tell it: 0 undetermined, 1 font, 2 XObject, 3
    // colour space or pattern, 5 graphics state, 6 shading, 7 properties.
    enum ResourceCategory : int32_t {
        kUndeterminedResource = 0,
        kFontResource = 1,
        kXObjectResource = 2,
        kColorSpaceResource = 3,
        kExtGStateResource = 5,
        kShadingResource = 6,
        kPropertiesResource = 7
    };
    int32_t GetResourceCategory(const GAObject& object);
    // The resource of the object's category, cached; 1111008 when the
    // category cannot be told, and nothing is cached then.
    GOResource* CreateResource(const GAObject& object);
    // By "Subtype" (and "Subtype2"): a missing or broken one gives the
    // generic XObject resource.
    GOResource* CreateXObjectResource(const GAStream& stream);
    GOResource* CreateExtGStateResource(const GADict& dict);
    // A GOShadingResource; null for the null object (the object layer's
    // wrong-type exception for an object without a "ShadingType").
    GOResource* CreateShadingResource(const GAObject& shading);
    GOResource* CreatePropertiesResource(const GADict& dict);
    // The soft mask of a soft-mask dictionary, cached.
    GOSoftMaskDict* GetSoftMaskDict(const GADict& dict);
    // The halftone of a dictionary or stream (null for anything else),
    // cached; `out` takes a reference.
    GOHalftone* GetHalftone(const GAObject& halftone, GSharedObject<GOHalftone>& out);

    // Enters `resource` under its own PDF object, replacing what was there.
    void RegisterResource(GOResource* resource);
    // Moves the resource cached under `oldObject` to `newObject`; nothing
    // when `oldObject` has none.
    void RekeyResource(const GAObject& oldObject, const GAObject& newObject);
    // A font resource loaded its font data: it goes to the front of the
    // recency list, and the 51st font lets go of its data and leaves.
    void TouchFontResource(GOFontResource* font);
    // Whether the resource is a font in the recency list.
    bool IsInFontRecencyList(const GOResource* resource) const;
    // The font lets go of its data and leaves the list; other resources are
    // ignored.
    void RemoveFromFontRecencyList(GOResource* resource);

    // Drops what is cached for a closing document, and every resource that
    // only the cache still holds, whichever document it belongs to.
    void ForgetDocument(const GADoc& document);
    // Drops the document's ExtGState, property-list and XObject resources
    // that only the cache holds (fonts and colour spaces stay).
    void ReleaseUnusedResources(const GADoc& document);
    // `resource` itself when its object is in `target` already; else a
    // cached resource of `target` whose object is deeply equivalent; else
    // null (also when the comparison fails).
    GOResource* FindEquivalentResource(GOResource* resource, const GADoc& target);
    // Drops the scratch document's resources and parses that nobody uses.
    // From a thread other than the owner's, or during an operation, the
    // purge is only recorded (see above).
    void PurgeScratchDocument();


    GOParsedStreamCache& GetFontFileCache() { return fFontFiles; }
    GOParsedStreamCache& GetCMapCache() { return fCMaps; }
    int32_t GetResourceCount() const { return fResources.Count(); }
    int32_t GetFontRecencyCount() const { return fRecency.Count(); }
    // Whether a purge is waiting for the owner thread.
    bool IsPurgePending() const { return fPurgePending.load(); }

    // Functions. The function of a PDF function object (the name
    // "Identity", a function dictionary or stream), cached under the object;
    // null, and nothing cached, for what is no function or cannot be read
    // as one (see GOFunctionCreator).
    GOFunction* CreateFunction(const GAObject& object);

    // A new annotation object of the class "Subtype" names (every call a new
    // one; the caller owns it). GAExWrongObjectType when "Subtype" is
    // missing or no name.
    GOAnnotation* CreateAnnotation(const GADict& dict);
    // A new sampled function with a stream of its own written into `doc`,
    // cached under that stream.
    GOFunctionType0* CreateSampledFunction(const GADoc& doc, const GSampledFunction& function);
    // Builders of new function streams in `doc`, answering the streams'
    // functions: a calculator function whose outputs are its inputs, with
    // Domain and Range the pairs; a sampled function mapping d0 to the
    // first values of the pairs and d1 to the second ones; a calculator
    // function of a program with Domain and Range [0 1] per input and output.
    GOFunction* CreateIdentityFunction(const GADoc& doc, const GTable<GPair<double, double>>& ranges);
    GOFunction* CreateTintRampFunction(const GADoc& doc, double d0, double d1,
                                       const GTable<GPair<double, double>>& pairs);
    GOFunction* CreateCalculatorFunction(const GADoc& doc, int32_t inputs, int32_t outputs, const GString& program);

    // Bookmarks. The cached bookmark of an outline dictionary, made and
    // cached when there is none; null for anything else and when the object
    // layer fails.
    GOBookmark* GetBookmark(const GAObject& object);
    // A new outline item of `document` with the title, cached.
    GOBookmark* CreateBookmark(const GADoc& document, const GString& title);
    // Caches an existing bookmark under its dictionary.
    void RegisterBookmark(GOBookmark* bookmark);
    // The node of a document-part dictionary of `tree`, cached; a new node
    // is cached before it reads its parent and children, so that the links
    // of the hierarchy find it.
    void GetDPartNode(GSharedObject<GODPartNode>& out, GODPartTree* tree, const GADict& dict);

    // The form manager of the document, made on first request and kept
    // until the document closes.
    GOInteractiveFormManager* GetInteractiveFormManager(const GADoc& document);
    // The field object of a widget's dictionary (a root field), from its
    // document's form manager; empty for anything else.
    GSharedObject<GOInteractiveFormField> GetFormField(const GADict& widget);

    // The caches of the creators.
    GOCountedCache<GOFunction>& GetFunctionCache() { return fFunctions; }
    GOCountedCache<GOBookmark>& GetBookmarkCache() { return fBookmarks; }
    GOCountedCache<GOSoftMaskDict>& GetSoftMaskCache() { return fSoftMasks; }
    GOCountedCache<GOHalftone>& GetHalftoneCache() { return fHalftones; }
    GOCountedCache<GODPartNode>& GetDPartCache() { return fDParts; }
    FormManagerTable& GetFormManagers() { return fFormManagers; }
    // Keeps `metadata` (owned) for `document`, deleting what was there.
    void SetXMPMetadata(const GADoc& document, GOXMPMetadata* metadata);
    GOXMPMetadata* GetXMPMetadata(const GADoc& document) const;
    // The document's metadata: the one kept; else, with `load`, one read
    // from the document and kept when it has a metadata stream; else, with
    // `createEmpty`, a new empty one, kept. Null otherwise (a later call
    // tries to load again).
    GOXMPMetadata* GetXMPMetadata(const GADoc& document, bool createEmpty, bool load);

    // --- Fonts ---
    // Font kind codes: what a font dictionary is, and what the installed-font
    // lookups and the font-dictionary builders are asked for.
    enum FontKind {
        kFontUnknown = 0,
        kFontMMType1 = 1,
        kFontType3 = 2,
        kFontType1 = 3,
        kFontTrueType = 4,
        kFontType0CFF = 5,
        kFontType0TrueType = 6
    };
    typedef std::map<std::string, double> DesignValues;

    // The font resource of a font dictionary (cached under it).
    GOFontResource* CreateFontResource(const GADict& font);
    int32_t GetFontKind(const GADict& font);
    int32_t GetType0FontKind(const GADict& font);
    // The parsed program of an embedded font file, from the font-file cache
    // or parsed now (GFException when it does not parse).
    void GetFontFile(const GAStream& file, GFFont& out);
    // The CMap of a name or a CMap stream; false (and an empty CMap cached
    // under the object) when it cannot be had.
    bool GetCMap(const GAObject& object, GFCMapCID& out);
    bool LoadPredefinedCMap(const GString& name, GFCMapCID& out);
    // An installed font of that name and kind whose permissions allow `use`
    // (kGFUse... bits, 0 for none). Misses are remembered per name and kind.
    bool FindSystemFont(const GString& name, int32_t kind, GFFont& out, int32_t use, const DesignValues* design);
    bool LoadSystemFont(const GBuffer& utf8Name, GFFont& out, int32_t kind, const DesignValues* design);
    GOFontResource* CreateFontResourceFromDescription(const GString& name, int32_t kind, const GADoc& document);
    GOFontResource* CreateFontResourceForEncoding(const GADoc& document, const GFEncoding& encoding,
                                                  const GBuffer& data, int32_t selector);
    GOFontResource* CreateFontResourceFromFont(const GFFont& font, const GADoc& document, int32_t mode,
                                               const GString& text, const GTable<int32_t>* allowedKinds,
                                               int32_t option, bool forced);
    GOFontResource* CreateFontResourceFromGFFont(const GFFont& font, const GADoc& document, int32_t mode,
                                                 const GString& text, const DesignValues* design, int32_t kind,
                                                 int32_t option, bool forced);
    GOFontResource* CreateFontResourceByName(const GString& name, const GADoc& document, int32_t mode,
                                             const GString& text, const GTable<int32_t>* allowedKinds,
                                             int32_t option, bool forced);
    // Parses a font file through the font system; GFException when it fails.
    static GFParsedStream ParseFontOrThrow(const std::string& path, int32_t option);
    // How many installed-font searches missed and were remembered.
    int32_t GetSystemFontMissCount() const { return static_cast<int32_t>(fSystemFontMisses.size()); }

    void Receive(int32_t id, const GEmptyMessage& message) override;
    void Receive(int32_t id, const GADoc& document) override;
    void Receive(int32_t id, const GADocDidSaveMessage& message) override;

private:
    typedef GDict<GAObject, GSharedObject<GOResource>, GOObjectIdentity> ResourceTable;

    // Brackets every operation that walks or changes the caches; the
    // outermost one first runs a recorded purge.
    class Busy {
    public:
        explicit Busy(GOObjectFactory& factory);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        GOObjectFactory& fFactory;
    };

    void RunPendingPurge();
    void PurgeScratchNow();
    // Builds the resource of a new font dictionary and registers the font
    // program under its file stream.
    GOFontResource* AdoptNewFontDict(const GAObject& dict, const GFFont& font);
    bool GetCMapGuarded(const GAObject& object, GFCMapCID& out, int32_t depth);
    void StoreResource(const GAObject& object, GOResource* resource);
    // Removes one font from the list (telling it to let go of its data).
    void ReleaseRecencyEntry(int32_t index);
    // Removes, pass after pass, every resource that only the cache holds.
    void RemoveUnheldResources(bool repeat);
    // Takes the resources under these keys out of the cache, then lets them go.
    void RemoveResources(const GTable<GAObject>& keys);

    ResourceTable fResources;
    GOCountedCache<GOSoftMaskDict> fSoftMasks;
    GOCountedCache<GOHalftone> fHalftones;
    GOCountedCache<GOFunction> fFunctions;
    GOCountedCache<GOBookmark> fBookmarks;
    GOCountedCache<GODPartNode> fDParts;
    FormManagerTable fFormManagers;
    GTable<GOFontResource*> fRecency;  // one reference each, most recent first
    std::set<std::pair<std::string, int32_t>> fSystemFontMisses;
    std::vector<const GAObjectImp*> fCMapsLoading;
    GOParsedStreamCache fFontFiles;
    GOParsedStreamCache fCMaps;
    XMPTable fXMP;
    GSharedObject<GODeviceGraySpace> fDeviceGray;
    GSharedObject<GODeviceRGBSpace> fDeviceRGB;
    GSharedObject<GODeviceCMYKSpace> fDeviceCMYK;

    uint32_t fOwnerThread;
    std::atomic<int32_t> fBusyDepth;
    std::atomic<bool> fPurgePending;
};

template <class Make>
GOResource* GOObjectFactory::CreateCachedResource(const GAObject& object, Make make) {
    Busy busy(*this);
    if (GSharedObject<GOResource>* cached = fResources.Lookup(object)) return cached->Get();
    GOResource* made = make(object);
    if (made) StoreResource(object, made);
    return made;
}
