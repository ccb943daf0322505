// shop/record_services.cpp: the services through which other folders change
// the shop's records (the scene's day phase, ticks and start, the day end's
// verdict, the item list's use panel), each the lines it replaced.
#include "shop/shop.h"

void startNightTalk() { gShopDayPhase = 1; }

void advanceNightTalk() { gShopDayPhase++; }

void endNightTalk() { gShopDayPhase = 0; }

void restartFieldTicks(int32_t ticks) { gFieldTicks = ticks; }

void countFieldTick() { gFieldTicks++; }

void setShopSceneStart(int32_t sequence) { gShopSequence = sequence; }

void clearDayEndVerdict() { gDayEndUnpaid = gDayEndFinal = 0; }

void setItemUseNothingRecovered(int32_t nothing) { gItemList.panelKey = nothing; }
