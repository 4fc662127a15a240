#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language.h"
#include "version.h"

// The program's command line, read without any Qt object, so the help, the version and the
// errors need no display.

inline constexpr char Version[] = ORBITRAX_VERSION;

// PrintPositions is "orbitrax --poloha": the table of the bodies' longitudes, no window;
// PrintSky is "orbitrax --obloha": the sky from the place, no window.
enum class TAction { Run, ShowHelp, ShowVersion, PrintPositions, PrintSky, Error };

struct TCommandLine {
    TAction action = TAction::Run;
    std::string error;                // for TAction::Error: the one line to print
    std::vector<std::string> qtArgs;  // the program's name and Qt's options, in Qt's own form
    std::string platform;             // the values of -platform and -display, if given
    std::string display;
    // The moment of --datum, or of --poloha or --obloha, as given (a date that ParseCivil
    // takes); empty for the present (--poloha, --obloha) or the schematic start (Run).
    std::string date;
    // The place of --misto as given (a text that ParsePlace takes); empty for the remembered
    // or the default one.
    std::string place;
    // --vychozi: start from the default choices, which replace the remembered ones.
    bool defaults = false;
    // --jazyk's language, for this run; and the language the help, the errors and the other
    // lines of the command line are in: that one, else the locale's.
    std::optional<TLanguage> askedLanguage;
    TLanguage language = TLanguage::Czech;
};

// The help wins wherever it stands, then the version, then the first error, then --poloha,
// then --obloha. Qt's options are passed on as "-name value", the form every Qt version reads.
// --poloha and --obloha take the next argument as their date unless it begins with a dash;
// without one they take --datum's. `localeLanguage` is what the locale asks for
// (LanguageOfLocale).
TCommandLine ParseCommandLine(int argc, const char* const* argv,
                              TLanguage localeLanguage = TLanguage::Czech);

// The language the desktop's locale asks for: LanguageOfLocale of the environment.
TLanguage LocaleLanguage();

// The text of --help: what the program is, its keys and mouse, its options.
std::string CommandLineHelp(TLanguage language = TLanguage::Czech);
// The line of --version.
std::string VersionLine();

// The error for a --datum, --poloha or --obloha value that is no date.
std::string BadDateArgument(std::string_view value, TLanguage language = TLanguage::Czech);
// The error for a --misto value that is no place.
std::string BadPlaceArgument(std::string_view value, TLanguage language = TLanguage::Czech);

// `text` as it may go to a terminal: control characters and bytes that are no UTF-8 are
// written as \xNN, so an argument cannot move the cursor or recolour the terminal.
std::string Printable(std::string_view text);
// The same for a message of several lines: its line breaks and tabs stay as they are.
std::string PrintableMessage(std::string_view text);
// An argument quoted in a one-line error: Printable, and cut after its first MaxQuoted
// characters with "…", so a huge argument does not become a huge line.
inline constexpr size_t MaxQuoted = 64;
std::string Quoted(std::string_view text);

// The line for a failed write of standard output (errno `error`), and the status to end with.
std::string WriteErrorLine(int error, TLanguage language = TLanguage::Czech);
inline constexpr int WriteErrorStatus = 1;
