// The web page's canvas: what it hands the browser for each kind of shape.

#include <gtest/gtest.h>

#include <vector>

#include "webcanvas.h"

namespace {

struct Command {
    int op;
    std::vector<double> args;
};

// The recorded commands, split by their opcodes.
std::vector<Command> Parse(const TWebCommands& c) {
    std::vector<Command> out;
    size_t i = 0;
    while (i < c.ops.size()) {
        const int op = static_cast<int>(c.ops[i]);
        size_t n = 0;
        switch (op) {
            case TWebCommands::opPolyline:
                n = 2 + 2 * static_cast<size_t>(c.ops[i + 2]);
                break;
            case TWebCommands::opRect:
                n = 6;
                break;
            case TWebCommands::opOval:
                n = 9;
                break;
            case TWebCommands::opPolygon:
                n = 3 + 2 * static_cast<size_t>(c.ops[i + 3]);
                break;
            case TWebCommands::opText:
                n = 5;
                break;
            case TWebCommands::opTextScale:
                n = 1;
                break;
            default:
                ADD_FAILURE() << "opcode " << op;
                return out;
        }
        out.push_back({op, std::vector<double>(c.ops.begin() + static_cast<long>(i) + 1,
                                               c.ops.begin() + static_cast<long>(i + 1 + n))});
        i += 1 + n;
    }
    return out;
}

class WebCanvas : public testing::Test {
protected:
    TWebCommands commands;
    std::vector<Command> Draw(void (*draw)(TCanvas&)) {
        {
            TWebCanvas canvas(commands, 800, 600, 1920, 1080);
            draw(canvas);
        }
        return Parse(commands);
    }
};

TEST_F(WebCanvas, JoinedLinesGoOutAsOnePolylineClippedToTheSurface) {
    const auto out = Draw([](TCanvas& c) {
        c.SetPenColor(clOrbit);
        c.MoveTo(10, 10);
        c.LineTo(20, 10);
        c.LineTo(20, 30);
        c.LineTo(int64_t{1} << 60, 30);  // far off to the right: ends at the margin
        c.MoveTo(-50, -50);              // a new start: a second polyline
        c.LineTo(100, 100);
        c.MoveTo(-50, 900);  // wholly off the surface: nothing
        c.LineTo(900, 900);
    });
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].op, TWebCommands::opPolyline);
    EXPECT_EQ(out[0].args, (std::vector<double>{clOrbit, 4, 10, 10, 20, 10, 20, 30, 804, 30}));
    EXPECT_EQ(out[1].args, (std::vector<double>{clOrbit, 2, -4, -4, 100, 100}));
}

TEST_F(WebCanvas, DiscsAndHalfDiscsKeepTheirBoxAndAngles) {
    const auto out = Draw([](TCanvas& c) {
        c.SetPenColor(clBlue);
        c.SetBrushColor(clBlue);
        c.SetBrushStyle(TBrushStyle::bsSolid);
        c.Ellipse(90, 40, 110, 60);
        // The half disc from the left radius counter-clockwise to the right one: the lower half.
        c.Pie(90, 40, 110, 60, 90, 50, 110, 50);
        c.SetBrushStyle(TBrushStyle::bsClear);
        c.Ellipse(2000, 40, 2020, 60);  // off the surface
    });
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].op, TWebCommands::opOval);
    EXPECT_EQ(out[0].args, (std::vector<double>{clBlue, clBlue, 100, 50, 10, 10, 1, 0, 360}));
    EXPECT_EQ(out[1].args, (std::vector<double>{clBlue, clBlue, 100, 50, 10, 10, 0, 180, 180}));
}

TEST_F(WebCanvas, HugeDiscsBecomeThePolygonOfTheirVisiblePart) {
    const auto out = Draw([](TCanvas& c) {
        c.SetPenColor(clYellow);
        c.SetBrushColor(clYellow);
        const int64_t r = int64_t{1} << 50;
        c.Ellipse(400 - r, 300 - r, 400 + r, 300 + r);
    });
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].op, TWebCommands::opPolygon);
    // The surface with its margin, corner by corner.
    ASSERT_EQ(out[0].args[2], 4);
    for (size_t i = 3; i < out[0].args.size(); i += 2) {
        EXPECT_TRUE(out[0].args[i] == -4 || out[0].args[i] == 804);
        EXPECT_TRUE(out[0].args[i + 1] == -4 || out[0].args[i + 1] == 604);
    }
}

TEST_F(WebCanvas, TextOnTheSurfaceIsKeptOffItDropped) {
    const auto out = Draw([](TCanvas& c) {
        c.SetFontColor(clWhite);
        c.TextOut(10, 10, "Země");
        c.TextOut(10, -1000, "above");
        c.TextOut(-(int64_t{1} << 40), 10, "left");
        c.TextOut(30, 25, "Mars");
    });
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].args, (std::vector<double>{clWhite, 10, 10, 0, 5}));  // UTF-8 bytes
    EXPECT_EQ(out[1].args, (std::vector<double>{clWhite, 30, 25, 5, 4}));
    EXPECT_EQ(commands.text, "ZeměMars");
}

// The page sets its font once per change of size, and larger text reaches further: a line
// that starts above the surface is kept while its larger lines reach into it.
TEST_F(WebCanvas, TextSizeGoesOutOnceAPerChangeAndWidensTheReach) {
    const auto out = Draw([](TCanvas& c) {
        c.SetFontColor(clWhite);
        c.SetTextScale(1.0);
        c.TextOut(10, -30, "normal");  // a line of 16 pixels does not reach the surface
        c.SetTextScale(3.0);
        c.SetTextScale(3.0);
        c.TextOut(10, -30, "large");
        c.SetTextScale(1.0);
        c.TextOut(10, 10, "a");
    });
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].op, TWebCommands::opTextScale);
    EXPECT_EQ(out[0].args, std::vector<double>{3.0});
    EXPECT_EQ(out[1].op, TWebCommands::opText);
    EXPECT_EQ(out[2].op, TWebCommands::opTextScale);
    EXPECT_EQ(out[2].args, std::vector<double>{1.0});
    EXPECT_EQ(out[3].op, TWebCommands::opText);
    EXPECT_EQ(commands.text, "largea");
}

TEST_F(WebCanvas, TheClearingRectangleIsCutToTheSurface) {
    const auto out = Draw([](TCanvas& c) {
        c.SetPenColor(clBlack);
        c.SetBrushColor(clBlack);
        c.SetBrushStyle(TBrushStyle::bsSolid);
        c.Rectangle(0, 0, c.ScreenWidth(), c.ScreenHeight());
    });
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].args, (std::vector<double>{clBlack, clBlack, 0, 0, 804, 604}));
}

}  // namespace
