#include "GAFileLayer.h"

#include "GADocNativeFactory.h"
#include "GADocSaveParams.h"
#include "GAException.h"
#include "GANativeObjectFactory.h"
#include "GANativeSaveWriter.h"
#include "GANativeOptiMergeStrategy.h"
#include "GANativeXRefParser.h"
#include "GAObjectLayer.h"
#include "GAObjectParser.h"

namespace {

int32_t gFileLayerStarts = 0;

GADocFactory* MakeDocFactory() { return new GADocNativeFactory(); }

void WriteWithSaveWriter(GANativeObjectFactory& factory, GOutStream& out, int64_t baseOffset,
                         const GADocSaveParams& params, bool incremental) {
    // The kind of output the caller prepared must be the kind of save the
    // parameters ask for: a full save into an appended update (or the
    // reverse) would make an unreadable file.
    if (incremental != params.IsIncremental()) throw GAExLowLevelNative(1000001);
    GANativeSaveWriter writer(factory);
    writer.Save(out, baseOffset, params);
}

}  // namespace

bool StartFileLayer() {
    ++gFileLayerStarts;
    return true;
}

void StopFileLayer() {
    if (gFileLayerStarts > 0) --gFileLayerStarts;
}

int32_t GetFileLayerStartCount() { return gFileLayerStarts; }

void RegisterFileLayer() {
    GAObjectLayerHooks hooks;
    hooks.startFileLayer = StartFileLayer;
    hooks.stopFileLayer = StopFileLayer;
    hooks.createKeywordTable = GANativeXRefParser::CreateKeywordTable;
    hooks.deleteKeywordTable = GANativeXRefParser::DeleteKeywordTable;
    hooks.installParser = InstallObjectParser;
    hooks.removeParser = RemoveObjectParser;
    hooks.makeDocFactory = MakeDocFactory;
    hooks.installMergeStrategy = InstallOptiMergeStrategy;
    hooks.removeMergeStrategy = RemoveOptiMergeStrategy;
    SetObjectLayerHooks(hooks);
    GANativeObjectFactory::SetSaveWriter(WriteWithSaveWriter);
}
