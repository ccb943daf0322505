// engine/sound.h: music, sound effects and voices.
// initSound loads the 21 music tracks ("bgm/" in the working directory) and
// the program's own sound effects ("se/<number>.wav" in the program's
// folder) at start-up; sound is all or
// nothing, so one that fails to load leaves every operation here silent
// until the program ends, as does a machine with no sound device. Scenes
// request effects by number during a tick; updateSound, after every tick,
// starts them (so repeated requests sound once), chooses the music from the
// game's state and steps the music fades. Main thread only.
#pragma once
#include <cstdint>

#include "platform/audio.h"

constexpr int32_t MUSIC_TRACK_COUNT = 21;
constexpr int32_t SOUND_EFFECT_COUNT = 110;
constexpr int32_t MUSIC_FADE_NONE = 0;
constexpr int32_t MUSIC_FADE_OUT = 1;
constexpr int32_t MUSIC_FADE_IN = 2;
constexpr int32_t MUSIC_STOP_ALL = -2;   // the track that stops every playing sound
// Title idle ticks: the music fades out from the first and stops at the second.
constexpr int32_t TITLE_MUSIC_FADE_TICK = 7021;
constexpr int32_t TITLE_MUSIC_STOP_TICK = 7079;

// By track number; paths relative to the working directory (the game folder).
extern const char* const MUSIC_FILES[MUSIC_TRACK_COUNT];
// Effect numbers in slot order; a number may name no file (its slot stays empty).
extern const int32_t SOUND_EFFECT_TABLE[SOUND_EFFECT_COUNT];
// The effect numbers that have a use, as playSoundEffect takes them, named
// for what is heard; where one sound serves several moments its comment
// lists them. Code names an effect only through this table.
enum SoundEffect : int32_t {
    SOUND_NO_FILE = 309,            // in the table, but names no file
    SOUND_CANCEL = 317,             // cancel or back
    SOUND_OBJECT_BREAKS = 318,      // a breakable object or body bursts
    SOUND_THUD = 319,               // a crash, a fall, a dash into a wall, a plain hit
    SOUND_SPLASH = 322,
    SOUND_CONFIRM = 323,
    SOUND_LINE_ANSWERED = 324,      // a spoken line or a page is answered; the payment's stamp
    SOUND_CURSOR = 326,             // cursor move
    SOUND_EXPLOSION = 328,          // a blast, a critical hit, a heavy arm landing, a meteor
    SOUND_SPIT = 330,
    SOUND_SHATTER = 331,            // an item breaks; a brittle attack hits the party
    SOUND_PICKUP = 332,             // an item goes into the bag; a gem is collected
    SOUND_MONEY = 333,              // money paid or received
    SOUND_BONES_RISE = 334,
    SOUND_BONES_FALL = 335,
    SOUND_SHOP_DOOR = 336,          // the heroine comes in from town or leaves by the door
    SOUND_DEFEATED = 337,
    SOUND_SLASH_HIT = 339,          // a blade strikes an enemy
    SOUND_CUT_HIT = 341,            // a cutting attack strikes the party
    SOUND_CHIME = 342,              // after SOUND_ITEM_SHOWN when the day score changes; a critical blow
    SOUND_SWING = 343,              // a swing, a bite, a dash
    SOUND_BOUNCE = 344,
    SOUND_GRASS_CUT = 345,
    SOUND_HOP = 346,
    SOUND_SLAM = 349,               // a charge's, a slam's or a golem's two-armed blow lands
    SOUND_MAGIC_HIT = 350,          // a spell strikes the party
    SOUND_GEM = 351,                // a gem is picked up into the gem queue
    SOUND_CHARGED = 353,
    SOUND_FOOTSTEP = 358,
    SOUND_SPARKS = 359,             // a blocked blow, an attack meeting a wall
    SOUND_HEAVY_LANDING = 360,      // a knocked-back landing, a heavy shake
    SOUND_CLANG = 361,              // a guarded blow, a hard floor object struck
    SOUND_REFUSED = 362,
    SOUND_MENU_OPEN = 363,          // the pause menu opens
    SOUND_SWITCH = 364,             // a floor switch rises
    SOUND_QUAKE = 365,              // a heavy landing that shakes the ground
    SOUND_BLOCK_LANDS = 366,        // a falling arena block lands; a king slime sheds bulk
    SOUND_POWER_GATHERS = 368,      // a summoning, a great spell, a crystal's spin
    SOUND_GATE_OPENS = 369,         // a boss floor's gate opens
    SOUND_BALLOON_TEXT = 370,       // a speech balloon's text changes
    SOUND_PROMPT = 371,             // a prompt opens; a held charge passes a level
    SOUND_BALLOON = 372,            // a speech balloon opens or closes
    SOUND_WHOOSH = 373,             // a leap, a sweep, a fast dash
    SOUND_BEAM_CHARGE = 374,        // an enemy beam gathers
    SOUND_RUSH_START = 378,
    SOUND_ITEM_SHOWN = 379,         // an item or a result is shown; a dodge
    SOUND_CAST = 381,               // a spell is cast; an item is used
    SOUND_SHOT_SMALL = 384,
    SOUND_SHOT_LAUNCH = 385,
    SOUND_COIN = 669,               // one coin of a payment
    SOUND_STAMP = 670,              // the rank is stamped; a burning attack meets a wall
    SOUND_BOARD_SHAKE = 671,
    SOUND_ROAR = 672,               // a mouse boss's roar as it enters
    SOUND_HEAVY_SWING = 673,
    SOUND_ARROW = 674,
    SOUND_THUNDER = 675,            // a thunderbolt; a rush gathering
    SOUND_BEAM_FIRE = 676,          // a beam or a strike lets go
    SOUND_VOLLEY = 677,             // a volley, a black hole opening, a meteor's fall
    SOUND_BURN_HIT = 679,           // a burning attack strikes an enemy
    SOUND_STRIKE = 681,
    SOUND_THRUST = 682,             // a thrust, a barrage, a rapid arm shot
    SOUND_LUNGE = 683,
    SOUND_ORB = 684,                // a seeking orb, a delayed blast, an arm shot
    SOUND_THROW = 686,
    SOUND_VORTEX = 687,
    SOUND_STONE = 688,              // a stone lands; a stone attack meets a wall
    SOUND_GUARD = 689,              // a guard is raised, a stand is taken
    SOUND_CLONE = 690,
    SOUND_BOW = 691,
    SOUND_SPIN = 692,
    SOUND_BEAM = 693,
    SOUND_DARK_SOUL = 694,
    SOUND_SHOT_RAPID = 695,
    SOUND_ICE_PILLAR = 696,
    SOUND_SHOT_BEAM = 697,
    SOUND_SHADOW = 698,
    SOUND_BLACK_HOLE = 699,
    SOUND_BEAM_HUM = 700,
    SOUND_CONDITION_BANNER = 701,
    SOUND_FALLING_ROCK = 704,
    SOUND_BREATH = 705,
    SOUND_GREAT_BOW = 706,          // the great bow is drawn
    SOUND_WARP = 709,
    SOUND_INFO_POPUP = 710,         // an information popup opens or closes
};
// Where the program's effect of a number lives, in the program's folder.
constexpr const char* SOUND_EFFECT_FILE_FORMAT = "se/%d.wav";
bool musicTrackLoops(int32_t track);   // the jingles 10, 11, 13 and 19 play once

struct SoundState {
    int32_t ready;                                   // set only when everything loaded
    AudioSegment music[MUSIC_TRACK_COUNT];
    uint8_t effectRequests[SOUND_EFFECT_COUNT];      // live for one tick
    AudioSegment voice;                              // the clip of playVoice; one at a time
};
extern SoundState gSound;
extern AudioSegment gEffectSegments[SOUND_EFFECT_COUNT];

extern int32_t gCurrentTrack;       // -1 none
extern int32_t gForcedTrack;        // -1 none; set by event scripts
extern int32_t gKeepEventMusic;     // 1: the forced track outlives its event
extern int32_t gMusicFadeRequest;   // MUSIC_FADE_*: taken up by the next update
extern int32_t gMusicFadeDirection; // MUSIC_FADE_*: the fade that runs
extern int32_t gMusicFadeFrame;     // 0 while no fade runs
extern int32_t gMusicFadeFrames;    // length of a fade, 600 at start
extern float gMusicFadeFactor;      // 1.0 but during the title's fade before the movie
extern int32_t gReportMusicFlag;    // the day report's jingle plays
extern int32_t gBossMusicFlag;      // a boss is on the floor

// What the music choice reads of the scenes, through the readMusicInputs
// hook (engine/scene_hooks.h); without it, the neutral values below.
struct MusicInputs {
    int32_t titleIdleTicks;
    int32_t titleMusicOverride;   // -1: the title's own track
    int32_t runEndTimer;          // a dungeon run's end: its jingle while above 0
    int32_t runEndState;          // 1 defeated
    int32_t specialMusicTimer;    // track 10 while above 0
    int32_t dungeonIndex;
    int32_t shopOpen;             // the shop floor is open for customers
    int32_t trendBannerShown;     // a trend banner shows at the counter
    int32_t eventMajor;           // the event that runs, -1 none
    int32_t eventMinor;
};

bool initSound();
// Starts decoding every file initSound loads on a worker, at the rate the
// sound device is expected to open at, so start-up can do other work
// meanwhile; initSound takes the result. dropSoundPrefetch waits for the
// worker and frees what it decoded (a start-up that ends before initSound).
void startSoundPrefetch();
void dropSoundPrefetch();
// Requests the effect of that number for the next update; numbers not in
// the table do nothing, as does everything before sound is ready.
void playSoundEffect(int32_t number);
void queueSoundEffectSlot(int32_t slot);
void updateSound();
// Switches the music (MUSIC_STOP_ALL stops everything and keeps the current
// track number); true when a track started.
bool playMusicTrack(int32_t track);
// The music path's volume from the music level and gMusicFadeFactor.
void applyMusicVolume();
// Plays a clip (path relative to the working directory) on the voice path,
// replacing the one before; a file that cannot be loaded shows "file not
// found" with the path and plays nothing.
bool playVoice(const char* path);
void stopVoice();
void fadeOutMusic(int32_t frames);
void fadeInMusic(int32_t frames);
void forceMusicTrack(int32_t track);
void setKeepEventMusic(int32_t flag);
void clearForcedMusic();
bool querySoundStub();   // always false
void unloadSounds();
void shutdownSound();
// The music choice, its fades and the pending effect requests back to a
// fresh process's values; what is loaded stays.
void resetSoundState();

// Volumes in hundredths of a decibel, within AUDIO_VOLUME_SILENT..0.
int32_t clampVolume(int32_t centibels);
// Of an option level 0..9 with the factor k: cos((9 - L) * 1.2566371 / 9) *
// k * 9600 - 9600; level 0 is silence.
int32_t levelVolume(int32_t level, double factor);
// The music volume at a frame of a fade (MUSIC_FADE_OUT or MUSIC_FADE_IN) of
// frames length: a quarter cosine on top of the level's volume.
int32_t fadeVolume(int32_t level, int32_t direction, int32_t frame, int32_t frames);
