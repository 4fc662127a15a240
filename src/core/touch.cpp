#include "touch.h"

#include <cmath>

#include "info.h"
#include "keyboard.h"

namespace {

// The wheel's factor per notch (mouse.cpp): a pinch to 1.1 times the distance is one notch.
const double NotchLog = std::log(1.1);

}  // namespace

const std::string_view TouchHelpText =
    "Dotyk:\r"
    "    klepnutí na těleso: do středu a jeho údaje · dvojí klepnutí: pozastavit a spustit\r"
    "    tažení prstem: otáčení a délka průmětu · dva prsty: roztažení a sevření měřítko,\r"
    "    posun oběma prsty: posun · dlouhý stisk, tlačítko vpravo nahoře: nabídka všech příkazů";

double PinchNotches(double fromDistance, double toDistance) {
    if (!(fromDistance > 0.0) || !(toDistance > 0.0) || !std::isfinite(fromDistance) ||
        !std::isfinite(toDistance))
        return 0.0;
    return std::log(toDistance / fromDistance) / NotchLog;
}

std::string HelpMessage(const TTouchState& touch) {
    std::string text(HelpText);
    if (touch.InUse) {
        text += InfoLineBreak;
        text += TouchHelpText;
    }
    return text;
}
