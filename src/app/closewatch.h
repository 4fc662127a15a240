#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>

class QWidget;

// Another program may destroy the window outright (xdotool windowclose). Qt then sees no
// close request and would run on with no window; the program ends as if it had been closed.
class TWindowDestroyed : public QAbstractNativeEventFilter {
public:
    explicit TWindowDestroyed(const QWidget& window) : window_(window) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;

private:
    const QWidget& window_;
};
