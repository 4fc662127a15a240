/*
 * Turns a two-finger pinch into wheel notches and builds the help message, which gains the gesture
 * lines once touch is in use. Those lines are joined for each language on the first request and
 * kept, so the views handed out stay valid while the program runs.
 */
#include "touch.h"

#include <array>
#include <cmath>

#include "catalogue.h"
#include "info.h"
#include "keyboard.h"

namespace {

// The wheel's factor per notch (mouse.cpp): a pinch to 1.1 times the distance is one notch.
const double NotchLog = std::log(1.1);

}  // namespace

namespace {

constexpr TText TouchHelpLines[] = {
    N_("Dotyk:"),
    N_("    klepnutí na těleso: do středu a jeho údaje · dvojí klepnutí: pozastavit a spustit"),
    N_("    tažení prstem: otáčení a délka průmětu · dva prsty: roztažení a sevření měřítko,"),
    N_("    posun oběma prsty: posun · dlouhý stisk, tlačítko vpravo nahoře: nabídka všech "
       "příkazů"),
};

const std::string& TouchHelpString(TLanguage language) {
    static const auto texts = [] {
        std::array<std::string, LanguageCount> out;
        for (const TLanguage l : AllLanguages) {
            std::string& text = out[static_cast<size_t>(l)];
            for (const TText& line : TouchHelpLines) {
                // The address tells the first line, which gets no break before it.
                if (&line != TouchHelpLines) text.push_back(InfoLineBreak);
                text.append(Tr(l, line));
            }
        }
        return out;
    }();
    return texts[static_cast<size_t>(language)];
}

}  // namespace

std::string_view TouchHelpTextIn(TLanguage language) { return TouchHelpString(language); }

const std::string_view TouchHelpText = TouchHelpString(TLanguage::Czech);

// Notches of successive moves add up to those of the whole pinch: 100 to 121 gives 2, 121 back to
// 100 gives -2.
double PinchNotches(double fromDistance, double toDistance) {
    // The negated comparisons catch NaN as well as zero and negative distances.
    if (!(fromDistance > 0.0) || !(toDistance > 0.0) || !std::isfinite(fromDistance) ||
        !std::isfinite(toDistance))
        return 0.0;
    return std::log(toDistance / fromDistance) / NotchLog;
}

std::string HelpMessage(const TTouchState& touch, TLanguage language) {
    std::string text(HelpTextIn(language));
    if (touch.InUse) {
        text += InfoLineBreak;
        text += TouchHelpTextIn(language);
    }
    return text;
}
