/*
 * Opens the five FFmpeg libraries on first request and binds each function the movie reader needs
 * into one table of typed pointers. ffmpegLibrary makes the attempt once and keeps the outcome in
 * shared static state. It hands out the table only when every library opened and every symbol
 * resolved. Later calls return that cached result without retrying.
 */
#include "platform/ffmpeg_library.h"

#include <dlfcn.h>

#include "platform/log.h"

// By the major versions the program was built against: their functions'
// signatures are the ones the headers above declare.
static const char* const SONAMES[] = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};
// Indexes SONAMES and the handles, so its order must match SONAMES' entries, since bind names the
// library it reads from by this index.
enum FfmpegSoname { AVUTIL, SWRESAMPLE, SWSCALE, AVCODEC, AVFORMAT, SONAME_COUNT };

// The one-time state ffmpegLibrary fills: tried blocks a second attempt, and opened records that
// all libraries and functions were found.
struct FfmpegOpening {
    bool tried;
    bool opened;
    void* handles[SONAME_COUNT];
    FfmpegLibrary library;
};
static FfmpegOpening sFfmpeg;

template <typename Function>
static bool bind(Function& out, FfmpegSoname from, const char* name) {
    out = reinterpret_cast<Function>(dlsym(sFfmpeg.handles[from], name));
    if (!out) logLine("The movie reader cannot find %s in %s.", name, SONAMES[from]);
    return out != nullptr;
}

static bool openLibraries() {
    // The first library that fails to open ends the loop, leaving the later handles null and no
    // function bound.
    for (int i = 0; i < SONAME_COUNT; ++i) {
        // Kept for the rest of the process: decoders hold pointers into them.
        sFfmpeg.handles[i] = dlopen(SONAMES[i], RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!sFfmpeg.handles[i]) {
            // dlerror is read straight after the failed dlopen, before another dl call could
            // replace its message; a null message falls back to fixed text.
            const char* why = dlerror();
            logLine("The movie reader cannot open %s: %s.", SONAMES[i], why ? why : "unknown error");
            return false;
        }
    }
    FfmpegLibrary& f = sFfmpeg.library;
    // Each bind is called before the && ok, so every missing symbol gets logged rather than only
    // the first; ok ends false if any one fails.
    bool ok = true;
    ok = bind(f.av_channel_layout_copy, AVUTIL, "av_channel_layout_copy") && ok;
    ok = bind(f.av_channel_layout_default, AVUTIL, "av_channel_layout_default") && ok;
    ok = bind(f.av_channel_layout_uninit, AVUTIL, "av_channel_layout_uninit") && ok;
    ok = bind(f.av_frame_alloc, AVUTIL, "av_frame_alloc") && ok;
    ok = bind(f.av_frame_free, AVUTIL, "av_frame_free") && ok;
    ok = bind(f.av_frame_move_ref, AVUTIL, "av_frame_move_ref") && ok;
    ok = bind(f.av_frame_unref, AVUTIL, "av_frame_unref") && ok;
    ok = bind(f.av_free, AVUTIL, "av_free") && ok;
    ok = bind(f.av_freep, AVUTIL, "av_freep") && ok;
    ok = bind(f.av_log_set_level, AVUTIL, "av_log_set_level") && ok;
    ok = bind(f.av_malloc, AVUTIL, "av_malloc") && ok;
    ok = bind(f.av_rescale, AVUTIL, "av_rescale") && ok;
    ok = bind(f.av_rescale_q, AVUTIL, "av_rescale_q") && ok;
    ok = bind(f.swr_alloc_set_opts2, SWRESAMPLE, "swr_alloc_set_opts2") && ok;
    ok = bind(f.swr_convert, SWRESAMPLE, "swr_convert") && ok;
    ok = bind(f.swr_free, SWRESAMPLE, "swr_free") && ok;
    ok = bind(f.swr_get_out_samples, SWRESAMPLE, "swr_get_out_samples") && ok;
    ok = bind(f.swr_init, SWRESAMPLE, "swr_init") && ok;
    ok = bind(f.sws_freeContext, SWSCALE, "sws_freeContext") && ok;
    ok = bind(f.sws_getCachedContext, SWSCALE, "sws_getCachedContext") && ok;
    ok = bind(f.sws_scale, SWSCALE, "sws_scale") && ok;
    ok = bind(f.av_packet_alloc, AVCODEC, "av_packet_alloc") && ok;
    ok = bind(f.av_packet_free, AVCODEC, "av_packet_free") && ok;
    ok = bind(f.av_packet_unref, AVCODEC, "av_packet_unref") && ok;
    ok = bind(f.avcodec_alloc_context3, AVCODEC, "avcodec_alloc_context3") && ok;
    ok = bind(f.avcodec_free_context, AVCODEC, "avcodec_free_context") && ok;
    ok = bind(f.avcodec_open2, AVCODEC, "avcodec_open2") && ok;
    ok = bind(f.avcodec_parameters_to_context, AVCODEC, "avcodec_parameters_to_context") && ok;
    ok = bind(f.avcodec_receive_frame, AVCODEC, "avcodec_receive_frame") && ok;
    ok = bind(f.avcodec_send_packet, AVCODEC, "avcodec_send_packet") && ok;
    ok = bind(f.av_find_best_stream, AVFORMAT, "av_find_best_stream") && ok;
    ok = bind(f.av_read_frame, AVFORMAT, "av_read_frame") && ok;
    ok = bind(f.avformat_alloc_context, AVFORMAT, "avformat_alloc_context") && ok;
    ok = bind(f.avformat_close_input, AVFORMAT, "avformat_close_input") && ok;
    ok = bind(f.avformat_find_stream_info, AVFORMAT, "avformat_find_stream_info") && ok;
    ok = bind(f.avformat_open_input, AVFORMAT, "avformat_open_input") && ok;
    ok = bind(f.avio_alloc_context, AVFORMAT, "avio_alloc_context") && ok;
    ok = bind(f.avio_context_free, AVFORMAT, "avio_context_free") && ok;
    return ok;
}

// The first call does the opening; a failure leaves opened false, so every later call returns null
// without trying again.
const FfmpegLibrary* ffmpegLibrary() {
    if (!sFfmpeg.tried) {
        sFfmpeg.tried = true;
        sFfmpeg.opened = openLibraries();
    }
    return sFfmpeg.opened ? &sFfmpeg.library : nullptr;
}

// Reports the outcome without starting an open, so it is false before the first ffmpegLibrary
// call.
bool ffmpegLibraryOpened() { return sFfmpeg.opened; }
