// field/effect_bank_saving.cpp: the effect editor's save command. The game
// folder ships its banks inside the archive, so the folder of the loose bank
// files may not exist yet when the first bank is saved.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "engine/game_folder.h"
#include "field/effect_banks.h"
#include "field/field.h"
#include "platform/window.h"

// "ef", the folder of the bank files and their definition dumps.
static const char EFFECT_FOLDER[] = "ef";

int32_t saveEffectBank(int32_t bank) {
    if ((mkdir(EFFECT_FOLDER, 0777) == 0 || errno == EEXIST) && writeEffectBank(bank)) return 1;
    char path[32];
    snprintf(path, sizeof path, EFFECT_BANK_PATH_FORMAT, (int)(bank + 1));
    char line[96];
    snprintf(line, sizeof line, "the effect bank %s could not be written\n", path);
    writeDebugLog(line);
    showMessageBox(path, "error", MESSAGE_BOX_OK);
    return 0;
}
