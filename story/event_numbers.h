// story/event_numbers.h: the events only the story's own code starts by
// name (those other folders start are in story/story.h). Private to story/.
#pragma once

#include "story/story_state.h"

// The end of a stretch and the loop: a payment failed, the stretch's end, the new loop.
constexpr EventNumber EVENT_PAYMENT_FAILED = {0, 1};
constexpr EventNumber EVENT_NEW_LOOP = {0, 2};
constexpr EventNumber EVENT_STRETCH_END = {0, 3};
// The scenes after the story's last payment, in order.
constexpr EventNumber EVENT_FINALE_FIRST = {1, 20};
constexpr EventNumber EVENT_FINALE_SECOND = {1, 21};
constexpr EventNumber EVENT_FINALE_LAST = {1, 22};
// The story's item delivery on the town map.
constexpr EventNumber EVENT_DELIVERY = {12, 20};
