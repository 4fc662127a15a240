/*
 * Reads the program's arguments in two passes and builds the texts of the help, the version and
 * the errors. A first scan looks only for the language, because the full reading words its errors
 * as it goes. That reading then checks the values, gathers Qt's options in one plain form and
 * settles on a single action at the end. Nothing is printed and the program is not ended here: the
 * outcome, a refusal included, goes back to the caller in a TCommandLine. Refused arguments pass
 * through the escaping functions before they enter an error.
 */
#include "cmdline.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "calendar.h"
#include "catalogue.h"
#include "info.h"
#include "keyboard.h"
#include "places.h"

namespace {

// The options in the help: the option, the word for its value ("DATUM"; none for an option
// without one; in brackets where the value may be left out), and what it does, a line a line.
struct TOptionHelp {
    std::string_view Option;
    TText Value;
    bool OptionalValue = false;
    TText Description;
};

// clang-format off
constexpr TOptionHelp OptionsHelp[] = {
    {"-h, --help", {}, false, N_("tato nápověda")},
    {"--version", {}, false, N_("verze programu")},
    // Translators: the lines of a description stand under one another as they are; keep them
    // within 58 characters.
    {"--datum", N_("DATUM"), false,
     N_("začít se skutečnými polohami těles v daný okamžik místního času:\n"
        "2020-12-21 nebo 2020-12-21T17:14 (také 21. 12. 2020 17:14),\n"
        "od 1. 1. 1000 do 31. 12. 3000; bez této volby (a bez kláves t, d)\n"
        "jsou polohy a rychlosti těles schematické")},
    {"--vychozi", {}, false,
     N_("začít s výchozím písmem, drahami, popisky a stavovým řádkem\n"
        "místo zapamatovaných")},
    {"--poloha", N_("DATUM"), true,
     N_("bez okna vypsat ekliptikální délky těles (J2000, ve stupních)\n"
        "v daný okamžik, bez data teď")},
    {"--obloha", N_("DATUM"), true,
     N_("bez okna vypsat oblohu z místa: výšku a azimut Slunce, Měsíce\n"
        "a planet, východ, kulminaci a západ v místním čase, elongaci\n"
        "a viditelnost (sloupce oddělené tabulátorem), bez data teď")},
    {"--misto", N_("MÍSTO"), false,
     N_("místo pozorování: město (Praha, Brno, Bratislava, Londýn …)\n"
        "nebo šířka a délka ve stupních (49.19,16.61); bez volby\n"
        "okno ukáže zapamatované místo a --obloha Prahu")},
    {"--jazyk", N_("JAZYK"), false,
     N_("jazyk textů: cs (čeština), sk (slovenčina), en (angličtina);\n"
        "bez volby jazyk zvolený v nabídce, jinak podle prostředí\n"
        "(LANGUAGE, LC_ALL, LC_MESSAGES, LANG)")},
    {"-platform", N_("název"), false, N_("platforma Qt (např. xcb, wayland, offscreen)")},
    {"-display", N_("displej"), false, N_("displej X11 (např. :1)")},
};
// clang-format on

// Where the descriptions of the options begin.
constexpr size_t OptionColumn = 20;

// The characters of UTF-8 text: its bytes but those that continue a character.
size_t Characters(std::string_view text) {
    // A continuing byte has the form 10xxxxxx, so masking with 0xC0 leaves 0x80; the other bytes
    // each start a character. "název" is six bytes and counts as five, which keeps the help's
    // columns straight.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// "--jazyk en" or "--jazyk=en" anywhere: the language of the help and the errors, which the
// full reading below may still find at fault.
std::optional<TLanguage> AskedLanguage(int argc, const char* const* argv) {
    // The last code that LanguageOfCode knows wins, and an unknown one leaves the earlier choice:
    // "--jazyk en --jazyk xx" gives English here, and the full reading then refuses "xx" in
    // English.
    std::optional<TLanguage> asked;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg(argv[i]);
        if (arg.starts_with("--")) {
            arg.remove_prefix(2);
        } else if (arg.starts_with("-")) {
            arg.remove_prefix(1);
        } else {
            continue;
        }
        // The index does not move past the value: the next round sees it as an argument of its own
        // and skips it if it has no dash.
        if (arg == "jazyk" && i + 1 < argc) {
            if (const auto l = LanguageOfCode(argv[i + 1])) asked = l;
        } else if (arg.starts_with("jazyk=")) {
            if (const auto l = LanguageOfCode(arg.substr(6))) asked = l;
        }
    }
    return asked;
}

// Qt's own options that QApplication takes out of the command line: those followed by a value,
// and those without one. Qt reads them with one dash or two.
constexpr std::string_view QtValueOptions[] = {"platform",
                                               "platformpluginpath",
                                               "platformtheme",
                                               "plugin",
                                               "qwindowgeometry",
                                               "geometry",
                                               "qwindowicon",
                                               "icon",
                                               "qwindowtitle",
                                               "title",
                                               "session",
                                               "display",
                                               "name",
                                               "style",
                                               "stylesheet",
                                               "qmljsdebugger",
                                               "dialogs"};
// These match only when no "=value" is attached; "-reverse=1" falls through to the unknown option
// error.
constexpr std::string_view QtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb"};

// Qt reads a style sheet whole before the window shows, from whatever the name leads to: a
// device such as /dev/zero would fill the memory.
constexpr std::uintmax_t MaxStyleSheetSize = 1024 * 1024;

// The length N comes from the array itself, so a name can be added to a table without a count to
// keep in step. The comparison is exact, case included.
template <size_t N>
bool IsOneOf(std::string_view name, const std::string_view (&names)[N]) {
    for (std::string_view n : names) {
        if (n == name) return true;
    }
    return false;
}

// The kind of file is asked before its size, so a device or a directory is refused without being
// opened. Both questions take an error_code: a missing or unreadable path gives false where the
// other overloads would throw. A file of exactly 1048576 bytes still passes.
bool IsUsableStyleSheet(std::string_view path) {
    std::error_code error;
    const std::filesystem::path file{std::string(path)};
    if (!std::filesystem::is_regular_file(file, error)) return false;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    return !error && size <= MaxStyleSheetSize;
}

// The length of the valid UTF-8 sequence at the start of `s` and its code point, or 0.
size_t DecodeUtf8(std::string_view s, char32_t& c) {
    // The caller must pass at least one byte, since the first is read unchecked; Printable's loop
    // sees to that. When the result is 0, `c` may hold a half-built value and must not be used.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(0);
    size_t length = 0;
    if (b < 0x80) {
        c = b;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        c = b & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before the loop reads the bytes it
    // lacks.
    if (s.size() < length) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
        // Six bits come from each continuing byte. "č" is C4 8D: the lead leaves 4, and 4 * 64 +
        // 0x0D is 0x10D.
        c = (c << 6) | (byte(k) & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode's last are no UTF-8.
    constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    // Least is indexed by the length in bytes. E0 80 80 decodes to 0, below 0x800, and is refused
    // as overlong; ED A0 80 gives the surrogate 0xD800; F4 90 80 80 gives 0x110000, past the last
    // code point.
    if (c < Least[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
    return length;
}

}  // namespace

// Like the date's: "neznámé místo „Brnoo“: zadejte …".
std::string BadPlaceArgument(std::string_view value, TLanguage language) {
    // The general text is reused for its second half: what stands before its first colon gives way
    // to the sentence with the refused value, and the colon itself is kept. A translation without
    // a colon is appended whole after ": ".
    std::string_view why = Tr(language, BadPlaceText);
    const size_t colon = why.find(':');
    std::string out = Tr(language, "neznámé místo „%1“", Quoted(value));
    if (colon != std::string_view::npos) {
        why.remove_prefix(colon);
    } else {
        out += ": ";
    }
    return out.append(why);
}

// The core's answer to a bad date, which names the accepted forms and the range, with the
// refused text put in: "neplatné datum „2020-13-01“: zadejte …".
std::string BadDateArgument(std::string_view value, TLanguage language) {
    return Tr(language, "neplatné datum „%1“: %2", Quoted(value), DateFormsText(language));
}

// Works character by character, so valid text such as "č" goes out unchanged, while an escape byte
// followed by "[31m" becomes "\x1b[31m" in plain letters. A backslash is not escaped itself, so
// the result is for reading and cannot be turned back into the original.
std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t c = 0;
        size_t length = DecodeUtf8(text, c);
        // C0 and C1 controls and DEL steer the terminal; they are shown, not sent.
        const bool control = length != 0 && (c < 0x20 || (c >= 0x7F && c <= 0x9F));
        if (length != 0 && !control) {
            out.append(text.substr(0, length));
        } else {
            // An invalid byte is escaped alone and the decoding starts again at the next one, so
            // one bad byte does not swallow the good text after it. A control of two bytes, such
            // as C2 85, comes out as "\xc2\x85".
            if (length == 0) length = 1;
            for (size_t k = 0; k < length; ++k) {
                char escaped[8];
                // Through unsigned char first: a negative char would widen to eight hex digits
                // instead of two.
                std::snprintf(escaped, sizeof escaped, "\\x%02x",
                              static_cast<unsigned>(static_cast<unsigned char>(text[k])));
                out += escaped;
            }
        }
        text.remove_prefix(length);
    }
    return out;
}

// Splits at line breaks and tabs and escapes the pieces between them, so other controls, a
// carriage return among them, are still written as \xNN. After a final line break one more round
// adds an empty piece and returns.
std::string PrintableMessage(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (;;) {
        const size_t end = text.find_first_of("\n\t");
        out += Printable(text.substr(0, end));
        if (end == std::string_view::npos) return out;
        out += text[end];
        text.remove_prefix(end + 1);
    }
}

// The length is counted before the escaping, so 64 control bytes may still grow to 256 characters.
// Text of exactly 64 characters stays whole; only the start of a 65th brings the cut and the "…".
std::string Quoted(std::string_view text) {
    size_t characters = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        // A cut between the bytes of one character would leave a stray byte to escape.
        if ((static_cast<unsigned char>(text[k]) & 0xC0) == 0x80) continue;
        if (characters++ == MaxQuoted) return Printable(text.substr(0, k)) + "…";
    }
    return Printable(text);
}

// The error number is a parameter because errno may change with any later library call; the caller
// has to keep it from the failed write. A number without a wording of its own is shown as it is, 5
// as "chyba č. 5".
std::string WriteErrorLine(int error, TLanguage language) {
    std::string why;
    switch (error) {
        case ENOSPC:
            why = Tr(language, "na zařízení není volné místo");
            break;
        case EPIPE:
            why = Tr(language, "čtenář výstup zavřel");
            break;
        case EBADF:
            why = Tr(language, "výstup je zavřený");
            break;
        default:
            why = Tr(language, "chyba č. %1", std::to_string(error));
            break;
    }
    return Tr(language, "orbitrax: na standardní výstup nelze zapsat: %1", why);
}

TCommandLine ParseCommandLine(int argc, const char* const* argv, TLanguage localeLanguage) {
    TCommandLine c;
    // Must come before the loop, since `fail` words its message in this language at once, even
    // when --jazyk stands after the faulty argument.
    c.askedLanguage = AskedLanguage(argc, argv);
    const TLanguage l = c.askedLanguage.value_or(localeLanguage);
    c.language = l;
    // QApplication takes the first element for the program's name, so one is put in even when argv
    // is empty.
    c.qtArgs.emplace_back(argc > 0 ? argv[0] : "orbitrax");
    bool help = false;
    bool version = false;
    bool positions = false;
    bool sky = false;
    // Kept apart from c.date until the end, so that --datum may stand before or after --poloha and
    // --obloha without either overwriting the other.
    std::string positionsDate;
    std::string skyDate;
    // Only the first fault is kept, but the reading goes on: a later --help or --version still has
    // to be found, as it outranks the error.
    auto fail = [&](const std::string& text) {
        if (c.error.empty()) c.error = Tr(l, "orbitrax: %1 (viz orbitrax --help)", text);
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "-h" || arg == "--help" || arg == "--help-all") {
            help = true;
            continue;
        }
        if (arg == "--version") {
            version = true;
            continue;
        }
        // A lone "-", an empty argument and a plain word end here. The length check also guards
        // the reading of arg[1] below.
        if (arg.size() < 2 || arg[0] != '-') {
            fail(Tr(l, "neočekávaný argument „%1“", Quoted(arg)));
            continue;
        }
        std::string_view name = arg.substr(arg[1] == '-' ? 2 : 1);
        std::string_view value;
        bool hasValue = false;
        // Only the first "=" divides, so a value may contain more of them. "--datum=" has a value,
        // an empty one, and does not take the next argument.
        if (const size_t eq = name.find('='); eq != std::string_view::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        if (name == "vychozi" && !hasValue) {
            c.defaults = true;
            continue;
        }
        if (name == "datum" || name == "poloha" || name == "obloha") {
            const bool poloha = name == "poloha";
            const bool obloha = name == "obloha";
            const bool table = poloha || obloha;
            // --datum takes whatever follows, while the two tables leave an argument with a dash
            // alone: in "--poloha --datum 2020-12-21" the second option is read on its own and
            // supplies the date.
            if (!hasValue && i + 1 < argc && (!table || argv[i + 1][0] != '-')) {
                value = argv[++i];
                hasValue = true;
            }
            if (!hasValue && !table) {
                fail(Tr(l, "volbě „%1“ chybí hodnota", Quoted(arg)));
                continue;
            }
            if (hasValue && !ParseCivil(value)) {
                fail(BadDateArgument(value, l));
                continue;
            }
            (poloha ? positionsDate : obloha ? skyDate : c.date) = std::string(value);
            // Reached only with an accepted date or with none. A repeated option replaces the
            // earlier date, so a second --poloha without one clears it and --datum's counts again.
            positions = positions || poloha;
            sky = sky || obloha;
            continue;
        }
        if (name == "misto") {
            // A place may begin with a minus: "-33.87,151.21".
            if (!hasValue && i + 1 < argc) {
                value = argv[++i];
                hasValue = true;
            }
            if (!hasValue) {
                fail(Tr(l, "volbě „%1“ chybí hodnota", Printable(arg)));
                continue;
            }
            if (!ParsePlace(value)) {
                fail(BadPlaceArgument(value, l));
                continue;
            }
            c.place = std::string(value);
            continue;
        }
        if (name == "jazyk") {
            if (!hasValue && i + 1 < argc) {
                value = argv[++i];
                hasValue = true;
            }
            if (!hasValue) {
                fail(Tr(l, "volbě „%1“ chybí hodnota", Quoted(arg)));
                continue;
            }
            // Only the check is made here; AskedLanguage has already stored the language, so
            // nothing is assigned.
            if (!LanguageOfCode(value)) {
                fail(Tr(l, "neznámý jazyk „%1“: zadejte cs, sk nebo en", Quoted(value)));
                continue;
            }
            continue;
        }
        if (IsOneOf(name, QtFlagOptions) && !hasValue) {
            c.qtArgs.push_back("-" + std::string(name));
            continue;
        }
        if (!IsOneOf(name, QtValueOptions)) {
            fail(Tr(l, "neznámá volba „%1“", Quoted(arg)));
            continue;
        }
        // The next argument is taken even when it begins with a dash, as a geometry such as "-0+0"
        // does.
        if (!hasValue) {
            if (i + 1 >= argc) {
                fail(Tr(l, "volbě „%1“ chybí hodnota", Quoted(arg)));
                continue;
            }
            value = argv[++i];
        }
        if (name == "qmljsdebugger") {
            c.qtArgs.push_back("-qmljsdebugger=" + std::string(value));  // Qt reads only this form
            continue;
        }
        if (name == "stylesheet" && !IsUsableStyleSheet(value)) {
            fail(Tr(l, "šablona stylů „%1“ není běžný soubor do 1 MiB", Quoted(value)));
            continue;
        }
        // An empty name would be no platform, or no display, and its failure blamed elsewhere.
        if ((name == "platform" || name == "display") && value.empty()) {
            fail(Tr(l, "volba „-%1“ potřebuje neprázdnou hodnotu", name));
            continue;
        }
        // Copies for HasDisplay and NoDisplay, which decide on and name the platform or display;
        // of repeated options the last one stays.
        if (name == "platform") c.platform = std::string(value);
        if (name == "display") c.display = std::string(value);
        // Name and value become two elements: "--style=fusion" is passed on as "-style" and
        // "fusion".
        c.qtArgs.push_back("-" + std::string(name));
        c.qtArgs.emplace_back(value);
    }
    // `error` may be filled even when the help or the version wins, so the caller has to go by
    // `action`.
    if (help) {
        c.action = TAction::ShowHelp;
    } else if (version) {
        c.action = TAction::ShowVersion;
    } else if (!c.error.empty()) {
        c.action = TAction::Error;
    } else if (positions) {
        c.action = TAction::PrintPositions;
        // The table's own date beats --datum's. In "--poloha --obloha 2020-12-21" the positions
        // win and the date of --obloha is dropped, which leaves the present.
        if (!positionsDate.empty()) c.date = positionsDate;
    } else if (sky) {
        c.action = TAction::PrintSky;
        if (!skyDate.empty()) c.date = skyDate;
    }
    return c;
}

TLanguage LocaleLanguage() {
    // A view cannot be made from a null pointer, so an unset variable reads as empty. The views
    // point into the environment and hold only while it is unchanged.
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string_view(value != nullptr ? value : "");
    };
    return LanguageOfLocale(
        {variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")});
}

std::string CommandLineHelp(TLanguage l) {
    std::string out(Tr(l,
                       "Orbitrax – animovaný schematický model sluneční soustavy: Slunce, devět "
                       "planet\na patnáct měsíců na skloněných kruhových drahách."));
    out.append("\n\n").append(Tr(l, "Spuštění: orbitrax [volby]"));
    out.append("\n\n").append(Tr(l, "Klávesy a myš v okně:")).push_back('\n');
    out.append(ReplaceLineBreaks(HelpTextIn(l), "\n"));
    out.append("\n\n").append(Tr(l, "Volby:")).push_back('\n');
    for (const TOptionHelp& o : OptionsHelp) {
        std::string syntax(o.Option);
        if (!o.Value.Empty()) {
            syntax.append(o.OptionalValue ? " [" : " ").append(Tr(l, o.Value));
            if (o.OptionalValue) syntax.push_back(']');
        }
        std::string line = "  " + syntax;
        // Two spaces at least before the description; a longer option stands on a line of its
        // own.
        const size_t width = Characters(line);
        // "  --poloha [DATUM]" is 18 characters wide and just fits with its two spaces; at 19 the
        // description moves to the next line. The test also keeps the subtraction below from
        // wrapping round, as both numbers are unsigned.
        if (width + 2 > OptionColumn) {
            line += '\n' + std::string(OptionColumn, ' ');
        } else {
            line.append(OptionColumn - width, ' ');
        }
        std::string_view rest = Tr(l, o.Description);
        // `line` holds the option in the first round and twenty spaces in the later ones, so the
        // lines of a description stand under one another.
        for (;;) {
            const size_t end = rest.find('\n');
            out.append(line).append(rest.substr(0, end)).push_back('\n');
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
            line.assign(OptionColumn, ' ');
        }
    }
    out.append(Tr(l,
                  "Další standardní volby Qt (-style, -geometry, -reverse …) platí jako v "
                  "každém programu Qt."));
    out.push_back('\n');
    return out;
}

// The first piece is made a std::string because two character arrays cannot be joined with +.
std::string VersionLine() { return std::string("Orbitrax ") + Version + "\n"; }
