#include "datemode.h"

#include <algorithm>
#include <cmath>

#include "bodies.h"
#include "ephemeris.h"
#include "keyboard.h"
#include "state.h"

namespace {

constexpr double SecondsPerDay = 86400.0;

bool IsDateCharacter(char32_t c) {
    return (c >= U'0' && c <= U'9') || c == U'.' || c == U' ' || c == U'-' || c == U':' ||
           c == U'T';
}

void ShowEntry(TState& s, TTime now) {
    SetInfo(s.Info, "Datum: " + s.Date.Entry.Text + "_", now, DateEntryLifetime);
}

void CloseEntry(TState& s) {
    s.Date.Entry.Open = false;
    s.Date.Entry.Text.clear();
}

void CommitEntry(TState& s, TTime now) {
    const std::string text = s.Date.Entry.Text;
    CloseEntry(s);
    if (text.find_first_not_of(' ') == std::string::npos) {
        StartDateMode(s, s.Date.NowJd(), now);
        return;
    }
    const std::optional<TCivil> c = ParseCivil(text);
    if (!c) {
        SetInfo(s.Info, std::string(BadDateText), now);
        return;
    }
    StartDateMode(s, UtFromLocal(*c, s.Date.UtcOffset), now);
}

}  // namespace

double SystemNowJd() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return UnixEpochJd + std::chrono::duration<double>(since).count() / SecondsPerDay;
}

double FirstMomentUt(TUtcOffset offset) { return UtFromLocal(FirstCivil, offset); }

double LastMomentUt(TUtcOffset offset) {
    // The whole last minute belongs to the range.
    return UtFromLocal(LastCivil, offset) + 59.0 / SecondsPerDay;
}

std::optional<double> ParseDateArgument(std::string_view text, TUtcOffset offset) {
    const std::optional<TCivil> c = ParseCivil(text);
    if (!c) return std::nullopt;
    return UtFromLocal(*c, offset);
}

void StartDateMode(TState& s, double jdUt, TTime now) {
    const TUtcOffset offset = s.Date.UtcOffset;
    s.Date.On = true;
    s.Date.MomentUt = std::clamp(jdUt, FirstMomentUt(offset), LastMomentUt(offset));
    SetAnglesFromDate(s, s.Date.MomentUt);
    SetInfo(s.Info, "Skutečné polohy: " + FormatCivil(ShownCivil(s)), now);
}

bool StartDateModeAt(TState& s, std::string_view text, TTime now) {
    const std::optional<double> jd = ParseDateArgument(text, s.Date.UtcOffset);
    if (!jd) return false;
    StartDateMode(s, *jd, now);
    return true;
}

void StopDateMode(TState& s, TTime now) {
    s.Date.On = false;
    SetInfo(s.Info, "Schematický pohyb", now);
}

void ToggleDateMode(TState& s, TTime now) {
    if (s.Date.On) {
        StopDateMode(s, now);
    } else {
        StartDateMode(s, s.Date.NowJd(), now);
    }
}

void OpenDateEntry(TState& s, TTime now) {
    s.Date.Entry.Open = true;
    s.Date.Entry.Text.clear();
    ShowEntry(s, now);
}

void DateEntryKey(TState& s, uint16_t virtualKey, char32_t character, TTime now) {
    if (virtualKey == VK_RETURN || character == U'\r' || character == U'\n') {
        CommitEntry(s, now);
        return;
    }
    if (virtualKey == VK_ESCAPE || character == KeyEscape || character == U'd') {
        CloseEntry(s);
        SetInfo(s.Info, {}, now);
        return;
    }
    std::string& text = s.Date.Entry.Text;
    if (virtualKey == VK_BACK || character == 8 || character == 0x7F) {
        if (!text.empty()) text.pop_back();
    } else if (IsDateCharacter(character) && text.size() < DateEntryLimit) {
        text.push_back(static_cast<char>(character));
    }
    ShowEntry(s, now);
}

void AdvanceDate(TState& s, double days, TTime now) {
    const TUtcOffset offset = s.Date.UtcOffset;
    const double first = FirstMomentUt(offset);
    const double last = LastMomentUt(offset);
    const double next = s.Date.MomentUt + (std::isnan(days) ? 0.0 : days);
    if (next > last || next < first) {
        s.Date.MomentUt = next > last ? last : first;
        s.Running = false;
        SetInfo(s.Info,
                std::string(next > last ? "Konec" : "Začátek") +
                    " rozsahu dat 1. 1. 1000 – 31. 12. 3000: pohyb pozastaven",
                now);
    } else {
        s.Date.MomentUt = next;
    }
    SetAnglesFromDate(s, s.Date.MomentUt);
}

TCivil ShownCivil(const TState& s) { return LocalCivil(s.Date.MomentUt, s.Date.UtcOffset); }
