#pragma once

#include <cstdint>
#include <string>

#include "presenter.h"

// A platform for the presenter in tests: a tick timer that only keeps its orders, and nothing
// done for the other requests. A test derives from it and keeps or paints what it looks at.
class TestHost : public TPresenterHost {
public:
    void Repaint(const TDamage&, TWhen) override {}
    bool TickActive() const override { return tickActive; }
    int32_t TickInterval() const override { return interval; }
    int64_t TickRemainingMs() const override { return interval; }
    void StartTick(int32_t ms) override {
        tickActive = true;
        interval = ms;
    }
    void SetTickInterval(int32_t ms) override { interval = ms; }
    void StopTick() override { tickActive = false; }
    void ArmWake(int64_t) override {}
    void CopyText(const std::string&) override {}
    void ToggleFullScreen() override {}
    void SavePicture() override {}

    bool tickActive = false;
    int32_t interval = 50;
};
