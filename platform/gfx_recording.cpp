// platform/gfx_recording.cpp: the recording backend: draws nothing and writes
// one line into gGfxRecord for each device call that draws, changes state or
// manages resources; the queries (get*, liveDefaultPoolTextures,
// readBackBuffer) and simulateDeviceLoss leave no line. Textures and surfaces
// are records from fixed pools (with texels, so locks work), and the device
// keeps the OpenGL one's rules for a lost device, validation and threads, so
// start-up, lost-device, loader and call-order tests run on it.
#include "platform/gfx.h"
#include "platform/gfx_texels.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

// Each line is written by recordFormatted under sRecordLock; count stops at GFX_RECORD_MAX while
// total keeps counting every call that reached the record, written or not, so tests can tell how
// many calls were dropped.
GfxRecord gGfxRecord;
// Holds the quads and draw counts of the latest captured frame; it is cleared at the first
// captured draw after a present, so the frame stays readable after present until the next frame's
// first draw.
GfxQuadRecord gGfxQuadRecord;
// Main thread only, like drawing.
struct QuadCapture {
    // When set, drawPrimitiveUP passes its vertices to keepQuads and drawIndexedPrimitive counts a
    // mesh draw; when clear, neither touches gGfxQuadRecord.
    bool on;
    bool frameClosed;   // a present came; the next draw starts a new frame
};
// Zero-initialised, so capture is off until gfxRecordQuads turns it on.
static QuadCapture sQuadCapture;

void gfxRecordQuads(bool on) {
    // frameClosed starts true, so the first captured draw clears the record once more and begins a
    // frame.
    sQuadCapture = QuadCapture{on, true};
    gGfxQuadRecord.count = gGfxQuadRecord.dropped = gGfxQuadRecord.draws = gGfxQuadRecord.meshDraws = 0;
}

// Called at the start of each captured draw; only the first draw after a present or after
// gfxRecordQuads clears the counts, so a frame's draws add up rather than each draw replacing the
// last.
static void startQuadFrameIfClosed() {
    if (!sQuadCapture.frameClosed) return;
    sQuadCapture.frameClosed = false;
    gGfxQuadRecord.count = gGfxQuadRecord.dropped = gGfxQuadRecord.draws = gGfxQuadRecord.meshDraws = 0;
}
// Loader threads log too.
static std::mutex sRecordLock;
// Set once the line array fills and cleared only by gfxRecordClear; recordFull reads it without
// the lock, pairing its acquire load with the release stores here.
static std::atomic<bool> sRecordFull{false};

// Test switches and the open and device state that recordingOpen, recordingCreateDevice and
// recordingDestroyDevice check and update.
struct RecordingSwitches {
    bool openFails;
    bool createDeviceFails;
    bool open;
    GfxDevice* device;
};
// Static, so it starts with no failures, not open and no device.
static RecordingSwitches sRecording;

void gfxRecordClear() {
    std::lock_guard<std::mutex> hold(sRecordLock);
    gGfxRecord.count = 0;
    // total goes through atomic_ref because recordFull increments it without taking sRecordLock.
    std::atomic_ref<int32_t>(gGfxRecord.total).store(0, std::memory_order_relaxed);
    // Clearing the flag sends later calls back through recordFormatted, so lines are written
    // again.
    sRecordFull.store(false, std::memory_order_release);
}

// Returns the index of the first line at or after from that starts with prefix, or -1; a negative
// from searches from 0. Searching again from the result plus one finds the next match, e.g. for
// lines "beginScene", "present", "present" a search for "present" from 0 gives 1 and from 2 gives
// 2.
int32_t gfxRecordFind(const char* prefix, int32_t from) {
    size_t length = strlen(prefix);
    for (int32_t i = from < 0 ? 0 : from; i < gGfxRecord.count; ++i)
        if (strncmp(gGfxRecord.lines[i], prefix, length) == 0) return i;
    return -1;
}

void gfxRecordingSetFailures(bool openFails, bool createDeviceFails) {
    // A set openFails makes recordingOpen report failure; createDeviceFails makes
    // recordingCreateDevice return null even after a successful open.
    sRecording.openFails = openFails;
    sRecording.createDeviceFails = createDeviceFails;
}

// A full record only counts: long runs fill it early and then draw thousands
// of calls a frame, so that path takes no lock and formats nothing.
static bool recordFull() {
    if (!sRecordFull.load(std::memory_order_acquire)) return false;
    // The dropped call still counts in total, so a long run reports its full call count past the
    // record's end.
    std::atomic_ref<int32_t>(gGfxRecord.total).fetch_add(1, std::memory_order_relaxed);
    return true;
}

// The format attribute lets the compiler check each recordLine's arguments against its format
// string.
__attribute__((format(printf, 1, 2))) static void recordFormatted(const char* format, ...) {
    std::lock_guard<std::mutex> hold(sRecordLock);
    std::atomic_ref<int32_t>(gGfxRecord.total).fetch_add(1, std::memory_order_relaxed);
    // A thread that passed recordFull just before the flag was set can get here after the last
    // slot filled; it is counted above but writes nothing.
    if (gGfxRecord.count >= GFX_RECORD_MAX) return;
    va_list args;
    va_start(args, format);
    // vsnprintf cuts a line longer than one line buffer and always ends it with a terminator.
    vsnprintf(gGfxRecord.lines[gGfxRecord.count++], sizeof gGfxRecord.lines[0], format, args);
    va_end(args);
    // Once the last slot is written, later calls take recordFull's lock-free path.
    if (gGfxRecord.count >= GFX_RECORD_MAX) sRecordFull.store(true, std::memory_order_release);
}

// The check comes before the call: a variadic call spills every argument
// register on entry.
#define recordLine(...)                                  \
    do {                                                 \
        if (!recordFull()) recordFormatted(__VA_ARGS__); \
    } while (0)

// RECORDED_NONE is the zero value a released texture's surfaces are reset to, so setRenderTarget
// refuses a stale surface handle as not drawable.
enum RecordedSurfaceKind : int32_t { RECORDED_NONE = 0, RECORDED_BACK_BUFFER, RECORDED_DEPTH, RECORDED_LEVEL };

// Callers hold only the addresses of these records, as GfxTexture and
// GfxSurface handles, and never look inside.
struct RecordedSurface {
    RecordedSurfaceKind kind;
    int32_t texture;   // slot of the owning texture; -1 for the back buffer and depth
    int32_t level;
    // True only for the back buffer and level 0 of a render-target texture; setRenderTarget
    // accepts a level as a colour target only when this is set.
    bool renderTarget;
};

struct RecordedTexture {
    bool live;   // changed under the pool lock
    // A live slot with GFX_POOL_DEFAULT counts once in defaultPoolTextures, which reset checks.
    GfxPool pool;
    // Surfaces below this index are valid; getSurfaceLevel refuses the rest.
    int32_t levels;
    GfxTexels texels;   // none for a render target
    RecordedSurface surfaces[GFX_TEXTURE_LEVEL_MAX];
};

// A buffer's bytes are heap memory zeroed at creation and owned by the record until releaseBuffer
// deletes them.
struct RecordedBuffer {
    bool live;   // changed under the pool lock
    GfxBufferKind kind;
    // The size asked for at creation; drawIndexedPrimitive bounds its vertex and index counts by
    // it.
    int32_t bytes;
    uint8_t* data;
    // lockBuffer refuses a second lock, and drawIndexedPrimitive refuses a draw whose stream or
    // index buffer is locked.
    bool locked;
    // Largest 32-bit index in the whole buffer at the last unlock, not only in the drawn range;
    // stays 0 for vertex buffers.
    uint32_t maxIndex;
};

// Handles are the records' addresses cast to the opaque API types, and each pair here converts one
// way and back; a null pointer stays null either way.
static GfxBuffer* bufferHandle(RecordedBuffer* buffer) { return reinterpret_cast<GfxBuffer*>(buffer); }
static RecordedBuffer* bufferRecord(GfxBuffer* buffer) { return reinterpret_cast<RecordedBuffer*>(buffer); }
static GfxTexture* textureHandle(RecordedTexture* texture) { return reinterpret_cast<GfxTexture*>(texture); }
static RecordedTexture* textureRecord(GfxTexture* texture) { return reinterpret_cast<RecordedTexture*>(texture); }
static GfxSurface* surfaceHandle(RecordedSurface* surface) { return reinterpret_cast<GfxSurface*>(surface); }
static RecordedSurface* surfaceRecord(GfxSurface* surface) { return reinterpret_cast<RecordedSurface*>(surface); }

// Keeps only the state that validation, the target and buffer bindings, the transforms and the
// quad record need; every other call only writes a line.
class RecordingDevice final : public GfxDevice {
public:
    // Shares resetTargets with reset, so a new device and a reset one start from the same targets,
    // bindings and identity transforms.
    explicit RecordingDevice(const GfxPresentParams& params) { resetTargets(params); }
    // Loader threads are joined by now.
    ~RecordingDevice() override {
        // Frees every slot's texels and every buffer's bytes; a released buffer record was reset
        // so its data is null, and delete[] on null does nothing.
        for (RecordedTexture& texture : textures) gfxTexelsDestroy(&texture.texels);
        for (RecordedBuffer& buffer : buffers) delete[] buffer.data;
    }

    GfxResult clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) override {
        // Records the call only and always succeeds.
        recordLine("clear %u %08x %f %u", flags, argb, (double)z, stencil);
        return GFX_OK;
    }
    GfxResult beginScene() override {
        // The line is written before the check, so a refused nested beginScene still shows in the
        // record.
        recordLine("beginScene");
        if (inScene) return GFX_INVALID_CALL;
        inScene = true;
        return GFX_OK;
    }
    GfxResult endScene() override {
        recordLine("endScene");
        if (!inScene) return GFX_INVALID_CALL;
        inScene = false;
        return GFX_OK;
    }
    GfxResult present() override {
        // Marks the quad frame closed and reports GFX_DEVICE_LOST while lost, after recording the
        // call either way.
        recordLine("present");
        sQuadCapture.frameClosed = true;
        return lost ? GFX_DEVICE_LOST : GFX_OK;
    }
    GfxResult testCooperativeLevel() override {
        recordLine("testCooperativeLevel");
        // Stays GFX_DEVICE_NOT_RESET from a loss until a reset succeeds.
        return lost ? GFX_DEVICE_NOT_RESET : GFX_OK;
    }
    // Refused while default-pool textures live; a refused reset leaves the
    // device lost, like the OpenGL one.
    GfxResult reset(const GfxPresentParams& params) override {
        recordLine("reset %d %d", params.backBufferWidth, params.backBufferHeight);
        // A back buffer smaller than 1 by 1 is refused as well; either refusal leaves lost set, so
        // testCooperativeLevel keeps reporting the loss.
        if (liveDefaultPoolTextures() > 0 || params.backBufferWidth < 1 || params.backBufferHeight < 1) {
            lost = true;
            return GFX_INVALID_CALL;
        }
        // Puts the colour target back on the back buffer and drops the vertex format, buffer
        // bindings and transforms, as a device reset does.
        resetTargets(params);
        lost = false;
        return GFX_OK;
    }

    // Render targets only on the main thread, as on the OpenGL device.
    GfxTexture* createTexture(int32_t width, int32_t height, int32_t levels, uint32_t usage, GfxFormat format,
                              GfxPool pool) override {
        return makeTexture(width, height, levels, usage, format, pool, nullptr);
    }
    // Recorded as the createTexture it stands for.
    GfxTexture* createTextureFromTexels(int32_t width, int32_t height, GfxPool pool, uint8_t* bytes) override {
        // makeTexture returns null only before it adopts the bytes, so freeing them here leaves
        // exactly one owner either way.
        GfxTexture* texture = makeTexture(width, height, 1, GFX_USAGE_NONE, GFX_FORMAT_A8R8G8B8, pool, bytes);
        if (!texture) free(bytes);
        return texture;
    }
    GfxTexture* makeTexture(int32_t width, int32_t height, int32_t levels, uint32_t usage, GfxFormat format,
                            GfxPool pool, uint8_t* adopt) {
        // Recorded before any check, so refused creations also appear.
        recordLine("createTexture %d %d %d %u %d %d", width, height, levels, usage, (int)format, (int)pool);
        int32_t levelCount = gfxTextureLevels(width, height, levels, usage, format, pool);
        bool renderTarget = (usage & GFX_USAGE_RENDER_TARGET) != 0;
        // A level count of 0 means gfxTextureLevels refused the parameters; render targets off the
        // main thread are refused as on the OpenGL device.
        if (levelCount == 0 || (renderTarget && std::this_thread::get_id() != mainThread)) return nullptr;
        int32_t slot = takeSlot(pool);
        if (slot < 0) return nullptr;
        RecordedTexture& texture = textures[slot];
        texture.levels = levelCount;
        // A reused slot drops whatever texels it held; a render target keeps these empty, so its
        // locks go to empty texels.
        texture.texels = GfxTexels{};
        for (int32_t level = 0; level < levelCount; ++level)
            texture.surfaces[level] = RecordedSurface{RECORDED_LEVEL, slot, level, level == 0 && renderTarget};
        if (adopt && !renderTarget) {
            gfxTexelsAdopt(&texture.texels, width, height, adopt);
        } else if (!renderTarget && !gfxTexelsCreate(&texture.texels, width, height, levelCount, format)) {
            std::lock_guard<std::mutex> hold(poolLock);
            freeSlot(&texture);
            return nullptr;
        }
        return textureHandle(&texture);
    }
    void releaseTexture(GfxTexture* handle) override {
        RecordedTexture* texture = textureRecord(handle);
        if (!texture) return;
        {
            // The slot stays live until the end, so takeSlot cannot hand it out while its texels
            // and surfaces are being cleared.
            std::lock_guard<std::mutex> hold(poolLock);
            if (!texture->live) return;
            if (texture->pool == GFX_POOL_DEFAULT) --defaultPoolTextures;
        }
        // Written after the liveness check, so releasing a dead or already released handle leaves
        // no line.
        recordLine("releaseTexture tex%d", (int)(texture - textures));
        // Render targets live on the main thread, with the target binding.
        bool bound = colorTarget->kind == RECORDED_LEVEL && &textures[colorTarget->texture] == texture;
        // Only the main thread moves the colour binding back to the back buffer; off it the
        // binding is left as it is.
        if (bound && std::this_thread::get_id() == mainThread) colorTarget = &backBuffer;
        gfxTexelsDestroy(&texture->texels);
        for (RecordedSurface& surface : texture->surfaces) surface = RecordedSurface{};   // stale handles refused
        std::lock_guard<std::mutex> hold(poolLock);
        // Only from here can takeSlot reuse the slot.
        texture->live = false;
    }
    GfxSurface* getSurfaceLevel(GfxTexture* handle, int32_t level) override {
        RecordedTexture* texture = textureRecord(handle);
        // Null for a dead texture or a level outside 0 to levels - 1.
        if (!texture || !texture->live || level < 0 || level >= texture->levels) return nullptr;
        return surfaceHandle(&texture->surfaces[level]);
    }
    GfxResult lockRect(GfxTexture* handle, int32_t level, GfxLockedRect* out) override {
        RecordedTexture* texture = textureRecord(handle);
        if (!texture || !texture->live) return GFX_INVALID_CALL;
        // Only live textures are recorded; the lock itself is decided by gfxTexelsLock on the
        // slot's texels.
        recordLine("lockRect tex%d %d", (int)(texture - textures), (int)level);
        return gfxTexelsLock(&texture->texels, level, out);
    }
    GfxResult unlockRect(GfxTexture* handle, int32_t level) override {
        RecordedTexture* texture = textureRecord(handle);
        if (!texture || !texture->live) return GFX_INVALID_CALL;
        recordLine("unlockRect tex%d %d", (int)(texture - textures), (int)level);
        return gfxTexelsUnlock(&texture->texels, level);
    }

    // Returns the current bindings; getDepthStencilSurface is null after a null depth or when the
    // device has no automatic depth.
    GfxSurface* getRenderTarget() override { return surfaceHandle(colorTarget); }
    GfxSurface* getDepthStencilSurface() override { return surfaceHandle(depthTarget); }
    GfxSurface* getBackBuffer() override { return surfaceHandle(&backBuffer); }
    // A null colour keeps the current one, a null depth draws without depth.
    GfxResult setRenderTarget(GfxSurface* colorHandle, GfxSurface* depthHandle) override {
        // A null colour keeps the current target, so the call then only changes the depth.
        RecordedSurface* color = colorHandle ? surfaceRecord(colorHandle) : colorTarget;
        RecordedSurface* depth = surfaceRecord(depthHandle);
        // 16 bytes hold "tex" and any slot index an int32_t can take.
        char colorName[16];
        if (color->kind == RECORDED_LEVEL)
            snprintf(colorName, sizeof colorName, "tex%d", (int)color->texture);
        else
            snprintf(colorName, sizeof colorName, "%s", color->kind == RECORDED_BACK_BUFFER ? "backbuffer" : "bad");
        recordLine("setRenderTarget %s %s", colorName, depth ? "depth" : "null");
        bool drawable = color->kind == RECORDED_BACK_BUFFER || (color->kind == RECORDED_LEVEL && color->renderTarget);
        // A depth surface is accepted only when it is the depth record and the device was created
        // with autoDepthStencil.
        if (!drawable || (depth && (depth->kind != RECORDED_DEPTH || !params.autoDepthStencil)))
            return GFX_INVALID_CALL;
        colorTarget = color;
        depthTarget = depth;
        return GFX_OK;
    }

    void setRenderState(GfxRenderState state, uint32_t value) override {
        recordLine("setRenderState %d %u", (int)state, value);
        // Only the blend states the quad record reports are kept; every other state is recorded
        // and dropped.
        if (state == GFX_RS_ALPHABLENDENABLE) alphaBlend = value;
        if (state == GFX_RS_DESTBLEND) destBlend = value;
    }
    void setTexture(int32_t stage, GfxTexture* handle) override {
        RecordedTexture* texture = textureRecord(handle);
        // No liveness check here; keepQuads checks the stage-0 texture's liveness when it records
        // a draw.
        if (stage == 0) boundTexture = texture;
        if (texture)
            recordLine("setTexture %d tex%d", (int)stage, (int)(texture - textures));
        else
            recordLine("setTexture %d null", (int)stage);
    }
    void setTextureStageState(int32_t stage, GfxTextureStageState state, uint32_t value) override {
        recordLine("setTextureStageState %d %d %u", (int)stage, (int)state, value);
        // Only stage 0's colour operation is kept, for the quad record.
        if (stage == 0 && state == GFX_TSS_COLOROP) colorOp = value;
    }
    // The matrices are kept as the drawing device keeps them, so what reads
    // the camera back sees the same on both.
    void setTransform(GfxTransform which, const float* matrix) override {
        // Recorded before the range and null checks, so refused calls still appear.
        recordLine("setTransform %d", (int)which);
        if (which < 0 || which >= GFX_TS_COUNT || !matrix) return;
        memcpy(transforms[which], matrix, sizeof transforms[which]);
    }
    // Leaves no line and leaves out untouched when which is out of range or out is null.
    void getTransform(GfxTransform which, float out[16]) override {
        if (which < 0 || which >= GFX_TS_COUNT || !out) return;
        memcpy(out, transforms[which], sizeof transforms[which]);
    }
    void setVertexFormat(uint32_t fvf) override {
        recordLine("setVertexFormat %u", fvf);
        vertexFormat = fvf;
    }
    GfxResult drawPrimitiveUP(GfxPrimitive type, int32_t primitiveCount, const void* vertices,
                              int32_t stride) override {
        recordLine("drawPrimitiveUP %d %d %d", (int)type, (int)primitiveCount, (int)stride);
        // A size of 0 marks a vertex format gfxVertexSize does not know.
        int32_t size = gfxVertexSize(vertexFormat);
        // Skinned vertices are refused for user-pointer draws; stride must hold at least one whole
        // vertex.
        if (size == 0 || !vertices || type < GFX_PT_TRIANGLELIST || type > GFX_PT_TRIANGLEFAN || primitiveCount < 1 ||
            primitiveCount > GFX_DRAW_PRIMITIVE_MAX || stride < size || vertexFormat == GFX_FVF_SKINNED)
            return GFX_INVALID_CALL;
        if (sQuadCapture.on) keepQuads(type, primitiveCount, (const uint8_t*)vertices, stride);
        return GFX_OK;
    }

    void setMaterial(const GfxMaterial& material) override {
        recordLine("setMaterial %.3f %.3f %.3f %.3f", material.diffuse.r, material.diffuse.g, material.diffuse.b,
                   material.diffuse.a);
    }
    void setLight(int32_t index, const GfxLight& light) override {
        recordLine("setLight %d %d %.3f %.3f %.3f", (int)index, (int)light.type, light.direction[0],
                   light.direction[1], light.direction[2]);
    }
    void lightEnable(int32_t index, bool on) override { recordLine("lightEnable %d %d", (int)index, on ? 1 : 0); }
    // Allocates zeroed bytes outside the lock, then takes the first free record; with none free
    // the bytes are deleted and null returned.
    GfxBuffer* createBuffer(GfxBufferKind kind, int32_t bytes) override {
        recordLine("createBuffer %d %d", (int)kind, (int)bytes);
        if ((kind != GFX_BUFFER_VERTEX && kind != GFX_BUFFER_INDEX) || bytes < 1 || bytes > GFX_BUFFER_BYTES_MAX)
            return nullptr;
        uint8_t* data = new (std::nothrow) uint8_t[(size_t)bytes]();
        if (!data) return nullptr;
        std::lock_guard<std::mutex> hold(poolLock);
        for (RecordedBuffer& buffer : buffers)
            if (!buffer.live) {
                buffer = RecordedBuffer{true, kind, bytes, data, false, 0};
                return bufferHandle(&buffer);
            }
        delete[] data;
        return nullptr;
    }
    void releaseBuffer(GfxBuffer* handle) override {
        RecordedBuffer* buffer = bufferRecord(handle);
        if (!buffer) return;
        {
            std::lock_guard<std::mutex> hold(poolLock);
            if (!buffer->live) return;
        }
        recordLine("releaseBuffer buf%d", (int)(buffer - buffers));
        // The bindings belong to the main thread.
        if (std::this_thread::get_id() == mainThread) {
            if (streamSource == buffer) streamSource = nullptr;
            if (indexSource == buffer) indexSource = nullptr;
        }
        delete[] buffer->data;
        std::lock_guard<std::mutex> hold(poolLock);
        *buffer = RecordedBuffer{};
    }
    // Returns the whole buffer's bytes; a second lock before unlock returns null.
    void* lockBuffer(GfxBuffer* handle) override {
        RecordedBuffer* buffer = bufferRecord(handle);
        if (!buffer || !buffer->live || buffer->locked) return nullptr;
        recordLine("lockBuffer buf%d", (int)(buffer - buffers));
        buffer->locked = true;
        return buffer->data;
    }
    void unlockBuffer(GfxBuffer* handle) override {
        RecordedBuffer* buffer = bufferRecord(handle);
        if (!buffer || !buffer->live || !buffer->locked) return;
        recordLine("unlockBuffer buf%d", (int)(buffer - buffers));
        // Scans whole 32-bit words only: with 10 bytes it reads indices at 0 and 4 and skips the
        // last 2 bytes.
        buffer->maxIndex = 0;
        if (buffer->kind == GFX_BUFFER_INDEX)
            for (int32_t i = 0; i + 4 <= buffer->bytes; i += 4) {
                uint32_t index;
                memcpy(&index, buffer->data + i, 4);
                if (index > buffer->maxIndex) buffer->maxIndex = index;
            }
        buffer->locked = false;
    }
    void setStreamSource(GfxBuffer* handle, int32_t stride) override {
        RecordedBuffer* buffer = bufferRecord(handle);
        recordLine("setStreamSource %s%d %d", buffer ? "buf" : "null", buffer ? (int)(buffer - buffers) : 0,
                   (int)stride);
        // A dead buffer or one of the wrong kind is ignored and the previous binding kept; a null
        // handle unbinds.
        if (buffer && (!buffer->live || buffer->kind != GFX_BUFFER_VERTEX)) return;
        streamSource = buffer;
        streamStride = stride;
    }
    void setIndices(GfxBuffer* handle) override {
        RecordedBuffer* buffer = bufferRecord(handle);
        recordLine("setIndices %s%d", buffer ? "buf" : "null", buffer ? (int)(buffer - buffers) : 0);
        if (buffer && (!buffer->live || buffer->kind != GFX_BUFFER_INDEX)) return;
        indexSource = buffer;
    }
    GfxResult drawIndexedPrimitive(GfxPrimitive type, int32_t baseVertex, int32_t startIndex,
                                   int32_t primitiveCount) override {
        recordLine("drawIndexedPrimitive %d %d %d %d", (int)type, (int)baseVertex, (int)startIndex,
                   (int)primitiveCount);
        int32_t size = gfxVertexSize(vertexFormat);
        // A skinned draw needs a setSkinProgram call that was accepted.
        if (vertexFormat == GFX_FVF_SKINNED && skinBones == 0) return GFX_INVALID_CALL;
        if (!streamSource || !indexSource || streamSource->locked || indexSource->locked || size == 0 ||
            streamStride < size || type < GFX_PT_TRIANGLELIST || type > GFX_PT_TRIANGLEFAN || primitiveCount < 1 ||
            primitiveCount > GFX_DRAW_PRIMITIVE_MAX || startIndex < 0 || baseVertex < 0)
            return GFX_INVALID_CALL;
        // The mesh draw is counted before the index range checks below, so a draw they refuse
        // still counts.
        if (sQuadCapture.on) {
            startQuadFrameIfClosed();
            ++gGfxQuadRecord.meshDraws;
        }
        // A triangle list takes three indices per triangle, the other accepted types take the
        // count plus two: 10 triangles need 30 or 12.
        int64_t indexCount = type == GFX_PT_TRIANGLELIST ? (int64_t)primitiveCount * 3 : (int64_t)primitiveCount + 2;
        // Whole vertices the stream holds, the last needing only size bytes: 100 bytes with size
        // 32 and stride 36 gives 68 / 36 + 1 = 2.
        int64_t vertexCount = (streamSource->bytes - size) / streamStride + 1;
        // Indices are 4 bytes each, so a 40-byte index buffer allows startIndex 4 with 6 indices;
        // baseVertex plus the buffer's largest index must name a vertex that exists.
        if (startIndex + indexCount > indexSource->bytes / 4 || (int64_t)baseVertex + indexSource->maxIndex >= vertexCount)
            return GFX_INVALID_CALL;
        return GFX_OK;
    }

    void setSkinProgram(int32_t bonesPerVertex, int32_t lit) override {
        recordLine("setSkinProgram %d %d", (int)bonesPerVertex, (int)lit);
        // Anything outside 1 to 4 bones or lit outside 0 and 1 sets skinBones to 0, which makes
        // skinned indexed draws fail.
        skinBones = bonesPerVertex >= 1 && bonesPerVertex <= 4 && (lit == 0 || lit == 1) ? bonesPerVertex : 0;
    }
    void setSkinConstants(int32_t first, const float* values, int32_t count) override {
        // Only the first value is recorded, or 0 when there is none.
        recordLine("setSkinConstants %d %d %.3f", (int)first, (int)count, values && count > 0 ? values[0] : 0.0f);
    }
    // The device draws nothing, so both reads report failure.
    bool readBackBuffer(uint32_t*, int32_t, int32_t) override { return false; }
    bool readRenderTarget(GfxSurface*, uint32_t*, int32_t, int32_t) override { return false; }
    // Leaves no line; present and testCooperativeLevel report the loss until a reset succeeds.
    void simulateDeviceLoss() override { lost = true; }
    int32_t liveDefaultPoolTextures() override {
        std::lock_guard<std::mutex> hold(poolLock);
        return defaultPoolTextures;
    }


private:
    // The draw's triangles two at a time (a list's six vertices, a strip's or
    // fan's four), as quads of the frame's record; transformed draws count
    // as the 3D scene.
    void keepQuads(GfxPrimitive type, int32_t primitiveCount, const uint8_t* vertices, int32_t stride) {
        // Clears the quad record first when this is the first captured draw after a present.
        startQuadFrameIfClosed();
        // Without pretransformed positions the draw is only counted as a mesh draw and leaves no
        // quads.
        if (!(vertexFormat & GFX_FVF_XYZRHW)) {
            ++gGfxQuadRecord.meshDraws;
            return;
        }
        // Every quad from this draw carries the same draw index, numbering draws within the frame
        // from 0.
        const int32_t draw = gGfxQuadRecord.draws++;
        // The colour follows the four position floats (16 bytes) and the 12-byte normal when
        // present, e.g. 16 for positions and colour only.
        const int32_t diffuseAt =
            (vertexFormat & GFX_FVF_DIFFUSE) ? 16 + ((vertexFormat & GFX_FVF_NORMAL) ? 12 : 0) : -1;
        // Texture coordinates are read as the vertex's last 8 bytes.
        const int32_t uvAt = (vertexFormat & GFX_FVF_TEX1) ? gfxVertexSize(vertexFormat) - 8 : -1;
        const bool list = type == GFX_PT_TRIANGLELIST;
        // A stage-0 texture released since setTexture is reported as none.
        RecordedTexture* texture = boundTexture && boundTexture->live ? boundTexture : nullptr;
        // With 5 triangles a list gives quads at triangles 0, 2 and 4, the last one holding a
        // single triangle.
        for (int32_t first = 0; first < primitiveCount; first += 2) {
            // Once the record is full, each further pair only counts as dropped; the loop runs on
            // so the count is complete.
            if (gGfxQuadRecord.count >= GFX_QUAD_RECORD_MAX) {
                ++gGfxQuadRecord.dropped;
                continue;
            }
            const int32_t triangles = primitiveCount - first < 2 ? 1 : 2;
            // A list's pair at first 2 spans vertices 6 to 11; for the other types it spans 2 to
            // 5, sharing the strip's or fan's overlapping vertices.
            const int32_t begin = list ? first * 3 : first;
            const int32_t end = list ? begin + triangles * 3 : begin + triangles + 2;
            // The texture coordinates of the corners that give the bounds, so
            // a mirrored quad keeps its uLeft right of its uRight.
            GfxRecordedQuad q = {};
            for (int32_t i = begin; i < end; ++i) {
                const uint8_t* v = vertices + (size_t)i * (size_t)stride;
                float xy[2], uv[2] = {0.0f, 0.0f};
                memcpy(xy, v, sizeof xy);
                if (uvAt >= 0) memcpy(uv, v + uvAt, sizeof uv);
                // The first vertex seeds all four bounds and their texture coordinates.
                const bool corner = i == begin;
                if (corner || xy[0] < q.left) {
                    q.left = xy[0];
                    q.uLeft = uv[0];
                }
                if (corner || xy[0] > q.right) {
                    q.right = xy[0];
                    q.uRight = uv[0];
                }
                if (corner || xy[1] < q.top) {
                    q.top = xy[1];
                    q.vTop = uv[1];
                }
                if (corner || xy[1] > q.bottom) {
                    q.bottom = xy[1];
                    q.vBottom = uv[1];
                }
            }
            // Stays true only if every vertex lies on the bounds' corners: an axis-aligned quad
            // keeps it, a rotated one loses it.
            q.rectangle = true;
            for (int32_t i = begin; i < end; ++i) {
                float xy[2];
                memcpy(xy, vertices + (size_t)i * (size_t)stride, sizeof xy);
                q.rectangle =
                    q.rectangle && (xy[0] == q.left || xy[0] == q.right) && (xy[1] == q.top || xy[1] == q.bottom);
            }
            // White without a diffuse colour; otherwise the first vertex's colour stands for the
            // quad.
            q.argb = 0xFFFFFFFFu;
            if (diffuseAt >= 0) memcpy(&q.argb, vertices + (size_t)begin * (size_t)stride + diffuseAt, sizeof q.argb);
            q.texture = texture ? textureHandle(texture) : nullptr;
            // A render target's empty texels report 0 by 0.
            q.textureWidth = texture ? texture->texels.width : 0;
            q.textureHeight = texture ? texture->texels.height : 0;
            // Copies the blend and colour state as it stood at this draw.
            q.colorOp = colorOp;
            q.alphaBlend = alphaBlend;
            q.destBlend = destBlend;
            q.draw = draw;
            gGfxQuadRecord.quads[gGfxQuadRecord.count++] = q;
        }
    }

    // The first free slot, taken for the caller; -1 when none is.
    int32_t takeSlot(GfxPool pool) {
        // Linear first-free scan; the default-pool count changes under the same lock that claims
        // the slot.
        std::lock_guard<std::mutex> hold(poolLock);
        for (int32_t slot = 0; slot < GFX_TEXTURE_MAX; ++slot) {
            RecordedTexture& texture = textures[slot];
            if (texture.live) continue;
            texture.live = true;
            texture.pool = pool;
            if (pool == GFX_POOL_DEFAULT) ++defaultPoolTextures;
            return slot;
        }
        return -1;
    }
    // Under the pool lock.
    void freeSlot(RecordedTexture* texture) {
        // Undoes takeSlot's count, so a failed creation leaves the default-pool count as it was.
        if (texture->pool == GFX_POOL_DEFAULT) --defaultPoolTextures;
        texture->live = false;
    }

    void resetTargets(const GfxPresentParams& newParams) {
        params = newParams;
        // Every transform becomes the identity matrix.
        for (float(&matrix)[16] : transforms) {
            memset(matrix, 0, sizeof matrix);
            matrix[0] = matrix[5] = matrix[10] = matrix[15] = 1.0f;
        }
        colorTarget = &backBuffer;
        // Only a device created with autoDepthStencil starts with a depth target.
        depthTarget = params.autoDepthStencil ? &depthBuffer : nullptr;
        vertexFormat = 0;
        streamSource = nullptr;
        indexSource = nullptr;
        // Textures, the skin program and the blend state kept for the quad record are left as they
        // were.
        inScene = false;
    }

    GfxPresentParams params = {};
    float transforms[GFX_TS_COUNT][16] = {};
    // The thread that constructs the device counts as the main thread for render targets and
    // bindings.
    std::thread::id mainThread = std::this_thread::get_id();
    // Buffer records' liveness is also changed under this lock.
    std::mutex poolLock;   // slot liveness and the default-pool count, from any thread
    uint32_t vertexFormat = 0;
    // The back buffer is always drawable as a colour target.
    RecordedSurface backBuffer = {RECORDED_BACK_BUFFER, -1, 0, true};
    RecordedSurface depthBuffer = {RECORDED_DEPTH, -1, 0, false};
    RecordedSurface* colorTarget = &backBuffer;
    RecordedSurface* depthTarget = nullptr;
    RecordedTexture textures[GFX_TEXTURE_MAX] = {};
    int32_t defaultPoolTextures = 0;
    RecordedBuffer buffers[GFX_BUFFER_MAX] = {};
    RecordedBuffer* streamSource = nullptr;
    int32_t streamStride = 0;
    // 0 until setSkinProgram accepts a program.
    int32_t skinBones = 0;
    RecordedBuffer* indexSource = nullptr;
    // What the quad record says of a draw.
    RecordedTexture* boundTexture = nullptr;
    uint32_t colorOp = GFX_TOP_MODULATE;
    uint32_t alphaBlend = 0;
    uint32_t destBlend = GFX_BLEND_ZERO;
    // Set by simulateDeviceLoss or a refused reset; cleared only by a successful reset.
    bool lost = false;
    // Cleared by reset, so a scene left open across a reset does not refuse the next beginScene.
    bool inScene = false;
};

static bool recordingOpen() {
    // open follows the failure switch, so a failed open also blocks device creation.
    sRecording.open = !sRecording.openFails;
    return sRecording.open;
}

static void recordingClose() { sRecording.open = false; }

static bool recordingDisplayMode(GfxDisplayMode* out) {
    *out = GfxDisplayMode{640, 480, GFX_FORMAT_X8R8G8B8};
    return true;
}

// One device at a time, after open, like the OpenGL backends.
static GfxDevice* recordingCreateDevice(const GfxPresentParams& params) {
    // Refused before open, when the failure switch is set, or while a device from this backend
    // still exists.
    if (!sRecording.open || sRecording.createDeviceFails || sRecording.device) return nullptr;
    // nothrow makes an allocation failure return null and leave no device recorded.
    sRecording.device = new (std::nothrow) RecordingDevice(params);
    return sRecording.device;
}

static void recordingDestroyDevice(GfxDevice* device) {
    // Only the device this backend made is deleted; any other pointer is ignored, and recording
    // stays open for the next device.
    if (!device || device != sRecording.device) return;
    delete static_cast<RecordingDevice*>(device);
    sRecording.device = nullptr;
}

// Tests select the recording backend through this table, whose entries are the static functions
// above.
const GfxBackend GFX_RECORDING = {
    "recording", true, recordingOpen, recordingClose, recordingDisplayMode, recordingCreateDevice, recordingDestroyDevice,
};
