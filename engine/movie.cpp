/*
 * Plays a movie file through the platform decoder, with its sound on the music path, and draws
 * each decoded frame as one quad over the whole back buffer. All state lives in gMedia. graph is
 * set only once a movie has opened, and it gates pollMedia and drawMovieFrame. textureStale marks
 * a decoded frame that has not yet been copied into the texture. startMicros is the clock base the
 * decoder is advanced by. playMovie opens the movie, pollMedia advances it each frame and ends it,
 * drawMovieFrame uploads and presents, and stopMedia frees the sound, decoder and texture.
 */
#include "engine/movie.h"

#include <cstdio>
#include <cstring>

#include "engine/colours.h"
#include "engine/device.h"
#include "engine/game_folder.h"
#include "engine/loose_files.h"
#include "engine/render_states.h"
#include "engine/save_file.h"
#include "engine/scene_hooks.h"
#include "engine/sound.h"
#include "engine/sprites.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/movie.h"

MediaState gMedia;

// The level is clamped to 0..9 before it indexes VOLUME_TABLE, so 12 reads entry 9. The cast
// truncates toward zero: a factor of 1.0 or 0.5 adds nothing, and 0.0 subtracts 9600. Results
// above 0 are held at 0.
int32_t movieVolume(int32_t musicLevel, float musicFadeFactor) {
    int32_t level = musicLevel < 0 ? 0 : (musicLevel > 9 ? 9 : musicLevel);
    // The fade lowers it only once the factor reaches 0 (the integer part of factor - 1).
    int32_t volume = VOLUME_TABLE[level] + 9600 * (int32_t)(musicFadeFactor - 1.0f);
    // The mixer's range: the fade would take the quieter levels below silence.
    return volume < AUDIO_VOLUME_SILENT ? AUDIO_VOLUME_SILENT : (volume > 0 ? 0 : volume);
}

// Microseconds since playMovie set startMicros; the decoder is advanced to this time.
static int64_t movieElapsedMicros() { return (int64_t)(gClock->nowMicros() - gMedia.startMicros); }

static void applyMovieVolume() {
    if (gMedia.sound.samples) audioSetVolume(AUDIO_PATH_MUSIC, movieVolume(gOptionMusicLevel, gMusicFadeFactor));
}

bool playMovie(const char* file) {
    stopMedia();
    gMedia.movie = 1;
    // The module folder plus 64 bytes for the name. A path that does not fit leaves stream null
    // and is logged as a missing file.
    char path[sizeof gModuleDir + 64];
    int length = snprintf(path, sizeof path, "%s%s", getModuleDir(), file);
    FILE* stream = length > 0 && (size_t)length < sizeof path ? openLooseFile(path) : nullptr;
    if (!stream) {
        logLine("The movie \"%s\" cannot be played: there is no such file.", path);
        stopMedia();
        return false;
    }
    // The stream is closed here whether or not the open succeeded.
    bool opened = movieOpenFile(stream, audioRate(), &gMedia.sound);
    fclose(stream);
    if (!opened) {
        stopMedia();
        return false;
    }
    // graph is set only after a successful open, so a failed open leaves polling and drawing
    // inert. textureStale makes the first draw upload a frame.
    gMedia.graph = 1;
    gMedia.textureStale = 1;
    gMedia.startMicros = gClock->nowMicros();
    // At the level's volume from the first sample: a muted level hears nothing.
    applyMovieVolume();
    if (gMedia.sound.samples) audioPlay(&gMedia.sound, AUDIO_PATH_MUSIC, true);
    return true;
}

// Returns true while a movie plays. The volume is applied on every poll so that option changes and
// the music fade are heard. The movie completes only when the decoder is finished and the sound's
// position is negative. On completion the skip hook runs, the current track is forgotten, and the
// media stops.
bool pollMedia() {
    if (!gMedia.graph) return false;
    applyMovieVolume();
    int64_t now = movieElapsedMicros();
    if (movieAdvance(now)) gMedia.textureStale = 1;
    bool soundPlays = gMedia.sound.samples && audioPosition(&gMedia.sound) >= 0;
    bool completed = movieFinished(now) && !soundPlays;
    if (!gMedia.movie) return false;
    if (completed) {
        callHook(gSceneHooks.movieSkipped);
        gCurrentTrack = -1;
        stopMedia();
    }
    return true;
}

// Clearing graph makes later polls and draws return at once. The texture is released only while a
// device exists.
void stopMedia() {
    audioFreeSegment(&gMedia.sound);
    movieClose();
    if (gMedia.texture && gGfxDevice) gGfxDevice->releaseTexture(gMedia.texture);
    gMedia.texture = nullptr;
    gMedia.textureStale = 0;
    gMedia.graph = 0;
}

// The texture pointer is nulled before stopMedia, so it is forgotten rather than released; then
// the whole state is zeroed.
void resetMedia() {
    gMedia.texture = nullptr;
    stopMedia();
    gMedia = MediaState{};
}

// The texture is created once, at the size of the first frame. Rows are copied one by one because
// the locked pitch may exceed width times 4. If the lock fails, textureStale stays set, so the
// next draw tries again.
static void uploadPicture() {
    const uint32_t* frame = movieFrame();
    int32_t width = movieWidth(), height = movieHeight();
    if (!frame) return;
    if (!gMedia.texture)
        gMedia.texture = gGfxDevice->createTexture(width, height, 1, 0, GFX_FORMAT_X8R8G8B8, GFX_POOL_MANAGED);
    GfxLockedRect rect;
    if (!gMedia.texture || gGfxDevice->lockRect(gMedia.texture, 0, &rect) != GFX_OK) return;
    for (int32_t y = 0; y < height; ++y)
        memcpy((uint8_t*)rect.bits + (size_t)y * rect.pitch, frame + (size_t)y * width, (size_t)width * 4);
    gGfxDevice->unlockRect(gMedia.texture, 0);
    gMedia.textureStale = 0;
}

// Draws and presents a whole frame by itself. A lost device on present clears gDeviceOk.
void drawMovieFrame() {
    if (!gGfxDevice || !gMedia.graph) return;
    if (gMedia.textureStale || !gMedia.texture) uploadPicture();
    GfxDevice& d = *gGfxDevice;
    d.beginScene();
    d.clear(GFX_CLEAR_TARGET, BLACK, 1.0f, 0);
    if (gMedia.texture) {
        // The states 2D drawing starts from, so the scene's next frame finds
        // them as it left them; an opaque texture under white shows as it is.
        set2DRenderStates();
        d.setRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE);
        d.setTexture(0, gMedia.texture);
        d.setTextureStageState(0, GFX_TSS_ADDRESSU, GFX_ADDRESS_CLAMP);
        d.setTextureStageState(0, GFX_TSS_ADDRESSV, GFX_ADDRESS_CLAMP);
        // Laid over the whole screen as the movie window was over the client area.
        float right = (float)gPresentParams.backBufferWidth - 0.5f;
        float bottom = (float)gPresentParams.backBufferHeight - 0.5f;
        const SpriteVertex quad[4] = {
            {-0.5f, -0.5f, 0.0f, 1.0f, WHITE, 0, 0.0f, 0.0f},
            {right, -0.5f, 0.0f, 1.0f, WHITE, 0, 1.0f, 0.0f},
            {-0.5f, bottom, 0.0f, 1.0f, WHITE, 0, 0.0f, 1.0f},
            {right, bottom, 0.0f, 1.0f, WHITE, 0, 1.0f, 1.0f},
        };
        d.setVertexFormat(SPRITE_VERTEX_FORMAT);
        d.drawPrimitiveUP(GFX_PT_TRIANGLESTRIP, 2, quad, sizeof(SpriteVertex));
        // Wrap addressing is restored and the texture unbound, so later drawing starts from the
        // defaults.
        d.setTextureStageState(0, GFX_TSS_ADDRESSU, GFX_ADDRESS_WRAP);
        d.setTextureStageState(0, GFX_TSS_ADDRESSV, GFX_ADDRESS_WRAP);
        d.setTexture(0, nullptr);
    }
    d.endScene();
    if (d.present() == GFX_DEVICE_LOST) gDeviceOk = 0;
}
