/* The records, selectors and host callbacks of the published plug-in filter
   interface, as far as this program fills or answers them. 32-bit Windows
   layout: natural alignment, every callback cdecl. Plain C, so that the test
   plug-ins are built from the same declarations. */
#ifndef KESTREL_PLUGIN_API_H
#define KESTREL_PLUGIN_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Sixteen bits and signed, so every error code in the enum below, from 0 down to -30900, fits in
   an OSErr. */
typedef int16_t OSErr;
typedef uint32_t OSType;
/* A Fixed holds the value times 65536: 1.0 is 0x10000, and 1.5 is 98304 (1.5 × 65536), with the
   fraction in the low 16 bits. */
typedef int32_t Fixed; /* 16.16 */
typedef unsigned char Boolean;
/* A Handle reaches its bytes through two indirections: the data starts at *h. */
typedef char** Handle;
typedef void* BufferID;

/* These are the values passed as the first argument of PlugInEntry. */
enum {
    filterSelectorAbout = 0,
    filterSelectorParameters = 1,
    filterSelectorPrepare = 2,
    filterSelectorStart = 3,
    filterSelectorContinue = 4,
    filterSelectorFinish = 5
};

/* Results for the entry's *result or for any procedure returning OSErr; noErr is the only
   non-negative one. */
enum { noErr = 0, paramErr = -50, userCanceledErr = -128, memFullErr = -108, errPlugInHostInsufficient = -30900 };

typedef struct { int16_t v, h; } PSPoint;
/* Sixteen-bit coordinates limit a PSRect to -32768..32767 on each edge, while VRect below carries
   32-bit edges. */
typedef struct { int16_t top, left, bottom, right; } PSRect;
typedef struct { int32_t top, left, bottom, right; } VRect;
/* Sixteen bits per component, unlike FilterColor's bytes. */
typedef struct { uint16_t red, green, blue; } PSRGBColor;
typedef unsigned char FilterColor[4];

typedef Boolean (*TestAbortProc)(void);
typedef void (*ProgressProc)(int32_t done, int32_t total);
typedef void (*HostProc)(int16_t selector, intptr_t* data);
typedef OSErr (*AdvanceStateProc)(void);

/* The pixel map handed to DisplayPixelsProc, whose srcRect is a 32-bit VRect, not a PSRect. */
typedef struct {
    int32_t version;
    VRect bounds;
    int32_t imageMode;
    int32_t rowBytes;
    int32_t colBytes;
    int32_t planeBytes;
    void* baseAddr;
} PSPixelMap;
typedef OSErr (*DisplayPixelsProc)(const PSPixelMap* source, const VRect* srcRect, int32_t dstRow, int32_t dstCol,
                                   void* platformContext);

/* Under natural alignment the two Booleans fill offsets 10 and 11, so the first pointer lands at
   12 with no padding and the whole record is 36 bytes. */
typedef struct {
    int32_t infoSize;
    int16_t selector;
    int16_t sourceSpace;
    int16_t resultSpace;
    Boolean resultGamutInfoValid;
    Boolean resultInGamut;
    void* reservedSourceSpaceInfo;
    void* reservedResultSpaceInfo;
    int16_t colorComponents[4];
    void* reserved;
    union {
        /* Length-prefixed: the first byte is the count of characters after it, so the prompt needs
           no terminating zero. */
        unsigned char* pickerPrompt; /* length-prefixed */
        PSPoint* globalSamplePoint;
        int32_t specialColorID;
    } selectorParameter;
} ColorServicesInfo;
typedef OSErr (*ColorServicesProc)(ColorServicesInfo* info);
enum { plugIncolorServicesChooseColor = 0, plugIncolorServicesConvertColor = 1, plugIncolorServicesSamplePoint = 2,
       plugIncolorServicesGetSpecialColor = 3 };
/* The space codes are 0, 2 and 4, not consecutive; they belong to the published interface, so they
   must keep these values. */
enum { plugIncolorServicesRGBSpace = 0, plugIncolorServicesCMYKSpace = 2, plugIncolorServicesGraySpace = 4 };

/* Two 16-bit counts come before the five procedure pointers, placing the first pointer at offset
   4. */
typedef struct {
    int16_t bufferProcsVersion;
    int16_t numBufferProcs;
    OSErr (*allocateProc)(int32_t size, BufferID* bufferID);
    void* (*lockProc)(BufferID bufferID, Boolean moveHigh);
    void (*unlockProc)(BufferID bufferID);
    void (*freeProc)(BufferID bufferID);
    int32_t (*spaceProc)(void);
} BufferProcs;

/* Like BufferProcs, two 16-bit counts then pointers, seven of them here. */
typedef struct {
    int16_t handleProcsVersion;
    int16_t numHandleProcs;
    Handle (*newProc)(int32_t size);
    void (*disposeProc)(Handle h);
    int32_t (*getSizeProc)(Handle h);
    OSErr (*setSizeProc)(Handle h, int32_t newSize);
    void* (*lockProc)(Handle h, Boolean moveHigh);
    void (*unlockProc)(Handle h);
    void (*recoverSpaceProc)(int32_t size);
} HandleProcs;

typedef struct {
    void* data;
    PSRect bounds;
    int32_t rowBytes;
    int32_t colBytes;
} PSImagePlane;
/* coords is an array of Fixed values. */
typedef OSErr (*PIResampleProc)(PSImagePlane* source, PSImagePlane* destination, PSRect* area, Fixed* coords,
                                int16_t method);
typedef struct {
    int16_t imageServicesProcsVersion;
    int16_t numImageServicesProcs;
    PIResampleProc interpolate1DProc;
    PIResampleProc interpolate2DProc;
} ImageServicesProcs;

typedef OSErr (*GetPropertyProc)(OSType signature, OSType key, int32_t index, intptr_t* simpleProperty,
                                 Handle* complexProperty);
typedef OSErr (*SetPropertyProc)(OSType signature, OSType key, int32_t index, intptr_t simpleProperty,
                                 Handle complexProperty);
typedef struct {
    int16_t propertyProcsVersion;
    int16_t numPropertyProcs;
    GetPropertyProc getPropertyProc;
    SetPropertyProc setPropertyProc;
} PropertyProcs;

/* Ten Fixed values, 40 bytes in all. */
typedef struct {
    Fixed gamma, redX, redY, greenX, greenY, blueX, blueY, whiteX, whiteY, ambient;
} FilterMonitor;

/* Plug-ins read this record at fixed offsets, so fields must keep their order and types. For
   example, serialNumber is at 0, imageSize at 16, filterRect at 22 and foreground at 36..41, so
   maxSpace is padded to 44. */
typedef struct FilterRecord {
    int32_t serialNumber;
    TestAbortProc abortProc;
    ProgressProc progressProc;
    Handle parameters;
    PSPoint imageSize;
    int16_t planes;
    PSRect filterRect;
    PSRGBColor background;
    PSRGBColor foreground;
    int32_t maxSpace;
    int32_t bufferSpace;
    PSRect inRect;
    int16_t inLoPlane, inHiPlane;
    PSRect outRect;
    int16_t outLoPlane, outHiPlane;
    void* inData;
    int32_t inRowBytes;
    void* outData;
    int32_t outRowBytes;
    Boolean isFloating;
    Boolean haveMask;
    Boolean autoMask;
    PSRect maskRect;
    void* maskData;
    int32_t maskRowBytes;
    FilterColor backColor;
    FilterColor foreColor;
    OSType hostSig;
    HostProc hostProc;
    int16_t imageMode;
    Fixed imageHRes;
    Fixed imageVRes;
    PSPoint floatCoord;
    PSPoint wholeSize;
    FilterMonitor monitor;
    void* platformData;
    BufferProcs* bufferProcs;
    void* resourceProcs;
    void* processEvent;
    DisplayPixelsProc displayPixels;
    HandleProcs* handleProcs;
    Boolean supportsDummyChannels;
    Boolean supportsAlternateLayouts;
    int16_t wantLayout;
    int16_t filterCase;
    int16_t dummyPlaneValue;
    void* premiereHook;
    AdvanceStateProc advanceState;
    Boolean supportsAbsolute;
    Boolean wantsAbsolute;
    GetPropertyProc getPropertyObsolete;
    Boolean cannotUndo;
    Boolean supportsPadding;
    int16_t inputPadding;
    int16_t outputPadding;
    int16_t maskPadding;
    char samplingSupport;
    char reservedByte;
    Fixed inputRate;
    Fixed maskRate;
    ColorServicesProc colorServices;
    /* Plane counts of 16 bits each, grouped as in, out and abs. */
    int16_t inLayerPlanes, inTransparencyMask, inLayerMasks, inInvertedLayerMasks, inNonLayerPlanes;
    int16_t outLayerPlanes, outTransparencyMask, outLayerMasks, outInvertedLayerMasks, outNonLayerPlanes;
    int16_t absLayerPlanes, absTransparencyMask, absLayerMasks, absInvertedLayerMasks, absNonLayerPlanes;
    int16_t inPreDummyPlanes, inPostDummyPlanes, outPreDummyPlanes, outPostDummyPlanes;
    int32_t inColumnBytes, inPlaneBytes, outColumnBytes, outPlaneBytes;
    ImageServicesProcs* imageServicesProcs;
    PropertyProcs* propertyProcs;
} FilterRecord;

/* The host hands the filter a 500-byte record; fields past those above stay 0. */
enum { FilterRecordSize = 500 };

/* The entry takes a selector from the enum above and writes its outcome through result, a 16-bit
   slot as wide as OSErr. */
typedef void (*PlugInEntry)(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);

/* Packs four characters with the first in the top byte: PS_FOURCC('A','B','C','D') is 0x41424344. */
#define PS_FOURCC(a, b, c, d) ((OSType)(a) << 24 | (OSType)(b) << 16 | (OSType)(c) << 8 | (OSType)(d))

#ifdef __cplusplus
}
#endif

#endif
