// tests/harness/haggle_rule.h: the haggling rule the first counter lesson
// teaches a newcomer, in the numbers its words give: ask half again the
// good's worth, then a quarter over the offer the buyer's answer names.
#pragma once

constexpr float LESSON_FIRST_ASK = 1.5f;              // of the worth the list shows
constexpr float LESSON_OVER_THE_NAMED_OFFER = 1.25f;  // of the offer his line names
