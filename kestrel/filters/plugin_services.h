// The host callbacks a running plug-in filter calls: the buffer, handle,
// image services and property suites, colour services, and the record's
// other procs. The callbacks carry no context, so they work on the one run
// in progress (CurrentPlugInRun); the program runs one filter at a time.
#ifndef KESTREL_PLUGIN_SERVICES_H
#define KESTREL_PLUGIN_SERVICES_H

#include <functional>
#include <string>
#include <vector>

#include "buffer.h"
#include "plugin_api.h"
#include "plugin_tiles.h"

const int PlugInHandleSlots = 1024;

// A handle is the address of its slot's block pointer, so *h is the block.
struct PSHandleSlot {
    char* block = nullptr;
    int32_t size = 0;
    bool used = false;
};

struct PlugInRun {
    Buffer* input = nullptr;
    PlugInTiles* tiles = nullptr;
    FilterRecord* record = nullptr;
    bool interpolation = true;
    // Colour picker: takes 0x00RRGGBB and a prompt, answers the chosen colour.
    std::function<unsigned long(unsigned long colour, const std::string& prompt)> pickColour;
    std::function<bool()> abort;                   // true: the user cancelled
    std::function<void(int32_t done, int32_t total)> progress;
    DisplayPixelsProc displayPixels = nullptr;
    // The host could not serve a memory request of the filter.
    bool noMemory = false;
    // The host refused tiles it cannot build: planes the picture lacks,
    // dummy planes beyond any picture's.
    bool refused = false;
    std::vector<PSHandleSlot> handles = std::vector<PSHandleSlot>(PlugInHandleSlots);

    PlugInRun() = default;
    PlugInRun(const PlugInRun&) = delete;
    PlugInRun& operator=(const PlugInRun&) = delete;
    // Frees every block the filter left in the table.
    ~PlugInRun();
};

// Brings the run's tiles up to its record, noting a request the host could
// not serve (no memory, or refused) for the user to be told after the run.
OSErr AdvanceRunTiles(PlugInRun& run);

extern PlugInRun* CurrentPlugInRun;

// Makes a run the one the callbacks work on, and on every way out puts the
// outer one back and leaves the record no pointer into the run's buffers.
class PlugInRunScope {
public:
    explicit PlugInRunScope(PlugInRun& run) : run_(run), outer_(CurrentPlugInRun) { CurrentPlugInRun = &run; }
    ~PlugInRunScope();
    PlugInRunScope(const PlugInRunScope&) = delete;
    PlugInRunScope& operator=(const PlugInRunScope&) = delete;

private:
    PlugInRun& run_;
    PlugInRun* outer_;
};

// Whether a plane the filter describes (rows x cols at these strides, plus
// extra bytes past a pixel's first) spans less than 2 GB, so that offsets
// into it, taken in 64 bits, are offsets a 32-bit pointer can carry.
bool PlugInPlaneSpanFits(int64_t rows, int64_t cols, int64_t rowBytes, int64_t colBytes, int64_t extra = 0);

// Points the record's suites and procs at the host's.
void InstallHostProcs(FilterRecord& r);

// The suites themselves, for tests and for the fixture-free checks.
extern BufferProcs HostBufferProcs;
extern HandleProcs HostHandleProcs;
extern ImageServicesProcs HostImageServicesProcs;
extern PropertyProcs HostPropertyProcs;
OSErr HostColorServices(ColorServicesInfo* info);
OSErr HostAdvanceState();

#endif
