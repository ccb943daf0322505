// tools/item_icon_pictures.h: the item icon sheets for the picture tool,
// following the item table as the game plans its sheets.
#pragma once
#include <cstdint>
#include <filesystem>

// Draws into folder the icon sheets the item table in folder/data/item.txt
// needs and the folder does not hold, counting them into *written; false
// when one cannot be written.
bool drawItemIconSheets(const std::filesystem::path& folder, int32_t* written);
