#include "frmsystem.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QBackingStore>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QStyleHints>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <climits>
#include <random>

#include "catalogue.h"
#include "cmdline.h"
#include "commandmenu.h"
#include "keymap.h"
#include "picturesave.h"
#include "pixelmove.h"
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

void TPaintBox::mousePressEvent(QMouseEvent* event) { press(event, TPress::Single); }

void TPaintBox::press(QMouseEvent* event, TPress kind) {
    TMouseButton button;
    if (!ToButton(event->button(), button)) return;
    const int32_t x = Pixel(event->position().x());
    const int32_t y = Pixel(event->position().y());
    if (kind == TPress::SecondOfDouble) {
        form_->presenter_.MouseDoubleClick(button, x, y, TClock::now());
    } else {
        form_->presenter_.MousePress(button, x, y, TClock::now());
    }
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event) {
    form_->presenter_.MouseMove(Pixel(event->position().x()), Pixel(event->position().y()),
                                TClock::now());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event) {
    // Any button ends a drag, also one the program has no use for.
    TMouseButton button = TMouseButton::mbMiddle;
    ToButton(event->button(), button);
    form_->presenter_.MouseRelease(button, Pixel(event->position().x()),
                                   Pixel(event->position().y()), TClock::now());
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends press, release, double click, release: the double click stands for the second
    // press as well.
    press(event, TPress::SecondOfDouble);
}

void TPaintBox::wheelEvent(QWheelEvent* event) {
    // A notch is 120 units of angle; touchpads send pixels, taken at the same rate.
    const QPoint pixels = event->pixelDelta();
    const double notches = pixels.isNull() ? event->angleDelta().y() / 120.0 : pixels.y() / 120.0;
    form_->presenter_.Wheel(notches, TClock::now());
    event->accept();
}

namespace {

// A diagnostic for the measuring scripts: ORBITRAX_SEED, a whole number, starts the bodies where
// that seed puts them, so two builds are measured on the same picture.
uint32_t StartSeed() {
    bool ok = false;
    const uint32_t seed = qEnvironmentVariable("ORBITRAX_SEED").toUInt(&ok);
    return ok ? seed : std::random_device{}();
}

TPresenterOptions FormOptions(const TScaledTextMeasure& scaled) {
    TPresenterOptions options;
    options.ScaledMeasure = scaled;
    options.DoubleClickInterval =
        std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // A diagnostic for scripts/measure-performance.sh: the old behaviour of repainting on
    // every tick, to measure what skipping saves.
    options.SkipSameFrame = qEnvironmentVariableIntValue("ORBITRAX_REPAINT_ALWAYS") == 0;
    // A right click opens the menu here: the status line says so.
    options.MenuHint = true;
    return options;
}

}  // namespace

TfrmSystem::TfrmSystem(QWidget* parent) : TfrmSystem(StartSeed(), parent) {}

TfrmSystem::TfrmSystem(uint32_t seed, QWidget* parent)
    : QWidget(parent),
      presenter_(
          *this,
          [this](std::string_view text) {
              if (!measure_) measure_.emplace(QFontMetrics(font(), pbPlocha));
              return (*measure_)(text);
          },
          FormOptions([this](std::string_view text, double scale) {
              if (!scaledMetrics_ || scaledMetricsScale_ != scale) {
                  scaledMetrics_.emplace(ScaledFont(font(), scale), pbPlocha);
                  scaledMetricsScale_ = scale;
              }
              return MeasureText(*scaledMetrics_, text);
          })) {
    setFocusPolicy(Qt::StrongFocus);
    setFont(MessageFont());
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    tmCas = new QTimer(this);
    tmCas->setSingleShot(true);
    tmCas->setTimerType(Qt::PreciseTimer);
    connect(tmCas, &QTimer::timeout, this, [this] { presenter_.Tick(TClock::now()); });
    wake_ = new QTimer(this);
    wake_->setSingleShot(true);
    wake_->setTimerType(Qt::PreciseTimer);
    connect(wake_, &QTimer::timeout, this, [this] { presenter_.Wake(TClock::now()); });
    pbPlocha = new TPaintBox(this);

    std::mt19937 random(seed);
    presenter_.Start(random, QLocale::system().decimalPoint().toStdString(), TClock::now());
    presenter_.SetLanguages(LocaleLanguage(), std::nullopt, TClock::now());
    setAccessibleName(QStringLiteral("Orbitrax"));

    resize(800, 600);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    // A diagnostic for scripts/measure-performance.sh: a frame count on stderr.
    if (qEnvironmentVariableIntValue("ORBITRAX_FPS_LOG") != 0) {
        fpsLog_ = true;
        auto* second = new QTimer(this);
        connect(second, &QTimer::timeout, this, [this] {
            const uint64_t painted = presenter_.FramesPainted();
            qCInfo(lcFps, "fps %llu", static_cast<unsigned long long>(painted - framesLogged_));
            framesLogged_ = painted;
        });
        second->start(1000);
    }
}

namespace {

// A single-shot timer armed in `ms` milliseconds, or stopped for a negative value.
void Arm(QTimer* timer, int64_t ms) {
    if (ms < 0) {
        timer->stop();
    } else {
        timer->start(static_cast<int>(std::min<int64_t>(ms, INT_MAX)));
    }
}

}  // namespace

void TfrmSystem::ArmTick(int64_t ms) { Arm(tmCas, ms); }

void TfrmSystem::ArmWake(int64_t ms) { Arm(wake_, ms); }

void TfrmSystem::CopyText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void TfrmSystem::ToggleFullScreen() { setWindowState(windowState() ^ Qt::WindowFullScreen); }

void TfrmSystem::Maximize() {
    // Once the paint is over; the resize then re-centres the origin.
    QTimer::singleShot(0, this, [this] { setWindowState(windowState() | Qt::WindowMaximized); });
}

namespace {

// The one entry the choices are kept under, as the core writes them.
const QString ChoicesKey = QStringLiteral("volby");

}  // namespace

void TfrmSystem::rememberChoices(QSettings* settings, bool fromDefaults) {
    settings_ = settings;
    if (settings_ == nullptr) return;
    const std::string kept = settings_->value(ChoicesKey).toString().toStdString();
    if (fromDefaults) {
        presenter_.ForgetChoices(kept);
    } else {
        presenter_.RestoreChoices(kept, TClock::now());
    }
}

void TfrmSystem::SaveChoices(const std::string& text) {
    if (settings_ == nullptr) return;
    settings_->setValue(ChoicesKey, QString::fromStdString(text));
    // At once, so a program that is killed keeps what the user chose.
    settings_->sync();
}

void TfrmSystem::LogMessage(const std::string& text) { qCDebug(lcInfo).noquote() << LogLine(text); }

void TfrmSystem::OpenMenu(int32_t x, int32_t y) {
    delete menu_;
    menu_ = BuildCommandMenu(
        this, state(), [this](std::string_view id) { presenter_.Command(id, TClock::now()); });
    menu_->popup(pbPlocha->mapToGlobal(QPoint(x, y)));
}

void TfrmSystem::LanguageChanged(TLanguage language) {
    const std::string_view title = Tr(language, "Orbitrax - © 2026 vývojový tým Orbitrax");
    setWindowTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
}

void TfrmSystem::Describe(const std::string& text) {
    setAccessibleDescription(QString::fromStdString(text));
}

void TfrmSystem::savePicture() {
    const TTime now = TClock::now();
    // The surface exactly as it is shown, before the message about it is posted.
    const QImage image = pbPlocha->grab().toImage();
    presenter_.Notice(
        SavePictureImage(image, pictureFolder_, QDateTime::currentDateTime(), state().Language),
        now);
}

void TfrmSystem::countFrame() {
    if (!fpsLog_ || presenter_.FramesPainted() != 1) return;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    qCInfo(lcFps, "first frame %lld", static_cast<long long>(ns.count()));
}

QSize TfrmSystem::screenSize() const {
    const QScreen* screen = this->screen();
    return screen ? screen->size() : size();
}

void TfrmSystem::Repaint(const TDamage& damage, TWhen when) {
    QRegion region;
    if (damage.Everything) {
        region = QRegion(pbPlocha->rect());
    } else {
        for (const TPixelRect& r : damage.Rects) {
            region += QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
        }
    }
    if (damage.Scrolls()) {
        // Only with ORBITRAX_SCROLL=1, and only with TWhen::Now. The pixels move in the
        // backing store's memory at the start of the paint, which then paints the damage (the
        // strips that came into view among it) and sends the whole surface to the display
        // once; QWidget::scroll would have an X server move them twice, within its copy of the
        // backing store and from there to the window.
        move_ = {damage.ScrollX, damage.ScrollY, region};
        pbPlocha->repaint(pbPlocha->rect());
        move_.reset();
        return;
    }
    if (when == TWhen::Now) {
        pbPlocha->repaint(region);
    } else {
        pbPlocha->update(region);
    }
}

void TfrmSystem::paintPlocha(QPainter& painter, const QRegion& asked) {
    QRegion region = asked;
    if (move_) {
        // Only the damage is painted where the rest could be moved; else everything asked.
        if (movePixels(move_->X, move_->Y)) region = move_->Damage;
        move_.reset();
    }
    region_.clear();
    for (const QRect& r : region) {
        region_.push_back({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    }
    const TPaintJob job = presenter_.Paint(TClock::now(), region_);
    ReplayDisplayList(painter, *job.List, *job.Damage, &glyphs_, &shapes_);
    countFrame();
}

bool TfrmSystem::movePixels(int dx, int dy) {
    QBackingStore* store = pbPlocha->backingStore();
    QPaintDevice* device = store != nullptr ? store->paintDevice() : nullptr;
    if (device == nullptr || device->devType() != QInternal::Image) return false;
    const QRect area(pbPlocha->mapTo(window(), QPoint(0, 0)), pbPlocha->size());
    return MovePixels(*static_cast<QImage*>(device), area, dx, dy);
}

void TfrmSystem::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    TKeyInput key;
    key.VirtualKey = VirtualKey(event->key());
    key.Character = text.size() == 1 ? text.at(0).unicode() : 0;
    key.Modifiers = Modifiers(event->modifiers());
    presenter_.Key(key, TClock::now());
}

void TfrmSystem::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    pbPlocha->setGeometry(rect());
    const QSize screen = screenSize();
    presenter_.Resize(pbPlocha->width(), pbPlocha->height(), screen.width(), screen.height(),
                      TClock::now());
}
