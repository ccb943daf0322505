// platform/step_times.h: wall-clock marks of the start-up's steps, for
// measuring where a start-up's time goes. Off unless the environment sets
// TOLLI_STEP_TIMES; then each mark writes "step-time <thread> <name> <ms>"
// to stderr, <ms> counted from the program's first static set-up (before
// main) and <thread> "main" or "worker". Any thread. Never read by the game.
#pragma once

void stepTimeMark(const char* name);
