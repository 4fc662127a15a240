#include "frmsystem.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <climits>
#include <random>

#include "click.h"
#include "form.h"
#include "frameloop.h"
#include "input.h"
#include "keyboard.h"
#include "keymap.h"
#include "mouse.h"
#include "picturesave.h"
#include "qtcanvas.h"

Q_LOGGING_CATEGORY(lcInfo, "orbitrax.info", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFps, "orbitrax.fps", QtInfoMsg)

namespace {

int32_t Pixel(qreal v) { return RoundToInt32(v); }

QString LogLine(const std::string& text) {
    return QString::fromStdString(ReplaceLineBreaks(text, "\\r"));
}


}  // namespace

QFont MessageFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

TPaintBox::TPaintBox(TfrmSystem* form) : QWidget(form), form_(form) {
    setAttribute(Qt::WA_OpaquePaintEvent);  // every frame covers the whole surface
    setFocusPolicy(Qt::NoFocus);            // keys go to the form
}

void TPaintBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    form_->paintPlocha(painter, event->region());
}

void TPaintBox::mousePressEvent(QMouseEvent* event) { press(event, false); }

void TPaintBox::press(QMouseEvent* event, bool doubleClick) {
    TMouseButton button;
    if (!ToButton(event->button(), button)) return;
    const int32_t x = Pixel(event->position().x());
    const int32_t y = Pixel(event->position().y());
    MousePress(form_->state_, button, x, y, doubleClick);
    form_->afterCommand();
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event) {
    const int32_t x = Pixel(event->position().x());
    const int32_t y = Pixel(event->position().y());
    MouseMove(form_->state_, x, y, TClock::now());
    form_->afterCommand();
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event) {
    const auto interval =
        std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    MouseRelease(form_->state_, event->button() == Qt::LeftButton, Pixel(event->position().x()),
                 Pixel(event->position().y()), TClock::now(), interval);
    form_->scheduleClick();
    form_->afterCommand();
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends press, release, double click, release: the double click stands for the second
    // press as well.
    if (event->button() == Qt::LeftButton) pbPlochaDblClick(form_->state_);
    press(event, event->button() == Qt::LeftButton);
}

void TPaintBox::wheelEvent(QWheelEvent* event) {
    // A notch is 120 units of angle; touchpads send pixels, taken at the same rate.
    const QPoint pixels = event->pixelDelta();
    const double notches =
        pixels.isNull() ? event->angleDelta().y() / 120.0 : pixels.y() / 120.0;
    pbPlochaMouseWheel(form_->state_, notches, TClock::now());
    form_->afterCommand();
    event->accept();
}

TfrmSystem::TfrmSystem(QWidget* parent) : TfrmSystem(std::random_device{}(), parent) {}

TfrmSystem::TfrmSystem(uint32_t seed, QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Orbitrax - © 2026 vývojový tým Orbitrax"));
    setFocusPolicy(Qt::StrongFocus);
    setFont(MessageFont());
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    measure_ = [this](std::string_view text) {
        if (!metrics_) metrics_.emplace(font(), pbPlocha);
        return MeasureText(*metrics_, text);
    };
    tmCas = new QTimer(this);
    tmCas->setTimerType(Qt::PreciseTimer);
    tmCas->setInterval(static_cast<int>(state_.Interval));
    connect(tmCas, &QTimer::timeout, this, &TfrmSystem::tmCasTimer);
    messageExpiry_ = new QTimer(this);
    messageExpiry_->setSingleShot(true);
    messageExpiry_->setTimerType(Qt::PreciseTimer);
    connect(messageExpiry_, &QTimer::timeout, this, [this] {
        const TTime now = TClock::now();
        if (RefreshFrame(loop_, state_, now)) showFrame(now, false);
        watchMessage();  // should the timer have come early
    });
    pbPlocha = new TPaintBox(this);
    click_ = new QTimer(this);
    click_->setSingleShot(true);
    click_->setTimerType(Qt::PreciseTimer);
    connect(click_, &QTimer::timeout, this, &TfrmSystem::clickTimer);

    std::mt19937 random(seed);
    ::FormCreate(state_, random);
    state_.DecimalSeparator = QLocale::system().decimalPoint().toStdString();

    resize(800, 600);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    // Diagnostics for scripts/measure-performance.sh: a frame count on stderr, and the old
    // behaviour of repainting on every tick, to measure what skipping saves.
    loop_.SkipSameFrame = qEnvironmentVariableIntValue("ORBITRAX_REPAINT_ALWAYS") == 0;
    if (qEnvironmentVariableIntValue("ORBITRAX_FPS_LOG") != 0) {
        fpsLog_ = true;
        auto* second = new QTimer(this);
        connect(second, &QTimer::timeout, this, [this] {
            qCInfo(lcFps, "fps %llu", static_cast<unsigned long long>(framesPainted_ - framesLogged_));
            framesLogged_ = framesPainted_;
        });
        second->start(1000);
    }
    tmCas->start();
}

void TfrmSystem::tmCasTimer() {
    // A changed interval takes over here, at a tick, unless it came sooner (afterCommand).
    if (const int32_t wanted = TimerInterval(state_); wanted != tmCas->interval()) {
        tmCas->setInterval(wanted);
    }
    const TTime now = TClock::now();
    switch (TickFrame(loop_, state_, now)) {
        case TTickResult::Paint:
            // A frame that differs only where nothing of it is seen paints nothing either.
            if (!showFrame(now, true) && MayRest(state_, now)) tmCas->stop();
            break;
        case TTickResult::Skip:
            break;
        case TTickResult::Rest:
            tmCas->stop();  // afterCommand wakes it
            break;
    }
}

void TfrmSystem::scheduleClick() {
    if (!state_.Click.Pending) {
        click_->stop();
        return;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(state_.Click.Due - TClock::now());
    click_->start(static_cast<int>(std::clamp<int64_t>(wait.count(), 0, INT_MAX)));
}

void TfrmSystem::clickTimer() {
    if (ClickDue(state_, TClock::now())) {
        afterCommand();
    } else {
        scheduleClick();
    }
}

void TfrmSystem::savePicture() {
    const TTime now = TClock::now();
    // The surface exactly as it is shown, before the message about it is posted.
    const QImage image = pbPlocha->grab().toImage();
    SetInfo(state_.Info, SavePictureImage(image, pictureFolder_, QDateTime::currentDateTime()),
            now);
    afterCommand();
}

void TfrmSystem::countFrame() {
    if (!fpsLog_) return;
    if (framesPainted_++ == 0) {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        qCInfo(lcFps, "first frame %lld", static_cast<long long>(ns.count()));
    }
}

QSize TfrmSystem::screenSize() const {
    const QScreen* screen = this->screen();
    return screen ? screen->size() : size();
}

bool TfrmSystem::showFrame(TTime time, bool now) {
    if (!hasShown_) {
        // Nothing is on the surface yet: the first paint records its own frame.
        if (now) {
            pbPlocha->repaint();
        } else {
            pbPlocha->update();
        }
        return true;
    }
    const QSize screen = screenSize();
    RecordFrame(*next_, state_, time, screen.width(), screen.height(), measure_, shown_);
    ComputeDamage(loop_.SkipSameFrame ? shown_ : nullptr, *next_, damage_);
    std::swap(shown_, next_);
    FramePainted(loop_, state_, time);
    if (damage_.None()) return false;
    if (damage_.Everything || pending_.Everything) {
        pending_.Clear();
        pending_.Everything = true;
        pendingRegion_ = QRegion(pbPlocha->rect());
    } else {
        for (const TPixelRect& r : damage_.Rects) {
            pending_.Rects.push_back(r);
            pendingRegion_ += QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
        }
        if (pending_.Rects.size() > TDamageOptions{}.MaxRects) {
            MergeRects(pending_.Rects, TDamageOptions{}.MaxRects);
        }
    }
    if (now) {
        tickPaint_ = true;
        pbPlocha->repaint(pendingRegion_);
        tickPaint_ = false;
    } else {
        pbPlocha->update(pendingRegion_);
    }
    return true;
}

void TfrmSystem::paintPlocha(QPainter& painter, const QRegion& region) {
    const TTime now = TClock::now();
    const bool first = ::FormPaint(state_, now);
    if (first) {
        // Maximised once the paint is over; the resize then re-centres the origin.
        QTimer::singleShot(0, this, [this] { setWindowState(windowState() | Qt::WindowMaximized); });
        afterCommand();
    }
    const QRect surface = pbPlocha->rect();
    const bool whole = QRegion(surface).subtracted(region).isEmpty();
    if (first || !hasShown_ || shown_->Basis.Width != surface.width() ||
        shown_->Basis.Height != surface.height() || (whole && !tickPaint_)) {
        // Shown, resized, or a whole paint not made by a tick that has just recorded its
        // frame: a fresh frame, painted whole.
        const QSize screen = screenSize();
        RecordFrame(*next_, state_, now, screen.width(), screen.height(), measure_,
                    hasShown_ ? shown_ : nullptr);
        std::swap(shown_, next_);
        hasShown_ = true;
        FramePainted(loop_, state_, now);
        pending_.Clear();
        pending_.Everything = true;
    }
    // Every recording has been followed by a request to repaint its damage, so outside the
    // pending damage the surface shows the recorded frame already. A paint of part of the
    // surface that Qt asks for itself repaints that part from the same frame.
    static const TDamage everything = [] {
        TDamage d;
        d.Everything = true;
        return d;
    }();
    const bool onlyPending = !pending_.Everything && !pending_.Rects.empty() &&
                             region.subtracted(pendingRegion_).isEmpty();
    ReplayDisplayList(painter, *shown_, onlyPending ? pending_ : everything);
    if (pendingRegion_.subtracted(region).isEmpty()) {
        pending_.Clear();
        pendingRegion_ = QRegion();
    } else {
        pendingRegion_ -= region;
    }
    countFrame();
}

void TfrmSystem::keyPressEvent(QKeyEvent* event) {
    const TTime now = TClock::now();
    const QString text = event->text();
    TKeyInput key;
    key.VirtualKey = VirtualKey(event->key());
    key.Character = text.size() == 1 ? text.at(0).unicode() : 0;
    key.Modifiers = Modifiers(event->modifiers());
    switch (HandleKey(state_, key, now)) {
        case TKeyAction::None:
            break;
        case TKeyAction::CopyMessage:
            if (const std::string copy = ClipboardText(state_, now); !copy.empty()) {
                QGuiApplication::clipboard()->setText(QString::fromStdString(copy));
            }
            return;
        case TKeyAction::ToggleFullScreen:
            setWindowState(windowState() ^ Qt::WindowFullScreen);
            return;
        case TKeyAction::SavePicture:
            savePicture();
            return;
    }
    afterCommand();
}

void TfrmSystem::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    pbPlocha->setGeometry(rect());
    ::FormResize(state_, pbPlocha->width(), pbPlocha->height());
    afterCommand();
}

void TfrmSystem::afterCommand() {
    const int32_t wanted = TimerInterval(state_);
    if (!tmCas->isActive()) {
        tmCas->start(wanted);
    } else if (RestartTimerNow(wanted, tmCas->interval(), tmCas->remainingTime())) {
        tmCas->start(wanted);
    }
    if (const TTime now = TClock::now(); RefreshFrame(loop_, state_, now)) showFrame(now, false);
    if (state_.Info.FInfoSerial != loggedSerial_) {
        loggedSerial_ = state_.Info.FInfoSerial;
        qCDebug(lcInfo).noquote() << LogLine(state_.Info.FInfoText);
        watchMessage();
    }
}

void TfrmSystem::watchMessage() {
    // At a long interval the next tick may come well after the message has expired.
    const auto remaining = MessageRemaining(state_, TClock::now());
    if (remaining <= TClock::duration::zero()) return;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(remaining).count() + 1;
    messageExpiry_->start(static_cast<int>(std::min<int64_t>(ms, INT_MAX)));
}
