/*
 * Leaves the event loop with code 0 once X reports the watched widget's window destroyed; each
 * event still passes on to Qt.
 */
#include "closewatch.h"

#include <QCoreApplication>
#include <QWidget>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define ORBITRAX_XCB 1
#endif

bool TWindowDestroyed::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#ifdef ORBITRAX_XCB
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    // Unlike winId, internalWinId does not create a native window; 0 means there is none.
    if (window_.internalWinId() != 0 && destroyed->window == window_.internalWinId()) {
        QCoreApplication::exit(0);
    }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}
