#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "damage.h"
#include "displaylist.h"
#include "frameloop.h"
#include "state.h"

class QTimer;
class TfrmSystem;

// The font of the info message and the labels: 11 pixels, a sans-serif face with Czech letters.
QFont MessageFont();

// The drawing surface: fills the window, paints the frame and passes the mouse to the form.
class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(TfrmSystem* form);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void press(QMouseEvent* event, bool doubleClick);

    TfrmSystem* form_;
};

// The main window: owns the program's state and maps Qt's events onto the system's handlers.
class TfrmSystem : public QWidget {
    Q_OBJECT
public:
    // `seed` fixes the start angles of the bodies; without it every run differs.
    explicit TfrmSystem(QWidget* parent = nullptr);
    TfrmSystem(uint32_t seed, QWidget* parent);

    // Where Ctrl+S saves pictures; by default the user's pictures folder.
    void setPictureFolder(const QString& folder) { pictureFolder_ = folder; }
    // Saves the surface as it is shown into a new PNG file and posts where it went, or why not.
    void savePicture();

    TState& state() { return state_; }
    const TState& state() const { return state_; }
    // What the surface shows, for tests.
    const TFrameLoop& frameLoop() const { return loop_; }
    TPaintBox* pbPlocha = nullptr;
    QTimer* tmCas = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TPaintBox;

    void tmCasTimer();
    // Paints `region` of the surface: the damage of the frames recorded since the last paint,
    // or what Qt asks for.
    void paintPlocha(QPainter& painter, const QRegion& region);
    // Records the frame of the current state, diffs it against the one on the surface and
    // repaints the difference: at once (`now`) or at Qt's next paint. False when nothing
    // differs on the surface.
    bool showFrame(TTime time, bool now);
    QSize screenSize() const;
    // Runs a click that waited out the double-click interval, or waits on for it.
    void clickTimer();
    void scheduleClick();
    // Carries what a command or a resize changed over to Qt: the timer (woken if it rests,
    // brought forward for a shorter interval), the surface (repainted at once when the command
    // changed the picture), the message log.
    void afterCommand();
    // Repaints the surface when the message posted last expires.
    void watchMessage();

    // Counts painted frames for ORBITRAX_FPS_LOG: once a second, and the moment of the first.
    void countFrame();

    TState state_;
    QTimer* click_ = nullptr;
    QString pictureFolder_;
    uint64_t loggedSerial_ = 0;
    TFrameLoop loop_;
    QTimer* messageExpiry_ = nullptr;
    // The frame on the surface (once painted) and the one being recorded, swapped at every
    // recording.
    TDisplayList lists_[2];
    TDisplayList* shown_ = &lists_[0];
    TDisplayList* next_ = &lists_[1];
    bool hasShown_ = false;
    TDamage damage_;
    // What the recordings since the last paint changed, to be repainted by the next.
    TDamage pending_;
    QRegion pendingRegion_;
    bool tickPaint_ = false;  // the paint under way is a tick's, right after its recording
    std::optional<QFontMetrics> metrics_;
    TTextMeasure measure_;
    bool fpsLog_ = false;
    uint64_t framesPainted_ = 0;
    uint64_t framesLogged_ = 0;
};
