/*
 * Translates document colour spaces into newly allocated engine spaces and reads the ICC profiles
 * embedded in them. MakeEngineColorSpace dispatches on the type and falls back from a rejected
 * profile to a device space, while the queries for description, process kind and model build a
 * temporary reader or engine space and drop it again. Profile streams come through one helper that
 * turns ordinary read errors into null. Rejected profiles can be recorded in a process-wide list
 * whose appends take a mutex.
 */
#include "GOEngineColorSpaces.h"

#include <memory>
#include <mutex>

#include "GBuffer.h"
#include "GCColorSpace.h"
#include "GCConverter.h"
#include "GFileFormat.h"
#include "GICCProfileReader.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "GOCalibratedGraySpace.h"
#include "GOCalibratedRGBSpace.h"
#include "GOColorSpaceResource.h"
#include "GOICCSpace.h"
#include "GOLabSpace.h"
#include "GOSimpleException.h"
#include "GprColorConversion.h"
#include "GString.h"

namespace {

constexpr int32_t kGOInvalidICCProfile = 1200010;
constexpr int32_t kGOProfileBlock = 4096;

std::mutex gGOColorProblemLock;

GTable<GOColorProblem>& GOColorProblemList() {
    // Allocated once and never deleted, so the list still exists while other static objects are
    // destroyed at exit.
    static GTable<GOColorProblem>* list = new GTable<GOColorProblem>();
    return *list;
}

// The embedded profile's stream (the caller deletes it), or null when the
// space has none or it cannot be read.
GInStream* GOOpenProfile(GOICCSpace* space) {
    if (!space) return nullptr;
    try {
        // Memory and abort exceptions must reach the caller; their handlers stand first because
        // C++ takes the first one that matches. Other engine exceptions merely mean that there is
        // no profile to use.
        return space->GetProfileStream();
    } catch (const GMemoryException&) {
        throw;
    } catch (const GAbortException&) {
        throw;
    } catch (const GException&) {
        return nullptr;
    }
}

bool GOIsICCProfile(GInStream& stream) { return GFileFormat::Test(stream, kFileFormatICCProfile); }

}  // namespace

void ReportColorProblem(int32_t message, int32_t flag) {
    std::lock_guard<std::mutex> hold(gGOColorProblemLock);
    GOColorProblem problem;
    problem.message = message;
    problem.flag = flag;
    GOColorProblemList().Append(problem);
}

const GTable<GOColorProblem>& GetColorProblems() { return GOColorProblemList(); }

void RaiseMissingProfile(int32_t model) {
    GOThrowProfileMissing(model);
    // Reached only if the call above returns: a [[noreturn]] function must not come back to its
    // caller.
    throw GOSimpleException(kGCErrWrongColorSpace);
}

GCCalGray* MakeCalGrayEngineSpace(GOColorSpaceResource* space) {
    auto* gray = dynamic_cast<GOCalibratedGraySpace*>(space);
    if (!gray) return nullptr;
    double white[3];
    double black[3];
    gray->GetWhitePoint(white[0], white[1], white[2]);
    gray->GetBlackPoint(black[0], black[1], black[2]);
    return new GCCalGray(white, black, gray->GetGamma());
}

GCCalRGB* MakeCalRGBEngineSpace(GOColorSpaceResource* space) {
    auto* rgb = dynamic_cast<GOCalibratedRGBSpace*>(space);
    if (!rgb) return nullptr;
    double white[3];
    double black[3];
    double gamma[3];
    rgb->GetWhitePoint(white[0], white[1], white[2]);
    rgb->GetBlackPoint(black[0], black[1], black[2]);
    rgb->GetGamma(gamma[0], gamma[1], gamma[2]);
    GTable<double> values;
    rgb->GetMatrix(values);
    // The identity matrix stands unless the space supplies exactly nine values.
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (values.Count() == 9)
        for (int32_t i = 0; i < 9; ++i) matrix[i] = values[i];
    return new GCCalRGB(white, black, gamma, matrix);
}

GCLab* MakeLabEngineSpace(GOColorSpaceResource* space) {
    auto* lab = dynamic_cast<GOLabSpace*>(space);
    if (!lab) return nullptr;
    double white[3];
    double black[3];
    lab->GetWhitePoint(white[0], white[1], white[2]);
    lab->GetBlackPoint(black[0], black[1], black[2]);
    GTable<GORange> ranges;
    lab->GetRanges(ranges);
    // Minimum and maximum alternate for L, a and b. A space that gives fewer than three ranges
    // keeps these limits for the remaining components.
    double values[6] = {0, 100, -100, 100, -100, 100};
    for (int32_t i = 0; i < 3 && i < ranges.Count(); ++i) {
        values[2 * i] = ranges[i].min;
        values[2 * i + 1] = ranges[i].max;
    }
    return new GCLab(white, black, values);
}

GCColorSpace* MakeICCEngineColorSpace(GOICCSpace* space) {
    std::unique_ptr<GInStream> stream(GOOpenProfile(space));
    if (!stream) return nullptr;
    if (!GOIsICCProfile(*stream)) {
        ReportColorProblem(kGOInvalidICCProfile, 0);
        return nullptr;
    }
    const int32_t n = space->GetComponentCount();
    // The profile is read for every component count: a profile of another
    // colour space than its space's count says would give no transform.
    auto reader = std::make_unique<GICCProfileReader>(stream.release(), true);
    // The count and the profile kind must agree: three components accept RGB (3) or Lab (8), so a
    // CMYK profile (4) in a three-component space makes nothing and is reported below.
    const int32_t kind = reader->GetColorSpaceKind();
    GCColorSpace* made = nullptr;
    if (n == 1 && kind == 2) made = new GCICCBasedGray(reader.get());
    if (n == 3 && kind == 3) made = new GCICCBasedRGB(reader.get());
    if (n == 3 && kind == 8) made = new GCICCBasedLab(reader.get());
    if (n == 4 && kind == 4) made = new GCICCBasedCMYK(reader.get());
    if (made) {
        // The engine space goes on using the reader, so the unique_ptr lets go only after
        // construction has succeeded; if a constructor throws, the reader is still freed.
        reader.release();
        return made;
    }
    // Other component counts give null without an entry in the problem list.
    if (n == 1 || n == 3 || n == 4) ReportColorProblem(kGOInvalidICCProfile, 0);
    return nullptr;
}

GCColorSpace* MakeEngineColorSpace(GOColorSpaceResource* space) {
    if (!space) return nullptr;
    switch (space->GetColorSpaceType()) {
        case GOColorSpaceResource::kDeviceRGB: return new GCDeviceRGB();
        case GOColorSpaceResource::kDeviceCMYK: return new GCDeviceCMYK();
        case GOColorSpaceResource::kDeviceGray: return new GCDeviceGray();
        case GOColorSpaceResource::kCalRGB: return MakeCalRGBEngineSpace(space);
        case GOColorSpaceResource::kLab: return MakeLabEngineSpace(space);
        case GOColorSpaceResource::kCalGray: return MakeCalGrayEngineSpace(space);
        case GOColorSpaceResource::kICCBased: {
            auto* icc = dynamic_cast<GOICCSpace*>(space);
            if (!icc) return nullptr;
            // A rejected profile is not fatal: a three-component space holding a CMYK profile
            // leaves one problem entry and then becomes DeviceRGB.
            if (GCColorSpace* made = MakeICCEngineColorSpace(icc)) return made;
            switch (icc->GetComponentCount()) {
                case 1: return new GCDeviceGray();
                case 3: return new GCDeviceRGB();
                case 4: return new GCDeviceCMYK();
                default: return nullptr;
            }
        }
        default: return nullptr;
    }
}

GICCProfileReader* LoadICCProfile(GOICCSpace* space) {
    std::unique_ptr<GInStream> stream(GOOpenProfile(space));
    if (!stream || !GOIsICCProfile(*stream)) return nullptr;
    auto bytes = std::make_unique<GBuffer>();
    GBuffer block;
    // A profile larger than the reader takes is not read to its end.
    while (bytes->Length() <= GICCProfileReader::kMaxProfileSize) {
        // A result of zero or less ends the copy, so a read that stops early yields the bytes
        // gathered so far.
        const int32_t got = stream->Read(block, kGOProfileBlock);
        if (got <= 0) break;
        bytes->Append(block);
    }
    // Exactly kMaxProfileSize bytes are still accepted; the loop runs on at that length to find
    // out whether more follow.
    if (bytes->Length() > GICCProfileReader::kMaxProfileSize) return nullptr;
    // The reader works on the copied bytes, so the document's own stream can be deleted on return.
    return new GICCProfileReader(new GMemoryInStream(bytes.release()), true);
}

bool GetICCProfileDescription(GOICCSpace* space, GString& out) {
    std::unique_ptr<GInStream> stream(GOOpenProfile(space));
    if (!stream) return false;
    if (!GOIsICCProfile(*stream)) {
        ReportColorProblem(kGOInvalidICCProfile, 1);
        return false;
    }
    // With false the reader only borrows the stream, which the unique_ptr deletes after the reader
    // is gone.
    GICCProfileReader reader(stream.get(), false);
    reader.GetDescription(out);
    return true;
}

int32_t GetICCProcessKind(GOICCSpace* space) {
    // Builds a complete engine space just to ask for its kind. A profile that does not fit the
    // component count therefore gives 0 and adds a problem entry on every call.
    std::unique_ptr<GCColorSpace> made(MakeICCEngineColorSpace(space));
    if (!made || !made->GetProfile()) return 0;
    switch (made->GetProfile()->GetColorSpaceKind()) {
        case 2: return GOColorSpaceResource::kDeviceGray;
        case 3: return GOColorSpaceResource::kDeviceRGB;
        case 4: return GOColorSpaceResource::kDeviceCMYK;
        case 8: return GOColorSpaceResource::kLab;
        default: return 0;
    }
}

int32_t GetICCEngineModel(GOICCSpace* space) {
    std::unique_ptr<GCColorSpace> made(MakeICCEngineColorSpace(space));
    // The device fallback of MakeEngineColorSpace plays no part here: an unusable profile gives 0,
    // not a device model.
    return made ? made->GetModel() : 0;
}
