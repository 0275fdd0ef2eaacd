#include "GAFileLayer.h"

#include "GADocNativeFactory.h"
#include "GANativeOptiMergeStrategy.h"
#include "GANativeXRefParser.h"
#include "GAObjectLayer.h"
#include "GAObjectParser.h"

namespace {

int32_t gFileLayerStarts = 0;

GADocFactory* MakeDocFactory() { return new GADocNativeFactory(); }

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
}
