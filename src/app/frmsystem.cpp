#include "frmsystem.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <climits>
#include <random>

#include "form.h"
#include "keyboard.h"
#include "mouse.h"
#include "qtcanvas.h"

Q_LOGGING_CATEGORY(lcInfo, "orbitrax.info", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFps, "orbitrax.fps", QtInfoMsg)

namespace {

struct TKeyCode {
    int qt;
    uint16_t vk;
};

constexpr TKeyCode KeyCodes[] = {
    {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},     {Qt::Key_Home, VK_HOME},     {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE}, {Qt::Key_F1, VK_F1},
};

uint16_t VirtualKey(int qtKey) {
    for (const TKeyCode& k : KeyCodes) {
        if (k.qt == qtKey) return k.vk;
    }
    return 0;
}

bool ToButton(Qt::MouseButton qt, TMouseButton& button) {
    switch (qt) {
        case Qt::LeftButton:
            button = TMouseButton::mbLeft;
            return true;
        case Qt::RightButton:
            button = TMouseButton::mbRight;
            return true;
        case Qt::MiddleButton:
            button = TMouseButton::mbMiddle;
            return true;
        default:
            return false;
    }
}

int32_t Pixel(qreal v) { return RoundToInt32(v); }

QString LogLine(const std::string& text) {
    return QString::fromStdString(text).replace(QChar(InfoLineBreak), QStringLiteral("\\r"));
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

void TPaintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    form_->paintPlocha(painter);
}

void TPaintBox::mousePressEvent(QMouseEvent* event) {
    TMouseButton button;
    if (!ToButton(event->button(), button)) return;
    pbPlochaMouseDown(form_->state_, button, Pixel(event->position().x()),
                      Pixel(event->position().y()));
    form_->afterCommand();
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event) {
    pbPlochaMouseMove(form_->state_, Pixel(event->position().x()), Pixel(event->position().y()),
                      TClock::now());
    form_->afterCommand();
}

void TPaintBox::mouseReleaseEvent(QMouseEvent*) {
    pbPlochaMouseUp(form_->state_);
    form_->afterCommand();
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends press, release, double click, release: the double click stands for the second
    // press as well.
    if (event->button() == Qt::LeftButton) pbPlochaDblClick(form_->state_);
    mousePressEvent(event);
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

    tmCas = new QTimer(this);
    tmCas->setTimerType(Qt::PreciseTimer);
    tmCas->setInterval(static_cast<int>(state_.Interval));
    connect(tmCas, &QTimer::timeout, this, &TfrmSystem::tmCasTimer);
    pbPlocha = new TPaintBox(this);

    std::mt19937 random(seed);
    ::FormCreate(state_, random);
    state_.DecimalSeparator = QLocale::system().decimalPoint().toStdString();

    resize(800, 600);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    // Diagnostics for scripts/measure-performance.sh: a frame count on stderr, and the old
    // behaviour of repainting on every tick, to measure what skipping saves.
    skipSameFrame_ = qEnvironmentVariableIntValue("ORBITRAX_REPAINT_ALWAYS") == 0;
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
    StepFrame(state_);
    // Paused, or at zero days per tick, the frame usually comes out as it is on the screen
    // already; repainting it would cost a full-surface fill and copy for nothing. Exposes and
    // resizes still repaint through Qt.
    const TTime now = TClock::now();
    if (skipSameFrame_ && hasShown_ && FrameKeyOf(state_, now) == shown_) {
        // Nothing moves and no message is left to expire: every further tick would come out
        // the same, so the timer rests until the user does something (afterCommand wakes it).
        if (TickDays(state_) == 0.0 && !InfoIsLive(state_.Info, now)) tmCas->stop();
        return;
    }
    pbPlocha->repaint();
}

void TfrmSystem::countFrame() {
    if (!fpsLog_) return;
    if (framesPainted_++ == 0) {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        qCInfo(lcFps, "first frame %lld", static_cast<long long>(ns.count()));
    }
}

void TfrmSystem::paintPlocha(QPainter& painter) {
    const TTime now = TClock::now();
    if (::FormPaint(state_, now)) {
        // Maximised once the paint is over; the resize then re-centres the origin.
        QTimer::singleShot(0, this, [this] { setWindowState(windowState() | Qt::WindowMaximized); });
        afterCommand();
    }
    const QScreen* screen = this->screen();
    const QSize screenSize = screen ? screen->size() : size();
    {
        TQtCanvas canvas(painter, pbPlocha->size(), screenSize);
        PaintFrame(canvas, state_, now);
    }
    shown_ = FrameKeyOf(state_, now);
    hasShown_ = true;
    countFrame();
}

void TfrmSystem::keyPressEvent(QKeyEvent* event) {
    const TTime now = TClock::now();
    if (event->matches(QKeySequence::Copy)) {
        if (InfoIsLive(state_.Info, now)) {
            QString text = QString::fromStdString(state_.Info.FInfoText);
            QGuiApplication::clipboard()->setText(text.replace(QChar(InfoLineBreak), QChar('\n')));
        }
        return;
    }
    if (event->key() == Qt::Key_F11) {
        setWindowState(windowState() ^ Qt::WindowFullScreen);
        return;
    }
    if (const uint16_t vk = VirtualKey(event->key())) FormKeyDown(state_, vk, now);
    const QString text = event->text();
    if (text.size() == 1) {
        FormKeyPress(state_, text.at(0).unicode(), now);
    } else if (text.isEmpty() && event->key() == Qt::Key_Escape) {
        FormKeyPress(state_, KeyEscape, now);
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
    const int interval = static_cast<int>(std::min<uint32_t>(state_.Interval, INT_MAX));
    if (interval != tmCas->interval()) tmCas->setInterval(interval);
    if (!tmCas->isActive()) tmCas->start();
    if (state_.Info.FInfoSerial != loggedSerial_) {
        loggedSerial_ = state_.Info.FInfoSerial;
        qCDebug(lcInfo).noquote() << LogLine(state_.Info.FInfoText);
    }
}
