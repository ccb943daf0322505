// adventurers/zazuru_actions.h: what the archer's routines decide by rule.
#pragma once
#include <cstdint>

// The attack kind of the arrow loosed after a draw of charge ticks: a level
// every 45 ticks, the fifth and above all the strongest. Pure.
int32_t zazuruShotKind(int32_t charge);
