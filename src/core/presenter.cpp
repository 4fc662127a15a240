#include "presenter.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "click.h"
#include "commands.h"
#include "datemode.h"
#include "form.h"
#include "picture.h"

namespace {

// Whole milliseconds from `now` until `when`, rounded up, never negative.
int64_t MsUntil(TTime when, TTime now) {
    if (when <= now) return 0;
    return std::chrono::ceil<std::chrono::milliseconds>(when - now).count();
}

}  // namespace

TPresenter::TPresenter(TPresenterHost& host, TTextMeasure measure, TPresenterOptions options)
    : host_(host), measure_(std::move(measure)), options_(options) {
    loop_.SkipSameFrame = options_.SkipSameFrame;
    everything_.Everything = true;
}

void TPresenter::Start(std::mt19937& random, std::string decimalSeparator) {
    FormCreate(s_, random);
    s_.DecimalSeparator = std::move(decimalSeparator);
    host_.StartTick(TimerInterval(s_));
}

void TPresenter::Restart(std::mt19937& random, std::string decimalSeparator) {
    TDisplayList kept[2] = {std::move(*shown_), std::move(*next_)};
    TPresenterHost& host = host_;
    TTextMeasure measure = std::move(measure_);
    const TPresenterOptions options = options_;
    // Every member as a new presenter has it, whatever members there are.
    std::destroy_at(this);
    std::construct_at(this, host, std::move(measure), options);
    for (size_t i = 0; i < 2; ++i) {
        kept[i].Clear();
        lists_[i] = std::move(kept[i]);
    }
    Start(random, std::move(decimalSeparator));
}

TKeyAction TPresenter::Key(const TKeyInput& key, TTime now) {
    const TKeyAction action = HandleKey(s_, key, now);
    switch (action) {
        case TKeyAction::None:
            AfterCommand(now);
            break;
        case TKeyAction::CopyMessage:
            if (const std::string copy = ClipboardText(s_, now); !copy.empty())
                host_.CopyText(copy);
            break;
        case TKeyAction::ToggleFullScreen:
            host_.ToggleFullScreen();
            break;
        case TKeyAction::SavePicture:
            host_.SavePicture();
            break;
        case TKeyAction::OpenMenu:
            host_.OpenMenu(std::max(s_.SurfaceWidth, 0) / 2, std::max(s_.SurfaceHeight, 0) / 2);
            break;
    }
    return action;
}

TKeyAction TPresenter::Command(std::string_view id, TTime now) {
    const TCommand* c = FindCommand(id);
    if (c == nullptr) return TKeyAction::None;
    if (c->Input == TCommandInput::DoubleClick) {
        pbPlochaDblClick(s_);
        AfterCommand(now);
        return TKeyAction::None;
    }
    if (c->Input == TCommandInput::MenuOnly) {
        RunMenuOnly(s_, *c, now);
        AfterCommand(now);
        return TKeyAction::None;
    }
    return Key(c->Key, now);
}

void TPresenter::MousePress(TMouseButton button, int32_t x, int32_t y, TTime now) {
    ::MousePress(s_, button, x, y, false);
    AfterCommand(now);
}

void TPresenter::MouseDoubleClick(TMouseButton button, int32_t x, int32_t y, TTime now) {
    const bool left = button == TMouseButton::mbLeft;
    if (left) pbPlochaDblClick(s_);
    ::MousePress(s_, button, x, y, left);
    AfterCommand(now);
}

void TPresenter::MouseMove(int32_t x, int32_t y, TTime now) {
    ::MouseMove(s_, x, y, now);
    AfterCommand(now);
}

void TPresenter::MouseRelease(TMouseButton button, int32_t x, int32_t y, TTime now) {
    const bool menu = button == TMouseButton::mbRight && MenuClickRelease(s_.Click, x, y);
    ::MouseRelease(s_, button == TMouseButton::mbLeft, x, y, now, options_.DoubleClickInterval);
    AfterCommand(now);
    if (menu) host_.OpenMenu(x, y);
}

void TPresenter::Wheel(double notches, TTime now) {
    pbPlochaMouseWheel(s_, notches, now);
    AfterCommand(now);
}

void TPresenter::Resize(int32_t width, int32_t height, int32_t screenWidth, int32_t screenHeight,
                        TTime now) {
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
    FormResize(s_, width, height);
    AfterCommand(now);
}

void TPresenter::SurfaceLost(TTime now) {
    hasShown_ = false;
    loop_.HasShown = false;
    AfterCommand(now);
}

void TPresenter::Tick(TTime now) {
    // A changed interval takes over here, at a tick, unless it came sooner (AfterCommand).
    if (const int32_t wanted = TimerInterval(s_); wanted != host_.TickInterval()) {
        host_.SetTickInterval(wanted);
    }
    switch (TickFrame(loop_, s_, now)) {
        case TTickResult::Paint:
            // A frame that differs only where nothing of it is seen paints nothing either.
            if (!ShowFrame(now, TWhen::Now) && MayRest(s_, now)) host_.StopTick();
            break;
        case TTickResult::Skip:
            break;
        case TTickResult::Rest:
            host_.StopTick();  // AfterCommand wakes it
            break;
    }
    ArmWake(now);
}

void TPresenter::Wake(TTime now) {
    if (ClickDue(s_, now)) {
        AfterCommand(now);
        return;
    }
    // A message may have expired, at an interval that brings no tick before long.
    if (RefreshFrame(loop_, s_, now)) ShowFrame(now, TWhen::Later);
    ArmWake(now);
}

void TPresenter::Notice(std::string text, TTime now) {
    if (s_.FFirstPaint) {
        // Several notices before the first paint are shown together, one under another.
        if (!notice_.empty()) notice_.push_back(InfoLineBreak);
        notice_ += text;
        return;
    }
    SetInfo(s_.Info, std::move(text), now);
    AfterCommand(now);
}

bool TPresenter::StartDate(std::string_view text, TTime now) {
    const bool good = StartDateModeAt(s_, text, now);
    // A date that is none starts at the present, as `t` does, and says why.
    std::string refusal;
    if (!good) {
        StartDateMode(s_, s_.Date.NowJd(), now);
        refusal = DateRefusal(text, ShownCivil(s_).Year);
        // Nothing typed it here: the line says what it answers.
        if (refusal != BadDateText) refusal = "Neplatné datum: " + refusal;
    }
    // Through Notice, so a message given before the first paint waits for it and is not
    // replaced by the about text.
    Notice(good ? s_.Info.FInfoText : refusal, now);
    return good;
}

void TPresenter::RestoreChoices(std::string_view text, TTime now) {
    savedChoices_ = ParseChoices(text);
    ApplyChoices(s_, savedChoices_);
    AfterCommand(now);
}

void TPresenter::ForgetChoices() {
    savedChoices_ = ChoicesOf(s_);
    host_.SaveChoices(ChoicesText(savedChoices_));
}

void TPresenter::PictureSaved(std::string_view path, TTime now) {
    SetInfo(s_.Info, PictureSavedMessage(path), now);
    AfterCommand(now);
}

void TPresenter::PictureFailed(std::string_view reason, TTime now) {
    SetInfo(s_.Info, PictureFailedMessage(reason), now);
    AfterCommand(now);
}

void TPresenter::AfterCommand(TTime now) {
    const int32_t wanted = TimerInterval(s_);
    if (!host_.TickActive() ||
        RestartTimerNow(wanted, host_.TickInterval(), host_.TickRemainingMs())) {
        host_.StartTick(wanted);
    }
    if (RefreshFrame(loop_, s_, now)) ShowFrame(now, TWhen::Later);
    ArmWake(now);
    if (const TChoices choices = ChoicesOf(s_); !(choices == savedChoices_)) {
        savedChoices_ = choices;
        host_.SaveChoices(ChoicesText(choices));
    }
}

void TPresenter::ArmWake(TTime now) {
    if (s_.Info.FInfoSerial != loggedSerial_) {
        loggedSerial_ = s_.Info.FInfoSerial;
        host_.LogMessage(s_.Info.FInfoText);
    }
    // The earlier of a waiting click's due time and the end of the message shown.
    int64_t wake = -1;
    if (s_.Click.Pending) wake = MsUntil(s_.Click.Due, now);
    if (const auto left = MessageRemaining(s_, now); left > TClock::duration::zero()) {
        // A millisecond late, so the message has surely expired when it comes.
        const int64_t ms = MsUntil(now + left, now) + 1;
        wake = wake < 0 ? ms : std::min(wake, ms);
    }
    host_.ArmWake(wake);
}

bool TPresenter::ShowFrame(TTime now, TWhen when) {
    if (!hasShown_) {
        // Nothing is on the surface yet: the first paint records its own frame.
        paintNow_ = when == TWhen::Now;
        host_.Repaint(everything_, when);
        paintNow_ = false;
        return true;
    }
    RecordFrame(*next_, s_, now, screenWidth_, screenHeight_, measure_, shown_,
                &options_.ScaledMeasure);
    TDamageOptions damageOptions;
    damageOptions.Scroll = host_.CanScroll();
    ComputeDamage(options_.SkipSameFrame ? shown_ : nullptr, *next_, damage_, damageOptions);
    std::swap(shown_, next_);
    FramePainted(loop_, s_, now);
    if (damage_.None()) return false;
    // A move of the surface is asked for only where it is carried out at once over a surface
    // that shows the recorded frame everywhere: later, or with damage still to repaint, the
    // pixels it would move are not yet known.
    if (damage_.Scrolls() && (when != TWhen::Now || !pending_.None())) {
        damage_.Clear();
        damage_.Everything = true;
    }
    if (damage_.Everything || pending_.Everything) {
        pending_.Clear();
        pending_.Everything = true;
    } else {
        pending_.Rects.insert(pending_.Rects.end(), damage_.Rects.begin(), damage_.Rects.end());
        const size_t most = TDamageOptions{}.MaxRects;
        if (pending_.Rects.size() > most) MergeRects(pending_.Rects, most);
    }
    pending_.ScrollX = damage_.ScrollX;
    pending_.ScrollY = damage_.ScrollY;
    paintNow_ = when == TWhen::Now;
    host_.Repaint(pending_, when);
    paintNow_ = false;
    // The host has moved the pixels: what is still pending lies where it is now.
    pending_.ScrollX = 0;
    pending_.ScrollY = 0;
    return true;
}

TPaintJob TPresenter::PaintRequested(TTime now) {
    region_.clear();
    if (pending_.Everything || pending_.Rects.empty()) {
        region_.push_back({0, 0, std::max(s_.SurfaceWidth, 0), std::max(s_.SurfaceHeight, 0)});
    } else {
        region_ = pending_.Rects;
    }
    const std::vector<TPixelRect> region = region_;
    const TPaintJob job = Paint(now, region);
    // The caller replays the job unclipped: one of everything (a surface that was lost) leaves
    // nothing pending, whatever region was asked for.
    if (job.Damage->Everything) pending_.Clear();
    return job;
}

TPaintJob TPresenter::Paint(TTime now, std::span<const TPixelRect> region) {
    const bool first = ::FormPaint(s_, now);
    if (first) {
        if (!notice_.empty()) SetInfo(s_.Info, std::exchange(notice_, {}), now);
        host_.Maximize();
        AfterCommand(now);
    }
    const int32_t width = std::max(s_.SurfaceWidth, 0);
    const int32_t height = std::max(s_.SurfaceHeight, 0);
    const TPixelRect surface{0, 0, width, height};
    const bool whole = RectsCover(region, surface);
    if (first || !hasShown_ || shown_->Basis.Width != width || shown_->Basis.Height != height ||
        (whole && !paintNow_)) {
        // Shown, resized, or a whole paint that no tick asked for having just recorded its
        // frame: a fresh frame, painted whole.
        RecordFrame(*next_, s_, now, screenWidth_, screenHeight_, measure_,
                    hasShown_ ? shown_ : nullptr, &options_.ScaledMeasure);
        std::swap(shown_, next_);
        hasShown_ = true;
        FramePainted(loop_, s_, now);
        pending_.Clear();
        pending_.Everything = true;
    }
    // Every recording has been followed by a request to repaint its damage, so outside the
    // pending damage the surface shows the recorded frame already. A paint of part of the
    // surface that the platform asks for itself repaints that part from the same frame.
    const bool onlyPending = !pending_.Everything && !pending_.Rects.empty() &&
                             std::all_of(region.begin(), region.end(), [&](const TPixelRect& r) {
                                 return RectsCover(pending_.Rects, r);
                             });
    painting_.Clear();
    if (onlyPending) {
        painting_.Rects = pending_.Rects;
    } else {
        painting_.Everything = true;
    }
    // What this paint covers of the pending damage is done.
    if (pending_.Everything) {
        if (whole) pending_.Clear();
    } else {
        std::erase_if(pending_.Rects, [&](const TPixelRect& r) { return RectsCover(region, r); });
    }
    ++framesPainted_;
    return {shown_, &painting_};
}
