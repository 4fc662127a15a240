#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "language.h"

// Saving the picture: the file's name and the messages. Writing the file is the platform's.

// "orbitrax-YYYYMMDD-HHMMSS.png" for the given local time; from the second try on the name
// takes a suffix "-2", "-3", ... so an earlier picture of the same second is kept.
std::string PictureFileName(int32_t year, int32_t month, int32_t day, int32_t hour,
                            int32_t minute, int32_t second, int32_t attempt);
// "Obrázek uložen: <path>".
std::string PictureSavedMessage(std::string_view path, TLanguage language = TLanguage::Czech);
// "Obrázek nelze uložit: <reason>".
std::string PictureFailedMessage(std::string_view reason, TLanguage language = TLanguage::Czech);
