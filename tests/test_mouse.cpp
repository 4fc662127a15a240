#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "info.h"
#include "mouse.h"
#include "state.h"
#include "view.h"

namespace {

using namespace std::chrono_literals;

const TTime T0 = TTime{} + 1000s;
constexpr int32_t MinInt = std::numeric_limits<int32_t>::min();
constexpr int32_t MaxInt = std::numeric_limits<int32_t>::max();

TMatrix4 MatrixOf(const TView& v) {
    TMatrix4 m;
    BuildViewMatrix(m, v.ProjScale, v.ProjLength, v.ProjAngle);
    return m;
}

// The default view with the origin at (400, 300) and no body followed.
class Mouse : public ::testing::Test {
protected:
    void SetUp() override {
        s.View.OriginX = 400;
        s.View.OriginY = 300;
        RebuildViewMatrix(s.View);
        s.DecimalSeparator = ",";
    }

    void Move(int32_t x, int32_t y) { pbPlochaMouseMove(s, x, y, T0); }

    TState s;
};

TEST_F(Mouse, MoveWithoutADragChangesNothing) {
    s.View.ViewMatrix[0][0] = 42.0;  // a stale matrix shows any rebuild
    const TState before = s;
    Move(10, 10);
    EXPECT_EQ(s.View.ViewMatrix, before.View.ViewMatrix);
    EXPECT_EQ(s.Info.FInfoSerial, before.Info.FInfoSerial);

    for (TMouseButton b : {TMouseButton::mbLeft, TMouseButton::mbRight, TMouseButton::mbMiddle}) {
        pbPlochaMouseDown(s, b, 0, 0);
        pbPlochaMouseUp(s);
        Move(-300, 250);
    }
    EXPECT_EQ(s.View.ProjLength, before.View.ProjLength);
    EXPECT_EQ(s.View.ProjAngle, before.View.ProjAngle);
    EXPECT_EQ(s.View.ProjScale, before.View.ProjScale);
    EXPECT_EQ(s.View.OriginX, before.View.OriginX);
    EXPECT_EQ(s.View.OriginY, before.View.OriginY);
    EXPECT_EQ(s.View.ViewMatrix, before.View.ViewMatrix);
    EXPECT_EQ(s.Info.FInfoSerial, before.Info.FInfoSerial);
}

TEST_F(Mouse, PressAloneNeitherPostsNorRebuilds) {
    s.View.ViewMatrix[0][0] = 42.0;
    const TState before = s;
    pbPlochaMouseDown(s, TMouseButton::mbMiddle, 5, 6);
    EXPECT_TRUE(s.Drag.Dragging);
    EXPECT_EQ(s.View.ViewMatrix, before.View.ViewMatrix);
    EXPECT_EQ(s.Info.FInfoSerial, before.Info.FInfoSerial);
}

// Each row is one move of the same drag, measured from the press point.
struct DragStep {
    int32_t dx;  // pixels to the right
    int32_t dy;  // pixels down
    double length;
    double angle;
    std::string message;
};

void RunLeftDrag(TState& s, double length, double angle, const std::vector<DragStep>& steps) {
    s.View.ProjLength = length;
    s.View.ProjAngle = angle;
    RebuildViewMatrix(s.View);
    constexpr int32_t x0 = 500, y0 = 400;
    pbPlochaMouseDown(s, TMouseButton::mbLeft, x0, y0);
    for (const DragStep& step : steps) {
        SCOPED_TRACE(std::to_string(step.dx) + ", " + std::to_string(step.dy));
        pbPlochaMouseMove(s, x0 + step.dx, y0 + step.dy, T0);
        EXPECT_DOUBLE_EQ(s.View.ProjLength, step.length);
        EXPECT_DOUBLE_EQ(s.View.ProjAngle, step.angle);
        EXPECT_EQ(s.Info.FInfoText, step.message);
        EXPECT_EQ(s.View.ViewMatrix, MatrixOf(s.View));
    }
}

TEST_F(Mouse, LeftDragLengthIsLimitedWithoutTrace) {
    RunLeftDrag(s, 0.5, 90.0,
                {
                    {0, -100, 0.7, 90.0, "Délka průmětu: 0,700\rSklon průmětu: 90,00"},
                    {0, -300, 1.0, 90.0, "Délka průmětu: 1,000\rSklon průmětu: 90,00"},
                    {0, -100, 0.7, 90.0, "Délka průmětu: 0,700\rSklon průmětu: 90,00"},
                    {0, 1000, -1.0, 90.0, "Délka průmětu: -1,000\rSklon průmětu: 90,00"},
                    {0, 1, 0.498, 90.0, "Délka průmětu: 0,498\rSklon průmětu: 90,00"},
                    {0, 0, 0.5, 90.0, "Délka průmětu: 0,500\rSklon průmětu: 90,00"},
                });
    // Half of 500 pixels down lands on zero exactly, and shows no minus.
    Move(500, 400 + 250);
    EXPECT_EQ(s.View.ProjLength, 0.0);
    EXPECT_EQ(s.Info.FInfoText, "Délka průmětu: 0,000\rSklon průmětu: 90,00");
}

TEST_F(Mouse, LeftDragAngleWrapsIntoTheFullCircle) {
    RunLeftDrag(s, 0.5, 350.0,
                {
                    {-200, 0, 0.5, 360.0, "Délka průmětu: 0,500\rSklon průmětu: 360,00"},
                    {-400, 0, 0.5, 10.0, "Délka průmětu: 0,500\rSklon průmětu: 10,00"},
                    {200, 0, 0.5, 340.0, "Délka průmětu: 0,500\rSklon průmětu: 340,00"},
                    {-1, 0, 0.5, 350.05, "Délka průmětu: 0,500\rSklon průmětu: 350,05"},
                    {7000, 0, 0.5, 0.0, "Délka průmětu: 0,500\rSklon průmětu: 0,00"},
                    {-7200, -50, 0.6, 350.0, "Délka průmětu: 0,600\rSklon průmětu: 350,00"},
                });
}

TEST_F(Mouse, LeftDragMessageUsesTheDecimalSeparator) {
    s.DecimalSeparator = ".";
    RunLeftDrag(s, 0.5, 90.0,
                {{-3, -7, 0.514, 90.15, "Délka průmětu: 0.514\rSklon průmětu: 90.15"}});
}

TEST_F(Mouse, RightDragMovesTheOriginWithThePointer) {
    for (const char* centre : {"", " "}) {
        SCOPED_TRACE(std::string("'") + centre + "'");
        TState fresh = s;
        fresh.CentreName = centre;
        pbPlochaMouseDown(fresh, TMouseButton::mbRight, 100, 100);
        pbPlochaMouseMove(fresh, 130, 80, T0);
        EXPECT_EQ(fresh.View.OriginX, 430);
        EXPECT_EQ(fresh.View.OriginY, 280);
        EXPECT_EQ(fresh.Info.FInfoText, "Střed plochy: (430, 280)");
        pbPlochaMouseMove(fresh, -900, 1100, T0);
        EXPECT_EQ(fresh.Info.FInfoText, "Střed plochy: (-600, 1300)");
        // The angle, length and scale stay as they are.
        EXPECT_EQ(fresh.View.ViewMatrix, s.View.ViewMatrix);
    }
}

TEST_F(Mouse, RightDragDoesNotPanWhileABodyIsFollowed) {
    s.CentreName = "Země";
    pbPlochaMouseDown(s, TMouseButton::mbRight, 100, 100);
    // A key may change the scale during the drag without rebuilding the matrix itself; the
    // refused pan must still leave a matrix that matches the view.
    s.View.ProjScale = 0.0003;
    const uint64_t serial = s.Info.FInfoSerial;
    pbPlochaMouseMove(s, 130, 80, T0);
    EXPECT_EQ(s.View.OriginX, 400);
    EXPECT_EQ(s.View.OriginY, 300);
    EXPECT_EQ(s.Info.FInfoSerial, serial);
    EXPECT_EQ(s.View.ViewMatrix, MatrixOf(s.View));
    TMatrix4 old;
    BuildViewMatrix(old, 0.000133, 0.5, 90.0);
    EXPECT_NE(s.View.ViewMatrix, old);
}

TEST_F(Mouse, MiddleDragZoomsThroughZeroToNegativeScales) {
    s.View.ProjScale = 0.0001;
    RebuildViewMatrix(s.View);
    const TPoint3 p{1000000, 2000000, 300000};
    const TOffset atStart = ProjectPoint(s.View, p);
    pbPlochaMouseDown(s, TMouseButton::mbMiddle, 0, 0);
    struct Case {
        int32_t dy;
        double scale;
        std::string_view message;
    };
    const Case cases[] = {
        {-1, 0.0001002, "Měřítko: 0,0001002"},
        {1, 0.0000998, "Měřítko: 0,0000998"},
        {500, 0.0, "Měřítko: 0,0000000"},
        {501, -0.0000002, "Měřítko: -0,0000002"},
        {1000, -0.0001, "Měřítko: -0,0001000"},
        {-5000000, 1.0001, "Měřítko: 1,0001000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        Move(0, c.dy);
        EXPECT_NEAR(s.View.ProjScale, c.scale, 1e-15);
        EXPECT_EQ(s.Info.FInfoText, c.message);
        EXPECT_EQ(s.View.ViewMatrix, MatrixOf(s.View));
    }
    // The opposite scale shows the picture turned by a half turn about the origin.
    Move(0, 1000);
    const TOffset turned = ProjectPoint(s.View, p);
    EXPECT_EQ(turned.dx, -atStart.dx);
    EXPECT_EQ(turned.dy, -atStart.dy);
}

TEST_F(Mouse, SecondButtonRestartsTheDragFromTheCurrentValues) {
    pbPlochaMouseDown(s, TMouseButton::mbLeft, 100, 100);
    Move(100, 0);  // length 0.7
    pbPlochaMouseDown(s, TMouseButton::mbRight, 100, 0);
    EXPECT_EQ(s.Drag.DragButton, TMouseButton::mbRight);
    EXPECT_DOUBLE_EQ(s.Drag.DragSavedLength, 0.7);
    Move(110, 5);
    EXPECT_EQ(s.View.OriginX, 410);
    EXPECT_EQ(s.View.OriginY, 305);
    // The left drag is over: the length keeps what it had when the right button came.
    EXPECT_DOUBLE_EQ(s.View.ProjLength, 0.7);

    pbPlochaMouseDown(s, TMouseButton::mbLeft, 0, 0);
    EXPECT_EQ(s.Drag.DragSavedOriginX, 410);
    Move(0, -50);
    EXPECT_DOUBLE_EQ(s.View.ProjLength, 0.8);
    EXPECT_EQ(s.View.OriginX, 410);

    // Releasing one of the two buttons ends the drag.
    pbPlochaMouseUp(s);
    EXPECT_FALSE(s.Drag.Dragging);
    Move(0, -100);
    EXPECT_DOUBLE_EQ(s.View.ProjLength, 0.8);
}

TEST_F(Mouse, DoubleClickTogglesTheMotionSilently) {
    const uint64_t serial = s.Info.FInfoSerial;
    // What a double click delivers: press, release, double click, press, release.
    pbPlochaMouseDown(s, TMouseButton::mbLeft, 50, 50);
    pbPlochaMouseUp(s);
    pbPlochaDblClick(s);
    pbPlochaMouseDown(s, TMouseButton::mbLeft, 50, 50);
    EXPECT_FALSE(s.Running);
    EXPECT_TRUE(s.Drag.Dragging);  // the double click leaves the drag state alone
    pbPlochaMouseUp(s);
    EXPECT_FALSE(s.Drag.Dragging);
    pbPlochaDblClick(s);
    EXPECT_TRUE(s.Running);
    EXPECT_EQ(s.Info.FInfoSerial, serial);
}

TEST_F(Mouse, ExtremeCoordinatesDoNotOverflow) {
    struct Case {
        int32_t pressX, pressY, moveX, moveY;
        int64_t originX, originY;
    };
    // The origin is 64-bit (a zoom far in moves it far out): a pan across the whole 32-bit
    // span is exact.
    const Case cases[] = {
        {MinInt, MinInt, MaxInt, MaxInt, 400 + 4294967295LL, 300 + 4294967295LL},
        {MaxInt, MaxInt, MinInt, MinInt, 400 - 4294967295LL, 300 - 4294967295LL},
        {MaxInt, MinInt, MaxInt - 1, MinInt + 1, 399, 301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pressX) + " -> " + std::to_string(c.moveX));
        TState fresh = s;
        pbPlochaMouseDown(fresh, TMouseButton::mbRight, c.pressX, c.pressY);
        pbPlochaMouseMove(fresh, c.moveX, c.moveY, T0);
        EXPECT_EQ(fresh.View.OriginX, c.originX);
        EXPECT_EQ(fresh.View.OriginY, c.originY);

        pbPlochaMouseDown(fresh, TMouseButton::mbLeft, c.pressX, c.pressY);
        pbPlochaMouseMove(fresh, c.moveX, c.moveY, T0);
        EXPECT_GE(fresh.View.ProjLength, -1.0);
        EXPECT_LE(fresh.View.ProjLength, 1.0);
        EXPECT_GE(fresh.View.ProjAngle, 0.0);
        EXPECT_LE(fresh.View.ProjAngle, 360.0);

        pbPlochaMouseDown(fresh, TMouseButton::mbMiddle, c.pressX, c.pressY);
        pbPlochaMouseMove(fresh, c.moveX, c.moveY, T0);
        EXPECT_TRUE(std::isfinite(fresh.View.ProjScale));
        EXPECT_EQ(fresh.View.ViewMatrix, MatrixOf(fresh.View));
    }
    // The whole 32-bit span is exact: the scale moves by 2^32 - 1 pixels' worth.
    pbPlochaMouseDown(s, TMouseButton::mbMiddle, 0, MaxInt);
    Move(0, MinInt);
    EXPECT_DOUBLE_EQ(s.View.ProjScale, 0.000133 + 4294967295.0 / 5000000.0);
}

TEST_F(Mouse, WheelZoomsByATenthPerNotch) {
    struct Case {
        double scale;  // before
        double notches;
        double expected;
        std::string_view message;
    };
    const Case cases[] = {
        {0.0001, 1.0, 0.00011, "Měřítko: 0,0001100"},
        {0.0001, -1.0, 0.0001 / 1.1, "Měřítko: 0,0000909"},
        {0.0001, 2.0, 0.0001 * 1.21, "Měřítko: 0,0001210"},
        {0.0001, 0.5, 0.0001 * std::sqrt(1.1), "Měřítko: 0,0001049"},
        // A negative scale grows in magnitude as well.
        {-0.0001, 1.0, -0.00011, "Měřítko: -0,0001100"},
        // From exactly zero the wheel starts again at one pixel of a middle drag.
        {0.0, 1.0, 0.0000002 * 1.1, "Měřítko: 0,0000002"},
        {0.0, -1.0, 0.0000002 / 1.1, "Měřítko: 0,0000002"},
        // The magnitude is clamped.
        {999.0, 1.0, 1000.0, "Měřítko: 1000,0000000"},
        {-999.0, 1.0, -1000.0, "Měřítko: -1000,0000000"},
        {1e300, 100.0, 1000.0, "Měřítko: 1000,0000000"},
        // ... on the way out too, at the smallest value the message shows as non-zero.
        {0.00000011, -1.0, 0.0000001, "Měřítko: 0,0000001"},
        {-0.00000011, -3.0, -0.0000001, "Měřítko: -0,0000001"},
        {0.0000001, -1e6, 0.0000001, "Měřítko: 0,0000001"},
        // A middle drag may leave the scale anywhere; the wheel brings it into the range.
        {1e-300, -1.0, 0.0000001, "Měřítko: 0,0000001"},
        {-1e-300, 1.0, -0.0000001, "Měřítko: -0,0000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + " " + std::to_string(c.notches));
        TState fresh = s;
        fresh.View.ProjScale = c.scale;
        pbPlochaMouseWheel(fresh, c.notches, T0);
        EXPECT_DOUBLE_EQ(fresh.View.ProjScale, c.expected);
        EXPECT_NE(fresh.View.ProjScale, 0.0);
        EXPECT_EQ(fresh.Info.FInfoText, c.message);
        EXPECT_EQ(fresh.View.ViewMatrix, MatrixOf(fresh.View));
    }
}

TEST_F(Mouse, WheelComesBackFromTheFarZoomOutInAsManyNotchesAsItWent) {
    for (const double start : {0.000133, -0.000133}) {
        SCOPED_TRACE(start);
        s.View.ProjScale = start;
        // Out until the scale stops shrinking, then far beyond; no message on the way reads 0.
        int notchesOut = 0;
        double before = 0.0;
        while (s.View.ProjScale != before && notchesOut < 10000) {
            before = s.View.ProjScale;
            pbPlochaMouseWheel(s, -1.0, T0);
            EXPECT_NE(s.Info.FInfoText, "Měřítko: 0,0000000");
            EXPECT_NE(s.Info.FInfoText, "Měřítko: -0,0000000");
            ++notchesOut;
        }
        --notchesOut;  // the last one changed nothing
        EXPECT_EQ(notchesOut, 76);
        for (int i = 0; i < 7700; ++i) pbPlochaMouseWheel(s, -1.0, T0);
        EXPECT_EQ(s.Info.FInfoText, start > 0 ? "Měřítko: 0,0000001" : "Měřítko: -0,0000001");
        for (int i = 0; i < notchesOut; ++i) pbPlochaMouseWheel(s, 1.0, T0);
        EXPECT_GE(std::fabs(s.View.ProjScale), std::fabs(start));
        EXPECT_LT(std::fabs(s.View.ProjScale), std::fabs(start) * 1.1);
        EXPECT_EQ(s.View.ViewMatrix, MatrixOf(s.View));
    }
}

TEST_F(Mouse, WheelIgnoresNoMovementAndNonsense) {
    s.View.ViewMatrix[0][0] = 42.0;
    const TState before = s;
    for (double n : {0.0, -0.0, std::nan(""), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
        pbPlochaMouseWheel(s, n, T0);
    }
    EXPECT_EQ(s.View.ProjScale, before.View.ProjScale);
    EXPECT_EQ(s.View.ViewMatrix, before.View.ViewMatrix);
    EXPECT_EQ(s.Info.FInfoSerial, before.Info.FInfoSerial);
}

}  // namespace
