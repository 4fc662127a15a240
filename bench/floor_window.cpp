// The floor of a frame's cost: a maximised window that only fills itself black, repainted on
// a precise timer like the program's. Run next to the program by scripts/measure-performance.sh.
//
//   floor_window [INTERVAL_MS]     (or ORBITRAX_FLOOR_INTERVAL; 50 by default)
//
// With ORBITRAX_FPS_LOG=1 it logs like the program: the moment of the first frame on the
// monotonic clock, then the frames painted each second.
#include <QApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <chrono>

Q_LOGGING_CATEGORY(lcFps, "orbitrax.fps", QtInfoMsg)

namespace {

class TFloorWindow : public QWidget {
public:
    explicit TFloorWindow(int interval) {
        setWindowTitle(QStringLiteral("floor"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        auto* timer = new QTimer(this);
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(interval);
        connect(timer, &QTimer::timeout, this, [this] { repaint(); });
        timer->start();
        if (qEnvironmentVariableIntValue("ORBITRAX_FPS_LOG") != 0) {
            log_ = true;
            auto* second = new QTimer(this);
            connect(second, &QTimer::timeout, this, [this] {
                qCInfo(lcFps, "fps %llu", static_cast<unsigned long long>(painted_ - logged_));
                logged_ = painted_;
            });
            second->start(1000);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (log_ && painted_ == 0) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
            qCInfo(lcFps, "first frame %lld", static_cast<long long>(ns.count()));
        }
        ++painted_;
    }

private:
    bool log_ = false;
    unsigned long long painted_ = 0;
    unsigned long long logged_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int interval = qEnvironmentVariableIntValue("ORBITRAX_FLOOR_INTERVAL");
    if (argc > 1) interval = QString::fromLocal8Bit(argv[1]).toInt();
    if (interval <= 0) interval = 50;
    TFloorWindow window(interval);
    window.showMaximized();
    return QApplication::exec();
}
