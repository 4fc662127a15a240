#include "status.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "calendar.h"
#include "canvas.h"
#include "catalogue.h"
#include "datemode.h"
#include "format.h"
#include "lookup.h"
#include "state.h"
#include "wrap.h"

namespace {

constexpr int64_t StatusLeft = 10;
// The top of the line, this far above the bottom edge: the 11-pixel font and a small margin.
constexpr int64_t StatusRise = 22;
constexpr std::string_view Separator = " · ";
// Between the rows of a status line wrapped on a narrow surface, as between message lines.
constexpr int64_t StatusRowStep = 15;

// Czech numbers take one of three forms of the noun: 1; 2 to 4; the rest (0, 5 to 20, ...),
// the sign aside. Slovak takes the same three, English the first and one other: each form is a
// text of the catalogue of its own.
int PluralForm(int64_t n) {
    const uint64_t a = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    if (a == 1) return 0;
    if (a >= 2 && a <= 4) return 1;
    return 2;
}

}  // namespace

int64_t WholeDays(double days) {
    if (std::isnan(days)) return 0;
    // 2^63 is exact in double; anything at or beyond it saturates.
    constexpr double Limit = 9223372036854775808.0;
    if (days >= Limit) return std::numeric_limits<int64_t>::max();
    if (days <= -Limit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::trunc(days));
}

namespace {

// Appends the elapsed days without allocating once `out` has room.
void AppendElapsed(std::string& out, int64_t days, TLanguage language) {
    static constexpr TText Forms[] = {
        // Translators: the days passed since the start, for 1 (and -1).
        N_("uplynul %1 den"),
        // Translators: the days passed since the start, for 2 to 4 (and -2 to -4).
        N_("uplynuly %1 dny"),
        // Translators: the days passed since the start, for 0, 5 and more (and below -4).
        N_("uplynulo %1 dní"),
    };
    char number[24];
    const auto end = std::to_chars(number, number + sizeof number, days).ptr;
    AppendTr(out, language, Forms[PluralForm(days)],
             {std::string_view(number, static_cast<size_t>(end - number))});
}

std::string Head(const TState& s, const TStatusKey& k) {
    const TLanguage l = k.Language;
    std::string text;
    if (k.Centre >= 0) {
        AppendTr(text, l, "%1 ve středu",
                 {Tr(l, s.Planets[static_cast<size_t>(k.Centre)].NameText)});
    } else {
        AppendTr(text, l, "volný střed");
    }
    text.append(Separator);
    if (k.Running && k.RealTime) {
        AppendTr(text, l, "reálný čas");
    } else if (k.Running) {
        const double perSecond = k.DaysPerTick * 1000.0 / k.Interval;
        AppendTr(text, l, "%1 dne/snímek", {FloatToStrF(k.DaysPerTick, 1, s.DecimalSeparator)});
        text.append(Separator);
        AppendTr(text, l, "%1 dne/s", {FloatToStrF(perSecond, 1, s.DecimalSeparator)});
    } else {
        AppendTr(text, l, "pozastaveno");
    }
    text.append(Separator);
    return text;
}

// The date and time in place of the elapsed days: "21. 12. 2020 17:14".
void AppendDate(std::string& out, int64_t minute) {
    const double jd = UnixEpochJd + (static_cast<double>(minute) + 0.5) / 1440.0;
    AppendCivil(out, CivilFromJd(jd));
}

// What stands between the head and the tail.
void AppendMiddle(std::string& out, const TStatusKey& k) {
    if (k.DateMode) {
        AppendDate(out, k.DateMinute);
    } else {
        AppendElapsed(out, k.ElapsedDays, k.Language);
    }
}

std::string Tail(const TState& s, const TStatusKey& k) {
    const TLanguage l = k.Language;
    std::string text;
    text.append(Separator);
    AppendTr(text, l, "interval %1 ms", {IntToStr(k.Interval)});
    text.append(Separator);
    AppendTr(text, l, "měřítko %1", {FloatToStrF(k.ProjScale, 7, s.DecimalSeparator)});
    if (!k.DateMode) text.append(Separator).append(Tr(l, "t – skutečné polohy"));
    text.append(Separator).append(Tr(l, "h – nápověda"));
    if (k.MenuHint) text.append(Separator).append(Tr(l, "pravý klik – nabídka"));
    return text;
}

}  // namespace

std::string ElapsedText(int64_t days, TLanguage language) {
    std::string text;
    AppendElapsed(text, days, language);
    return text;
}

TStatusKey StatusKeyOf(const TState& s) {
    TStatusKey k;
    k.Centre = FollowedPlanet(s);
    k.Running = s.Running;
    k.RealTime = RealTimeRunning(s);
    k.DaysPerTick = s.DaysPerTick;
    k.Interval = s.Interval;
    k.ElapsedDays = WholeDays(s.Status.ElapsedDays);
    k.ProjScale = s.View.ProjScale;
    k.DateMode = s.Date.On;
    k.MenuHint = s.Status.MenuHint;
    k.Language = s.Language;
    if (k.DateMode) {
        const TCivil c = ShownCivil(s);
        k.DateMinute = DaysFromCivil(c.Year, c.Month, c.Day) * 1440 + c.Hour * 60 + c.Minute;
    }
    return k;
}

std::string StatusText(const TState& s) {
    const TStatusKey k = StatusKeyOf(s);
    std::string text = Head(s, k);
    AppendMiddle(text, k);
    return text + Tail(s, k);
}

namespace {

void UpdateText(TState& s) {
    TStatusLine& line = s.Status;
    TStatusKey key = StatusKeyOf(s);
    TStatusKey sameDays = line.Key;
    sameDays.ElapsedDays = key.ElapsedDays;
    sameDays.DateMinute = key.DateMinute;
    const bool stale =
        line.Text.empty() || !(key == sameDays) || line.Separator != s.DecimalSeparator;
    if (stale) {
        line.Head = Head(s, key);
        line.Tail = Tail(s, key);
        line.Separator = s.DecimalSeparator;
        // Room for the longest day count, so passing days never reallocates.
        line.Text.reserve(line.Head.size() + line.Tail.size() + 48);
        line.Middle.reserve(48);
    }
    if (stale || key.ElapsedDays != line.Key.ElapsedDays || key.DateMinute != line.Key.DateMinute) {
        line.Middle.clear();
        AppendMiddle(line.Middle, key);
        line.Text.clear();
        line.Text.append(line.Head).append(line.Middle).append(line.Tail);
        line.Key = key;
    }
}

// The head without the separator it ends in, the tail without the one it starts with.
std::string_view HeadPart(const TStatusLine& line) {
    std::string_view head = line.Head;
    if (head.ends_with(Separator)) head.remove_suffix(Separator.size());
    return head;
}
std::string_view TailPart(const TStatusLine& line) {
    std::string_view tail = line.Tail;
    if (tail.starts_with(Separator)) tail.remove_prefix(Separator.size());
    return tail;
}

// The middle's three parts: up to its last digit, the last digit, and what follows it (all of
// the middle in the first where it has no digit).
struct TMiddleParts {
    std::string_view Head;
    std::string_view Digit;
    std::string_view Tail;
};
TMiddleParts MiddleParts(std::string_view middle) {
    const size_t last = middle.find_last_of("0123456789");
    if (last == std::string_view::npos) return {middle, {}, {}};
    return {middle.substr(0, last), middle.substr(last, 1), middle.substr(last + 1)};
}

}  // namespace

void LayOutStatus(TCanvas& canvas, TState& s) {
    TStatusLine& line = s.Status;
    const int64_t bottom = int64_t{s.SurfaceHeight} - s.Touch.BottomInset;
    line.Top = bottom;
    line.Rows = 0;
    line.InParts = false;
    if (!line.Shown) return;
    UpdateText(s);
    const int64_t width = int64_t{s.SurfaceWidth} - s.Touch.RightInset - 2 * StatusLeft;
    const int64_t rise = ScaledTextLength(canvas, StatusRise);
    const int64_t rowStep = ScaledTextLength(canvas, StatusRowStep);
    // Rows whose tops stand at most half the surface's height above the bottom.
    const int64_t room = bottom / 2 - rise;
    if (room < 0 || width <= 0) return;
    const auto maxRows = static_cast<size_t>(std::min<int64_t>(room / rowStep + 1, 1000));
    // Where the platform tells the advances, the line is drawn in parts: a tick that passes a
    // day measures, shapes and repaints just its last digit. The parts meet at spaces, where
    // nothing is kerned, and at the day count's (or the date's) last digit, which the fonts'
    // tabular digits do not kern; each starts where the whole line's layout puts its first
    // glyph, to the 64th of a pixel, so the pixels are the whole line's.
    const TMiddleParts pieces = MiddleParts(line.Middle);
    const int64_t head = canvas.TextAdvance(line.Head);
    const int64_t middleHead = head < 0 ? -1 : canvas.TextAdvance(pieces.Head);
    const int64_t digit = middleHead < 0 ? -1 : canvas.TextAdvance(pieces.Digit);
    const int64_t middleTail = digit < 0 ? -1 : canvas.TextAdvance(pieces.Tail);
    const int64_t middle = middleTail < 0 ? -1 : middleHead + digit + middleTail;
    const int64_t tail = middle < 0 ? -1 : canvas.TextAdvance(line.Tail);
    // A line whose advance leaves room for any overhang fits without measuring it whole.
    constexpr int64_t Overhang = 16;
    const bool parts = tail >= 0;
    const bool oneRow = parts ? (head + middle + tail) / 64 + Overhang <= width
                              : RowLength(canvas, line.Text, width, Separator) == line.Text.size();
    int64_t rows = 1;
    if (oneRow) {
        line.InParts = parts;
        line.HeadAdvance = head;
        line.MiddleAdvance = middle;
        line.MiddleHeadAdvance = middleHead;
        line.MiddleDigitAdvance = digit;
    } else {
        WrapLine(line.HeadRows, canvas, HeadPart(line), width, maxRows, Separator);
        WrapLine(line.MiddleRows, canvas, line.Middle, width, maxRows, Separator);
        WrapLine(line.TailRows, canvas, TailPart(line), width, maxRows, Separator);
        if (!line.HeadRows.Complete || !line.MiddleRows.Complete || !line.TailRows.Complete) return;
        rows = static_cast<int64_t>(line.HeadRows.Rows.size() + line.MiddleRows.Rows.size() +
                                    line.TailRows.Rows.size());
    }
    if (static_cast<size_t>(rows) > maxRows) return;
    line.Rows = rows;
    line.Top = bottom - rise - (rows - 1) * rowStep;
}

void DrawStatus(TCanvas& canvas, const TState& s) {
    const TStatusLine& line = s.Status;
    if (line.Rows == 0) return;
    canvas.SetBrushStyle(TBrushStyle::bsClear);
    canvas.SetFontColor(clStatus);
    int64_t y = line.Top;
    if (line.Rows == 1 && line.InParts) {
        const auto shifted = [&](int64_t at, std::string_view text) {
            if (text.empty()) return;
            canvas.TextOutShifted(StatusLeft + at / 64, y, static_cast<int32_t>(at % 64), text);
        };
        const TMiddleParts pieces = MiddleParts(line.Middle);
        const int64_t digitAt = line.HeadAdvance + line.MiddleHeadAdvance;
        canvas.TextOut(StatusLeft, y, line.Head);
        shifted(line.HeadAdvance, pieces.Head);
        shifted(digitAt, pieces.Digit);
        shifted(digitAt + line.MiddleDigitAdvance, pieces.Tail);
        shifted(line.HeadAdvance + line.MiddleAdvance, line.Tail);
        return;
    }
    if (line.Rows == 1) {
        canvas.TextOut(StatusLeft, y, line.Text);
        return;
    }
    const int64_t rowStep = ScaledTextLength(canvas, StatusRowStep);
    for (const TWrappedLine* part : {&line.HeadRows, &line.MiddleRows, &line.TailRows}) {
        for (const TWrappedLine::TRow& row : part->Rows) {
            canvas.TextOut(StatusLeft, y, part->RowText(row));
            y += rowStep;
        }
    }
}

void PaintStatus(TCanvas& canvas, TState& s) {
    LayOutStatus(canvas, s);
    DrawStatus(canvas, s);
}
