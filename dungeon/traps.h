// dungeon/traps.h: the floor's traps: the watch over them every field frame
// and what each kind does when it springs (triggerTrap, in the front door).
#pragma once

// Springs every trap of the floor plan the controlled character has come
// within reach of (an unarmed one only under floor condition 21), and lets
// Rerado sense a trap chest close by. Once per field frame after the
// floor-start countdown.
void checkTrapProximity();
