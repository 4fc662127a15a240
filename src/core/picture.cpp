/*
 * Composes a picture's file name from its time and attempt number, and words the outcome by
 * setting a path or reason into a translated text.
 */
#include "picture.h"

#include <cstdio>

#include "catalogue.h"

std::string PictureFileName(int32_t year, int32_t month, int32_t day, int32_t hour,
                            int32_t minute, int32_t second, int32_t attempt) {
    // Even six int32_t values of 11 characters each, with the 10 fixed characters and the
    // terminator, need only 77 bytes.
    char name[96];
    std::snprintf(name, sizeof name, "orbitrax-%04d%02d%02d-%02d%02d%02d", year, month, day, hour,
                  minute, second);
    std::string out = name;
    // Attempt 1 or lower adds nothing; attempt 2 turns orbitrax-20260305-070809 into
    // orbitrax-20260305-070809-2.
    if (attempt > 1) out += "-" + std::to_string(attempt);
    return out + ".png";
}

std::string PictureSavedMessage(std::string_view path, TLanguage language) {
    return Tr(language, "Obrázek uložen: %1", path);
}

std::string PictureFailedMessage(std::string_view reason, TLanguage language) {
    return Tr(language, "Obrázek nelze uložit: %1", reason);
}
