// platform/gfx_gl_buffers.cpp: the OpenGL device's vertex and index
// buffers (a fixed pool, bytes on the CPU, GL buffers made and filled on
// the main thread at the first draw after an unlock), indexed draws and the
// material of lit draws.
#include "platform/gfx_gl_device.h"

#include "platform/draw_tally.h"

#include <cstring>
#include <new>

// Checks kind and a size of 1..GFX_BUFFER_BYTES_MAX, then takes the first free slot. The new
// buffer starts unlocked and dirty with no GL name, so its first draw makes and fills the GL
// buffer. A full pool frees the bytes and returns null.
GfxBuffer* GlDevice::createBuffer(GfxBufferKind kind, int32_t bytes) {
    if ((kind != GFX_BUFFER_VERTEX && kind != GFX_BUFFER_INDEX) || bytes < 1 || bytes > GFX_BUFFER_BYTES_MAX)
        return nullptr;
    // Frees the slots released off the main thread first, so they can be taken again by this call.
    if (onMainThread()) collectReleasedBuffers();
    // Zero-filled, and allocated before the lock is taken so the lock is held only for the slot
    // search.
    uint8_t* data = new (std::nothrow) uint8_t[(size_t)bytes]();
    if (!data) return nullptr;
    std::lock_guard<std::mutex> hold(poolLock);
    for (GfxBuffer& buffer : buffers)
        if (buffer.state == TEXTURE_FREE) {
            buffer = GfxBuffer{TEXTURE_LIVE, kind, bytes, data, false, true, 0, 0};
            return &buffer;
        }
    delete[] data;
    return nullptr;
}

// Off the main thread the slot waits on the released list until the main
// thread deletes its GL buffer, as a texture does.
void GlDevice::releaseBuffer(GfxBuffer* buffer) {
    if (!buffer) return;
    {
        std::lock_guard<std::mutex> hold(poolLock);
        // A second release, or a release of a slot that is not live, stops here, so the bytes are
        // never deleted twice.
        if (buffer->state != TEXTURE_LIVE) return;
        buffer->state = TEXTURE_RELEASED;
    }
    // Freed outside the lock: the slot is RELEASED, not FREE, so createBuffer cannot hand it out
    // meanwhile.
    delete[] buffer->data;
    buffer->data = nullptr;
    bool main = onMainThread();
    if (main) {
        // Dropping the bindings keeps a later draw from reading this slot once it is reused.
        if (streamSource == buffer) setStreamSource(nullptr, 0);
        if (indexSource == buffer) setIndices(nullptr);
        glDeleteBuffers(1, &buffer->name);
        buffer->name = 0;
    }
    std::lock_guard<std::mutex> hold(poolLock);
    // Each slot enters the released list at most once, because only a live slot gets past the
    // check above, so GFX_BUFFER_MAX entries always suffice.
    if (main)
        buffer->state = TEXTURE_FREE;
    else
        releasedBuffers[releasedBufferCount++] = (int32_t)(buffer - buffers);
}

void GlDevice::collectReleasedBuffers() {
    std::lock_guard<std::mutex> hold(poolLock);
    for (int32_t i = 0; i < releasedBufferCount; ++i) {
        GfxBuffer* buffer = &buffers[releasedBuffers[i]];
        // Clears the bindings directly; the stream stride is left as it was.
        if (streamSource == buffer) streamSource = nullptr;
        if (indexSource == buffer) indexSource = nullptr;
        glDeleteBuffers(1, &buffer->name);
        buffer->name = 0;
        buffer->state = TEXTURE_FREE;
    }
    releasedBufferCount = 0;
}

// Loader threads are joined by now.
void GlDevice::shutdownBuffers() {
    // Queued slots go first, so the loop below only meets live slots; the GL buffers are unbound
    // before they are deleted.
    collectReleasedBuffers();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    for (GfxBuffer& buffer : buffers)
        if (buffer.state == TEXTURE_LIVE) {
            glDeleteBuffers(1, &buffer.name);
            delete[] buffer.data;
            buffer = GfxBuffer{};
        }
}

void* GlDevice::lockBuffer(GfxBuffer* buffer) {
    // One lock at a time; the caller writes the CPU copy, which GL sees only after unlock.
    if (!buffer || buffer->state != TEXTURE_LIVE || buffer->locked) return nullptr;
    buffer->locked = true;
    return buffer->data;
}

void GlDevice::unlockBuffer(GfxBuffer* buffer) {
    if (!buffer || buffer->state != TEXTURE_LIVE || !buffer->locked) return;
    // Index buffers hold 32-bit indices; a trailing part of under 4 bytes is ignored (10 bytes
    // read as 2 indices). The largest index lets drawIndexedPrimitive check every index against
    // the vertex count without reading the buffer.
    if (buffer->kind == GFX_BUFFER_INDEX) {
        uint32_t largest = 0;
        int32_t count = buffer->bytes / 4;
        for (int32_t i = 0; i < count; ++i) {
            uint32_t index;
            memcpy(&index, buffer->data + (size_t)i * 4, 4);
            if (index > largest) largest = index;
        }
        buffer->maxIndex = largest;
    }
    // Makes the next uploadBuffer refill the GL buffer from the CPU copy.
    buffer->dirty = true;
    buffer->locked = false;
}

void GlDevice::setStreamSource(GfxBuffer* vertices, int32_t stride) {
    // A released or wrongly kinded buffer is ignored and the previous binding stays; null unbinds.
    if (vertices && (vertices->state != TEXTURE_LIVE || vertices->kind != GFX_BUFFER_VERTEX)) return;
    streamSource = vertices;
    streamStride = stride;
}

void GlDevice::setIndices(GfxBuffer* indices) {
    if (indices && (indices->state != TEXTURE_LIVE || indices->kind != GFX_BUFFER_INDEX)) return;
    indexSource = indices;
}

// Makes the GL buffer at first use, refills it after an unlock and leaves
// it bound. Main thread.
void GlDevice::uploadBuffer(GfxBuffer* buffer, GLenum target) {
    // A new GL name is empty, so it is filled even if nothing was unlocked since.
    if (!buffer->name) {
        glGenBuffers(1, &buffer->name);
        buffer->dirty = true;
    }
    glBindBuffer(target, buffer->name);
    if (buffer->dirty) {
        glBufferData(target, buffer->bytes, buffer->data, GL_STATIC_DRAW);
        buffer->dirty = false;
    }
}

GfxResult GlDevice::drawIndexedPrimitive(GfxPrimitive type, int32_t baseVertex, int32_t startIndex,
                                         int32_t primitiveCount) {
    GfxBuffer* vertices = streamSource;
    GfxBuffer* indices = indexSource;
    int32_t size = gfxVertexSize(vertexFormat);
    if (!vertices || !indices || vertices->locked || indices->locked || size == 0 || streamStride < size ||
        type < GFX_PT_TRIANGLELIST || type > GFX_PT_TRIANGLEFAN || primitiveCount < 1 ||
        primitiveCount > GFX_DRAW_PRIMITIVE_MAX || startIndex < 0 || baseVertex < 0)
        return GFX_INVALID_CALL;
    // A list takes 3 indices a triangle, a strip or fan 2 plus 1 a triangle: 10 triangles are 30
    // or 12 indices.
    int64_t indexCount = type == GFX_PT_TRIANGLELIST ? (int64_t)primitiveCount * 3 : (int64_t)primitiveCount + 2;
    // The last vertex needs only size bytes, not a full stride: 100 bytes, size 24, stride 32 give
    // (100 - 24) / 32 + 1 = 3 vertices.
    int64_t vertexCount = (vertices->bytes - size) / streamStride + 1;
    // Checks the largest index in the whole buffer, not only the range drawn, against the vertices
    // left after baseVertex.
    if (startIndex + indexCount > indices->bytes / 4 || (int64_t)baseVertex + indices->maxIndex >= vertexCount)
        return GFX_INVALID_CALL;
    bool skinned = vertexFormat == GFX_FVF_SKINNED;
    if (skinned && skin.bones == 0) return GFX_INVALID_CALL;
    // A lost device accepts the draw and draws nothing.
    if (lost) return GFX_OK;
    prepareDraw(streamStride);
    // Before the upload, which clears the flag that says the bytes changed.
    if (skinned)
        prepareVertexFog(nullptr, streamStride, 0, nullptr);   // the program fogs per vertex itself
    else
        prepareVertexFog(vertices->data + (size_t)baseVertex * (size_t)streamStride, streamStride,
                         (int32_t)indices->maxIndex + 1, vertices);
    uploadBuffer(vertices, GL_ARRAY_BUFFER);
    uploadBuffer(indices, GL_ELEMENT_ARRAY_BUFFER);
    // A byte offset into the bound GL array buffer, not a pointer.
    uintptr_t at = (uintptr_t)baseVertex * (uintptr_t)streamStride;
    // On failure the buffers are unbound too, so later user-pointer draws still read client
    // memory.
    if (skinned && !beginSkinnedDraw(at, streamStride)) {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        return GFX_FAILED;
    }
    if (!skinned) pointVertexArrays(at, streamStride);
    if (gDrawTally.on) tallyDraw(primitiveCount);
    // The last argument is a byte offset into the bound element buffer: startIndex 32-bit indices
    // in.
    glDrawElements(GL_PRIMITIVE_MODES[type], (GLsizei)indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>((uintptr_t)startIndex * 4));
    if (skinned) endSkinnedDraw();
    endScreenDraw();
    // User-pointer draws read client memory.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return GFX_OK;
}
