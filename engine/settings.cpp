/*
 * Reads the settings file at gIniPath into the globals the program runs with, and writes a few of
 * them back. loadSettings takes two sets of bindings (nine pad keys, then five skill keys each),
 * the setup flags and the two volumes; any key the file lacks keeps the default passed with it.
 * Index-like values are clamped or mapped so they stay inside their tables. saveSettings writes
 * only the volumes and, when enabled, the window position. It tries every write and reports at
 * most one failure.
 */
#include "engine/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "engine/frame_loop.h"
#include "engine/input.h"
#include "engine/save_file.h"
#include "platform/profile.h"

// The values the program runs with when the settings file says nothing.
ScreenSize gScreenSize = {640, 480};
int32_t gWindowed = 1;
int32_t gWindowAspectLock = 1;
int32_t gUseWindowPos = 0;
int32_t gWindowPos[2] = {0, 0};
int32_t gFrameSkip = 0;
int32_t gDispFps = 0;
int32_t gSfNoUse = 0;
int32_t gIniVolumes[2] = {INI_VOLUME_MAX, INI_VOLUME_MAX};
int32_t gTexLevel = 0;
int32_t gEasyDisp = 0;
int32_t gEasyDispTextures = 0;
int32_t gSEasyDisp = 0;
int32_t gUseMipmap = 0;
int32_t gUseFog = 0;
int32_t gUseLightTex = 0;
int32_t gNoLight[2] = {0, 0};
int32_t gUseTree = 0;
int32_t gTooriOff = 0;
char gIniPath[512];

constexpr int PAD_KEY_COUNT = 9;
constexpr int SKILL_KEY_COUNT = 5;
// The two key families must fill a binding row exactly, so skill key i at index PAD_KEY_COUNT + i
// stays inside the row.
static_assert(PAD_KEY_COUNT + SKILL_KEY_COUNT == PAD_BINDING_COUNT);

// "screen" 0, 1 and 2; any other value takes the last size.
static const ScreenSize SCREEN_SIZES[4] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 960}};

void loadSettings() {
    ProfileText ini;
    // A missing or unreadable file reads as empty: every value its default.
    profileLoad(ini, gIniPath);

    char key[32];
    for (int set = 0; set < 2; ++set) {
        for (int i = 0; i < PAD_KEY_COUNT; ++i) {
            // Keys are named by set then index: set 1, pad key 4 reads "pad14".
            snprintf(key, sizeof key, "pad%d%d", set, i);
            gPadBindings[set][i] = (int16_t)profileGetInt(ini, "option", key, PAD_BINDING_DEFAULTS[set][i]);
        }
        for (int i = 0; i < SKILL_KEY_COUNT; ++i) {
            snprintf(key, sizeof key, "skill%d%d", set, i);
            // Skill keys follow the nine pad keys: "skill02" lands at binding index 11.
            gPadBindings[set][PAD_KEY_COUNT + i] =
                (int16_t)profileGetInt(ini, "option", key, PAD_BINDING_DEFAULTS[set][PAD_KEY_COUNT + i]);
        }
    }

    gWindowAspectLock = profileGetInt(ini, "setup", "aspect", 1);
    gWindowed = profileGetInt(ini, "setup", "winmode", 1);
    // Frame skip and texture level index tables: out-of-range values are
    // pulled to the nearest end rather than read past them.
    gFrameSkip = std::clamp(profileGetInt(ini, "setup", "fps", 0), 0, FRAME_SKIP_MAX);
    gDispFps = profileGetInt(ini, "setup", "dispfps", 0);
    gSfNoUse = profileGetInt(ini, "setup", "sfnouse", 0);
    gUseMipmap = profileGetInt(ini, "setup", "usemipmap", 0);
    gUseTree = profileGetInt(ini, "setup", "usetree", 0);
    gUseLightTex = profileGetInt(ini, "setup", "uselighttex", 0);
    gTexLevel = std::clamp(profileGetInt(ini, "setup", "texlevel", 0), 0, TEX_LEVEL_MAX);
    gTooriOff = profileGetInt(ini, "setup", "toorioff", 0);
    gUseWindowPos = profileGetInt(ini, "setup", "windowpos", 0);
    gWindowPos[0] = profileGetInt(ini, "setup", "winx", 0);
    gWindowPos[1] = profileGetInt(ini, "setup", "winy", 0);
    gNoLight[0] = profileGetInt(ini, "setup", "nolight", 0);
    gNoLight[1] = profileGetInt(ini, "setup", "nolight_s", 0);
    gEasyDisp = profileGetInt(ini, "setup", "easydisp", 0);
    gEasyDispTextures = gEasyDisp;
    gSEasyDisp = profileGetInt(ini, "setup", "s_easydisp", 0);
    gUseFog = profileGetInt(ini, "setup", "usefog", 0);
    int32_t screen = profileGetInt(ini, "setup", "screen", 0);
    // Index 1 gives 800 x 600, while -1 or 7 both fall to the last entry, 1280 x 960.
    gScreenSize = SCREEN_SIZES[screen >= 0 && screen <= 2 ? screen : 3];

    // A missing volume means full volume; stored values are clamped to 0..INI_VOLUME_MAX.
    gIniVolumes[0] = std::clamp(profileGetInt(ini, "config", "se", INI_VOLUME_MAX), 0, INI_VOLUME_MAX);
    gIniVolumes[1] = std::clamp(profileGetInt(ini, "config", "mu", INI_VOLUME_MAX), 0, INI_VOLUME_MAX);
    profileRelease(ini);
}

// One key; the first failure's reason is kept for the one box shown.
static void writeSetting(const char* section, const char* key, int32_t value, int& firstError) {
    // Only the first failure's code is kept. A zero errno becomes EIO, so a failed write can never
    // leave the error at 0, which reads as success.
    if (!profileWriteInt(gIniPath, section, key, value) && firstError == 0) firstError = errno != 0 ? errno : EIO;
}

bool saveSettings() {
    // Every write is tried even after one fails.
    int error = 0;
    writeSetting("config", "se", gIniVolumes[0], error);
    writeSetting("config", "mu", gIniVolumes[1], error);
    // The position is written only while the saved position is in use; no other setting is written
    // back here.
    if (gUseWindowPos) {
        writeSetting("setup", "winx", gWindowPos[0], error);
        writeSetting("setup", "winy", gWindowPos[1], error);
    }
    // All failures share this one box.
    if (error != 0) showWriteFailure(gIniPath, error);
    return error == 0;
}
