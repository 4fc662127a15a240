#pragma once

#include <string>
#include <string_view>
#include <vector>

// The program's command line, read without any Qt object, so the help, the version and the
// errors need no display.

inline constexpr char Version[] = "1.0.0.0";

// PrintPositions is "orbitrax --poloha": the table of the bodies' longitudes, no window.
enum class TAction { Run, ShowHelp, ShowVersion, PrintPositions, Error };

struct TCommandLine {
    TAction action = TAction::Run;
    std::string error;                // for TAction::Error: the one line to print
    std::vector<std::string> qtArgs;  // the program's name and Qt's options, in Qt's own form
    std::string platform;             // the values of -platform and -display, if given
    std::string display;
    // The moment of --datum, or of --poloha, as given (a date that ParseCivil takes); empty for
    // the present (--poloha) or the schematic start (Run).
    std::string date;
    // --vychozi: start from the default choices, which replace the remembered ones.
    bool defaults = false;
};

// The help wins wherever it stands, then the version, then the first error, then --poloha. Qt's
// options are passed on as "-name value", the form every Qt version reads. --poloha takes the
// next argument as its date unless it begins with a dash; without one it takes --datum's.
TCommandLine ParseCommandLine(int argc, const char* const* argv);

// The text of --help: what the program is, its keys and mouse, its options.
std::string CommandLineHelp();
// The line of --version.
std::string VersionLine();

// The error for a --datum or --poloha value that is no date.
std::string BadDateArgument(std::string_view value);

// `text` as it may go to a terminal: control characters and bytes that are no UTF-8 are
// written as \xNN, so an argument cannot move the cursor or recolour the terminal.
std::string Printable(std::string_view text);
