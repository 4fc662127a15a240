#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "click.h"
#include "places.h"
#include "presenter.h"
#include "shapecache.h"
#include "textcache.h"

class QMenu;
class QSettings;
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
    void press(QMouseEvent* event, TPress kind);

    TfrmSystem* form_;
};

// The main window: the form, its paint box and its timers. Every event goes to the presenter,
// which owns the program's state and tells the form what to repaint and when to tick.
class TfrmSystem : public QWidget, private TPresenterHost {
    Q_OBJECT
public:
    // `seed` fixes the start angles of the bodies; without it every run differs.
    explicit TfrmSystem(QWidget* parent = nullptr);
    TfrmSystem(uint32_t seed, QWidget* parent);

    // Where Ctrl+S saves pictures; by default the user's pictures folder.
    void setPictureFolder(const QString& folder) { pictureFolder_ = folder; }
    // Saves the surface as it is shown into a new PNG file and posts where it went, or why not.
    void savePicture();
    // Keeps the user's choices in `settings` (which outlives the window) from now on: the
    // remembered ones are applied first, or with `fromDefaults` the defaults replace them (all
    // but the place). Without it the window remembers nothing.
    void rememberChoices(QSettings* settings, bool fromDefaults);

    TState& state() { return presenter_.State(); }
    const TState& state() const { return presenter_.State(); }
    TPresenter& presenter() { return presenter_; }
    // The key of the frame on the surface, for tests; nullptr before the first paint.
    const TFrameKey* shownKey() const { return presenter_.ShownKey(); }
    TPaintBox* pbPlocha = nullptr;
    QTimer* tmCas = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TPaintBox;

    void paintPlocha(QPainter& painter, const QRegion& asked);
    // Moves the paint box's pixels in the backing store, within a paint; false where the
    // backing store is no image at the paint box's scale, and nothing moved.
    bool movePixels(int dx, int dy);
    QSize screenSize() const;

    // What the presenter asks of the form.
    void Repaint(const TDamage& damage, TWhen when) override;
    bool CanScroll() const override { return canScroll_; }
    void ArmTick(int64_t ms) override;
    void ArmWake(int64_t ms) override;
    void CopyText(const std::string& text) override;
    void ToggleFullScreen() override;
    void SavePicture() override { savePicture(); }
    void Maximize() override;
    void LogMessage(const std::string& text) override;
    // The menu of commands (commands.h) at (x, y) of the surface.
    void OpenMenu(int32_t x, int32_t y) override;
    // The window's accessible description, so a screen reader reads what the surface shows.
    void Describe(const std::string& text) override;
    void SaveChoices(const std::string& text) override;
    // The window's title in the language spoken.
    void LanguageChanged(TLanguage language) override;

    // Counts painted frames for ORBITRAX_FPS_LOG: once a second, and the moment of the first.
    void countFrame();

    std::optional<TMeasureCache> measure_;
    TGlyphCache glyphs_;
    TShapeCache shapes_;
    std::optional<QFontMetrics> scaledMetrics_;  // at the text size last measured
    double scaledMetricsScale_ = 0.0;
    // Whether a followed body's moved picture moves the surface's pixels (ORBITRAX_SCROLL=1,
    // a diagnostic for scripts/measure-paired.sh) or is repainted whole. Under X the repaint
    // costs the program and its X server together the least (docs/performance.md): a move
    // reads and writes every pixel of a surface that is mostly black, where a repaint only
    // fills it and draws the bodies, and either way the whole surface goes to the server.
    bool canScroll_ = qEnvironmentVariableIntValue("ORBITRAX_SCROLL") != 0;
    TPresenter presenter_;
    // The move of the surface that the paint under way carries out first, and the damage it
    // paints then.
    struct TMove {
        int X = 0;
        int Y = 0;
        QRegion Damage;
    };
    std::optional<TMove> move_;
    QTimer* wake_ = nullptr;
    QString pictureFolder_;
    QSettings* settings_ = nullptr;
    std::vector<TPixelRect> region_;
    bool fpsLog_ = false;
    uint64_t framesLogged_ = 0;
    QMenu* menu_ = nullptr;
};
