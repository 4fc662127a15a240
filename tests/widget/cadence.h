#pragma once

#include <QTimer>

#include "frmsystem.h"

// Whether the window's tick runs at `ms`: the presenter's cadence is `ms`, and the timer is
// armed for no longer. A tick that came late arms the next one sooner, to keep the beat, so
// the timer's own interval is `ms` only on a machine that keeps time.
inline bool RunsAt(TfrmSystem& w, int ms) {
    return w.presenter().TickInterval() == ms && w.tmCas->interval() <= ms;
}
