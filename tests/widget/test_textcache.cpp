// Text drawn from the caches is the text drawn afresh: laid-out glyphs give the pixels that
// drawText gives, also between pixels, and the status line drawn in parts, each part where the
// whole line's layout puts it, gives the pixels of the whole line.

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <random>
#include <string>

#include "damage.h"
#include "displaylist.h"
#include "form.h"
#include "frmsystem.h"
#include "keyboard.h"
#include "qtcanvas.h"
#include "state.h"
#include "textcache.h"

namespace {

// The image, the recorded frame and the resized form share this one size, so the layout fits the
// picture it is painted into.
constexpr int W = 900;
constexpr int H = 120;

// The frame of `s` recorded with `measure` and painted whole, black first.
QImage PaintFrame(TState& s, const TTextMeasure& measure, TGlyphCache* glyphs,
                  int* texts = nullptr) {
    TDisplayList list;
    RecordFrame(list, s, TTime{}, W, H, measure, nullptr);
    if (texts != nullptr) {
        *texts = 0;
        for (const TDrawEntry& e : list.Entries) *texts += e.Kind == TDrawKind::Text;
    }
    QImage img(W, H, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so without the fill two equal frames could compare as
    // different.
    img.fill(Qt::black);
    QPainter painter(&img);
    painter.setFont(MessageFont());
    TDamage everything;
    // Marks the full surface as damaged, so the replay does not depend on an earlier frame.
    everything.Everything = true;
    ReplayDisplayList(painter, list, everything, glyphs);
    return img;
}

// `text` drawn white on black by the Qt canvas with its corner at (x, y) and `shift` 64ths of a
// pixel right, through `cache` (or afresh), clipped to `clip` unless it is empty.
QImage DrawText(TGlyphCache* cache, const std::string& text, int x, int y, int shift,
                const QRect& clip = {}) {
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter painter(&img);
    painter.setFont(MessageFont());
    TQtCanvas canvas(painter, img.size(), img.size());
    canvas.SetGlyphCache(cache);
    canvas.SetFontColor(clWhite);
    if (!clip.isEmpty()) {
        canvas.ClipTo(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1);
    }
    canvas.TextOutShifted(x, y, shift, text);
    canvas.Unclip();
    return img;
}

}  // namespace

class TestTextCache : public QObject {
    Q_OBJECT

private slots:
    void laidOutGlyphsDrawLikeDrawText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("shift");  // 64ths of a pixel
        QTest::newRow("status head")
            << QStringLiteral("Země ve středu · 1.0 dne/snímek · ") << QPointF(10, 80) << 0;
        QTest::newRow("day count")
            << QStringLiteral("uplynulo 123456 dní") << QPointF(217, 80) << 37;
        QTest::newRow("status tail")
            << QStringLiteral(" · interval 50 ms · měřítko 0,0001330 · h – nápověda")
            << QPointF(402, 80) << 1;
        QTest::newRow("label at the left edge") << QStringLiteral("Jupiter") << QPointF(-3, 5) << 0;
        QTest::newRow("message line")
            << QStringLiteral("Ganymed: 7,155 dne, 1 070 400 km") << QPointF(10, 10) << 63;
        QTest::newRow("diacritics")
            << QStringLiteral("Měsíc – úhel ů ř č ž ý á í é") << QPointF(333, 47) << 32;
    }
    void laidOutGlyphsDrawLikeDrawText() {
        QFETCH(QString, text);
        QFETCH(QPointF, at);
        QFETCH(int, shift);
        const std::string utf8 = text.toStdString();
        TGlyphCache glyphs;
        const auto draw = [&](TGlyphCache* cache) {
            return DrawText(cache, utf8, static_cast<int>(at.x()), static_cast<int>(at.y()), shift);
        };
        const QImage fresh = draw(nullptr);
        QVERIFY(fresh != QImage(W, H, QImage::Format_RGB32));
        QCOMPARE(draw(&glyphs), fresh);  // drawn afresh, remembered
        QCOMPARE(draw(&glyphs), fresh);  // laid out now
        QCOMPARE(draw(&glyphs), fresh);  // from the cache
    }

    // Under a clip rectangle only the glyphs that reach it are handed to the painter: what it
    // draws there is the whole text's.
    void clippedLaidOutGlyphsDrawLikeDrawText_data() { laidOutGlyphsDrawLikeDrawText_data(); }
    void clippedLaidOutGlyphsDrawLikeDrawText() {
        QFETCH(QString, text);
        QFETCH(QPointF, at);
        QFETCH(int, shift);
        const std::string utf8 = text.toStdString();
        const int x = static_cast<int>(at.x());
        const int y = static_cast<int>(at.y());
        const QFontMetrics metrics(MessageFont());
        const int width = metrics.horizontalAdvance(text);
        const QRect clips[] = {
            {x + width / 3, y - 5, 7, 40},        // a column through glyphs
            {x + width / 2, y + 4, 1, 3},         // one pixel wide, part of the height
            {x - 20, y - 10, 22, 40},             // over the first glyph's edge
            {x + width - 3, y - 10, 30, 40},      // over the last glyph's edge
            {x + 2 * width / 3, y - 10, 25, 40},  // between glyphs, maybe
            {x + width + 6, y, 40, 20},           // past the text
        };
        for (const QRect& clip : clips) {
            TGlyphCache glyphs;
            const QImage fresh = DrawText(nullptr, utf8, x, y, shift, clip);
            DrawText(&glyphs, utf8, x, y, shift, clip);  // drawn afresh, remembered
            QCOMPARE(DrawText(&glyphs, utf8, x, y, shift, clip), fresh);
        }
    }

    void statusInPartsIsTheWholeLine_data() {
        QTest::addColumn<int>("centre");
        QTest::addColumn<double>("days");
        QTest::addColumn<bool>("running");
        QTest::newRow("free centre, first day") << -1 << 1.0 << true;
        QTest::newRow("Earth followed, many days") << 2 << 123456.0 << true;
        QTest::newRow("backwards") << 4 << -4321.0 << true;
        QTest::newRow("paused") << 5 << 2.0 << false;
        // The day count is cut before its last digit: every digit there, after another.
        for (int d = 0; d <= 9; ++d) {
            QTest::addRow("last digit %d", d) << 3 << 100.0 * d + 10.0 * (9 - d) + d << true;
        }
    }
    void statusInPartsIsTheWholeLine() {
        QFETCH(int, centre);
        QFETCH(double, days);
        QFETCH(bool, running);
        const QImage probe(1, 1, QImage::Format_RGB32);
        const QFontMetrics metrics(MessageFont(), &probe);
        TMeasureCache cached(metrics);
        const TTextMeasure parts = [&](std::string_view t) { return cached(t); };
        const TTextMeasure whole = [&](std::string_view t) {
            TTextExtent e = MeasureText(metrics, t);
            e.Advance = -1;
            return e;
        };
        std::mt19937 random(7);
        TState s;
        FormCreate(s, random);
        FormResize(s, W, H);
        s.Running = running;
        s.Status.ElapsedDays = days;
        if (centre >= 0) s.CentreName = s.Planets[static_cast<size_t>(centre)].Name;
        int partTexts = 0;
        int wholeTexts = 0;
        TGlyphCache glyphs;
        const QImage inParts = PaintFrame(s, parts, &glyphs, &partTexts);
        const QImage inOne = PaintFrame(s, whole, nullptr, &wholeTexts);
        // Head, tail and the day count's three parts in place of one line.
        QCOMPARE(partTexts, wholeTexts + 4);
        QCOMPARE(inParts, inOne);
    }
};

QTEST_MAIN(TestTextCache)
#include "test_textcache.moc"
