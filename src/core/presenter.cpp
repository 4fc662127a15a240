#include "presenter.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "bodies.h"
#include "catalogue.h"
#include "click.h"
#include "commands.h"
#include "datemode.h"
#include "form.h"
#include "frameloop.h"
#include "keyboard.h"
#include "picture.h"
#include "status.h"

namespace {

// Whole milliseconds from `now` until `when`, rounded up, never negative.
int64_t MsUntil(TTime when, TTime now) {
    if (when <= now) return 0;
    return std::chrono::ceil<std::chrono::milliseconds>(when - now).count();
}

}  // namespace

TPresenter::TPresenter(TPresenterHost& host, TTextMeasure measure, TPresenterOptions options)
    : host_(host), measure_(std::move(measure)), options_(std::move(options)) {
    everything_.Everything = true;
}

void TPresenter::Start(std::mt19937& random, std::string decimalSeparator, TTime now) {
    FormCreate(s_, random);
    s_.DecimalSeparator = std::move(decimalSeparator);
    s_.Status.MenuHint = options_.MenuHint;
    const int32_t interval = TimerInterval(s_);
    ArmTickAt(now + std::chrono::milliseconds(interval), interval, now);
    toldLanguage_ = s_.Language;
    host_.LanguageChanged(s_.Language);
}

void TPresenter::Restart(std::mt19937& random, std::string decimalSeparator, TTime now) {
    TDisplayList kept[2] = {std::move(*shown_), std::move(*next_)};
    TPresenterHost& host = host_;
    TTextMeasure measure = std::move(measure_);
    TPresenterOptions options = std::move(options_);
    // Every member as a new presenter has it, whatever members there are.
    std::destroy_at(this);
    std::construct_at(this, host, std::move(measure), std::move(options));
    for (size_t i = 0; i < 2; ++i) {
        kept[i].Clear();
        lists_[i] = std::move(kept[i]);
    }
    Start(random, std::move(decimalSeparator), now);
}

TKeyAction TPresenter::Key(const TKeyInput& key, TTime now) {
    const TKeyAction action = HandleKey(s_, key, now);
    switch (action) {
        case TKeyAction::None:
        case TKeyAction::Unused:
            AfterEvent(now);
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
    // A command chosen from a menu or a control is no key typed into the open date or place
    // entry: the entry closes, as Esc closes it, and the command acts. Its own command closes
    // it too.
    if (s_.Date.Entry.Open) {
        Key({VK_ESCAPE, KeyEscape, 0}, now);
        if (c->Id == "date-entry") return TKeyAction::None;
    }
    if (s_.Sky.Entry.Open) {
        Key({VK_ESCAPE, KeyEscape, 0}, now);
        if (c->Id == "place-entry") return TKeyAction::None;
    }
    if (c->Input == TCommandInput::DoubleClick) {
        pbPlochaDblClick(s_);
        AfterEvent(now);
        return TKeyAction::None;
    }
    if (c->Input == TCommandInput::MenuOnly) {
        RunMenuOnly(s_, *c, now);
        AfterEvent(now);
        return TKeyAction::None;
    }
    return Key(c->Key, now);
}

void TPresenter::MousePress(TMouseButton button, int32_t x, int32_t y, TTime now) {
    PressOnSurface(s_, button, x, y, TPress::Single);
    AfterEvent(now);
}

void TPresenter::MouseDoubleClick(TMouseButton button, int32_t x, int32_t y, TTime now) {
    const bool left = button == TMouseButton::mbLeft;
    if (left) pbPlochaDblClick(s_);
    PressOnSurface(s_, button, x, y, left ? TPress::SecondOfDouble : TPress::Single);
    AfterEvent(now);
}

void TPresenter::MouseMove(int32_t x, int32_t y, TTime now) {
    MoveOnSurface(s_, x, y, now);
    AfterEvent(now);
}

void TPresenter::MouseRelease(TMouseButton button, int32_t x, int32_t y, TTime now) {
    const bool menu = button == TMouseButton::mbRight && MenuClickRelease(s_.Click, x, y);
    ReleaseOnSurface(s_, button, x, y, now, options_.DoubleClickInterval);
    AfterEvent(now);
    if (menu) host_.OpenMenu(x, y);
}

void TPresenter::Wheel(double notches, TTime now) {
    pbPlochaMouseWheel(s_, notches, now);
    AfterEvent(now);
}

void TPresenter::Resize(int32_t width, int32_t height, int32_t screenWidth, int32_t screenHeight,
                        TTime now) {
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
    FormResize(s_, width, height);
    AfterEvent(now);
}

void TPresenter::SurfaceLost(TTime now) {
    hasShown_ = false;
    AfterEvent(now);
}

void TPresenter::Touch(TTouchUse use, int32_t rightInset, int32_t bottomInset, TTime now) {
    TTouchState& touch = s_.Touch;
    touch.InUse = touch.InUse || use == TTouchUse::Seen;
    touch.RightInset = std::max(rightInset, 0);
    touch.BottomInset = std::max(bottomInset, 0);
    AfterEvent(now);
}

void TPresenter::Tick(TTime now) {
    // A tick the platform had under way when the presenter let the tick rest.
    if (!tickArmed_) return;
    // The next tick first, so the cadence holds whatever this one does. A changed interval
    // takes over here, unless an event brought it in sooner (AfterEvent).
    const int32_t interval = TimerInterval(s_);
    ArmTickAt(NextTickDue(tickDue_, interval, now), interval, now);
    StepFrame(s_, now);
    // The frame key, once a tick: whether the surface would change, and what to describe.
    const TFrameKey key = KeyOf(now);
    Describe(key, now);
    if (!options_.SkipSameFrame || !hasShown_ || !(key == shownKey_)) {
        // A frame that differs only where nothing of it is seen paints nothing either.
        if (!ShowFrame(now, TWhen::Now, key) && MayRest(s_, now)) RestTick();
    } else if (MayRest(s_, now)) {
        RestTick();  // the next event arms it again
    }
    ArmWake(now);
}

void TPresenter::Wake(TTime now) {
    if (ClickDue(s_, now)) {
        AfterEvent(now);
        return;
    }
    // A message may have expired, at an interval that brings no tick before long.
    Refresh(now);
    ArmWake(now);
}

void TPresenter::AfterEvent(TTime now) {
    const int32_t wanted = TimerInterval(s_);
    if (!tickArmed_ || RestartTimerNow(wanted, tickInterval_, MsUntil(tickDue_, now))) {
        ArmTickAt(now + std::chrono::milliseconds(wanted), wanted, now);
    }
    Refresh(now);
    ArmWake(now);
    if (const TChoices choices = ChoicesOf(s_); !(choices == savedChoices_)) {
        savedChoices_ = choices;
        host_.SaveChoices(ChoicesText(choices));
    }
    if (toldLanguage_ != s_.Language) {
        toldLanguage_ = s_.Language;
        host_.LanguageChanged(s_.Language);
    }
}

void TPresenter::Refresh(TTime now) {
    StepBodies(s_, s_.Planets, s_.Moons, 0.0);
    const TFrameKey key = KeyOf(now);
    Describe(key, now);
    if (!hasShown_ || !(key == shownKey_)) ShowFrame(now, TWhen::Later, key);
}

TFrameKey TPresenter::KeyOf(TTime now) const {
    TFrameKey key = FrameKeyOf(s_, now);
    key.ScreenWidth = screenWidth_;
    key.ScreenHeight = screenHeight_;
    return key;
}

void TPresenter::ArmTickAt(TTime due, int32_t intervalMs, TTime now) {
    tickArmed_ = true;
    tickInterval_ = intervalMs;
    tickDue_ = due;
    host_.ArmTick(MsUntil(due, now));
}

void TPresenter::RestTick() {
    tickArmed_ = false;
    host_.ArmTick(-1);
}

void TPresenter::Describe(const TFrameKey& key, TTime now) {
    // The passing of simulated time (the day count, the date) is left out: a screen reader
    // would otherwise hear the status line at every tick.
    TStatusKey status = key.Status;
    status.ElapsedDays = 0;
    status.DateMinute = 0;
    if (described_ && key.InfoSerial == describedSerial_ && key.InfoLive == describedLive_ &&
        key.StatusShown == describedStatusShown_ && status == describedStatus_) {
        return;
    }
    described_ = true;
    describedSerial_ = key.InfoSerial;
    describedLive_ = key.InfoLive;
    describedStatusShown_ = key.StatusShown;
    describedStatus_ = status;
    std::string text = ClipboardText(s_, now);
    if (key.StatusShown) {
        if (!text.empty()) text.push_back('\n');
        // The text is the status key's and the decimal separator's alone.
        if (!statusTextKnown_ || !(key.Status == statusTextKey_) ||
            statusTextSeparator_ != s_.DecimalSeparator) {
            statusText_ = StatusText(s_);
            statusTextKey_ = key.Status;
            statusTextSeparator_ = s_.DecimalSeparator;
            statusTextKnown_ = true;
        }
        text += statusText_;
    }
    host_.Describe(text);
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

bool TPresenter::ShowFrame(TTime now, TWhen when, const TFrameKey& key) {
    if (!hasShown_) {
        // Nothing is on the surface yet: the first paint records its own frame.
        recordedForPaint_ = when == TWhen::Now;
        host_.Repaint(everything_, when);
        recordedForPaint_ = false;
        return true;
    }
    if (when == TWhen::Later && !host_.NeedsRectsAhead()) {
        if (!recordDue_) host_.Repaint(everything_, when);
        recordDue_ = true;
        return true;
    }
    if (!RecordDamage(now, when, key)) return false;
    pending_.ScrollX = damage_.ScrollX;
    pending_.ScrollY = damage_.ScrollY;
    recordedForPaint_ = when == TWhen::Now;
    host_.Repaint(pending_, when);
    recordedForPaint_ = false;
    // The host has moved the pixels: what is still pending lies where it is now.
    pending_.ScrollX = 0;
    pending_.ScrollY = 0;
    return true;
}

bool TPresenter::RecordDamage(TTime now, TWhen when, const TFrameKey& key) {
    recordDue_ = false;
    RecordFrame(*next_, s_, now, screenWidth_, screenHeight_, measure_, shown_,
                &options_.ScaledMeasure);
    TDamageOptions damageOptions;
    damageOptions.Scroll = host_.CanScroll();
    damageOptions.InPlace = host_.CanRepaintMovedInPlace();
    ComputeDamage(options_.SkipSameFrame ? shown_ : nullptr, *next_, damage_, damageOptions);
    std::swap(shown_, next_);
    Showing(key);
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
        if (pending_.Rects.size() > most) {
            FitRects(pending_.Rects, shown_->Basis.Width, shown_->Basis.Height, most,
                     pending_.Scratch);
        }
    }
    return true;
}

void TPresenter::Showing(const TFrameKey& key) {
    shownKey_ = key;
    // The one part of the key that recording changes: the painting order, sorted anew.
    shownKey_.DrawOrder = s_.DrawOrder;
}

TPaintJob TPresenter::PaintRequested(TTime now) {
    // The frame that waited for this paint is recorded now; one that changed nothing on the
    // surface paints nothing.
    const bool recorded = recordDue_ && hasShown_;
    if (recorded && !RecordDamage(now, TWhen::Later, KeyOf(now)) && pending_.None()) {
        painting_.Clear();
        ++framesPainted_;
        return {shown_, &painting_};
    }
    region_.clear();
    if (pending_.Everything || pending_.Rects.empty()) {
        region_.push_back({0, 0, std::max(s_.SurfaceWidth, 0), std::max(s_.SurfaceHeight, 0)});
    } else {
        region_ = pending_.Rects;
    }
    const std::vector<TPixelRect> region = region_;
    recordedForPaint_ = recorded;
    const TPaintJob job = Paint(now, region);
    recordedForPaint_ = false;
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
        AfterEvent(now);
    }
    const int32_t width = std::max(s_.SurfaceWidth, 0);
    const int32_t height = std::max(s_.SurfaceHeight, 0);
    const TPixelRect surface{0, 0, width, height};
    const bool whole = RectsCover(region, surface);
    // A whole paint whose frame was not recorded for it (an expose, a paint that waited)
    // records the frame anew, unless its key says it would come out as shown.
    const bool stale = whole && !recordedForPaint_ &&
                       (recordDue_ || !options_.SkipSameFrame || !(KeyOf(now) == shownKey_));
    if (first || !hasShown_ || shown_->Basis.Width != width || shown_->Basis.Height != height ||
        stale) {
        // Shown, resized, or stale: a fresh frame, painted whole.
        RecordFrame(*next_, s_, now, screenWidth_, screenHeight_, measure_,
                    hasShown_ ? shown_ : nullptr, &options_.ScaledMeasure);
        std::swap(shown_, next_);
        hasShown_ = true;
        Showing(KeyOf(now));
        pending_.Clear();
        pending_.Everything = true;
        recordDue_ = false;
    } else if (recordDue_) {
        RecordDamage(now, TWhen::Later, KeyOf(now));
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
