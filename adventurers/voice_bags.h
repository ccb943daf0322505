// adventurers/voice_bags.h: the shuffled bags the adventurers' voice clips
// are drawn from, so a line does not repeat too soon. Private to
// adventurers/.
#pragma once
#include <cstdint>

// Voices without tiring repeats: pickShuffledK returns 0..K-1 from the
// shared K-clip bag: each value three times in every 3K picks, the order
// shuffled afresh for each pass.
int32_t pickShuffled2();
int32_t pickShuffled3();
int32_t pickShuffled4();
int32_t pickShuffled5();
int32_t pickShuffled6();
int32_t pickShuffled7();
int32_t pickShuffled8();
// The same by size (2..8); any other size returns 0 and draws nothing.
int32_t pickShuffled(int32_t size);
// One of count clips (2..8) by its bag, played as the voice.
void playBagVoice(const char* const* clips, int32_t count);
