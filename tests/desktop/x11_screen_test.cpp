// What an X server shows of the panels, read back from the server itself: pictures sent straight
// to the window (not through Qt's pixmap) land where they belong, and show again when a window
// that covered them goes away. Runs on Qt's xcb platform under Xvfb.

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <cstring>
#include <memory>

#include "panel_window.h"
#include "platform/desktop/x11_image_sender.h"

namespace zanto {
namespace {

using platform::Picture;
using platform::rgb;

// Every pixel differs from its neighbours: a part sent a row or a column off shows.
Picture pattern(int width, int height, int seed) {
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.setPixel(x, y, rgb((x * 7 + seed) % 256, (y * 13 + seed) % 256, (x + y) % 256));
        }
    }
    return picture;
}

// The window's pixels as the server holds them.
QImage onServer(const QWidget& top) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(top.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Where `shown` differs from `picture` drawn at `origin`, as text; empty when nowhere.
QByteArray firstDifference(const QImage& shown, const Picture& picture, QPoint origin) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const platform::Rgb want = picture.pixel(x, y);
            const QColor got = shown.pixelColor(origin + QPoint(x, y));
            if (got != QColor(want.r, want.g, want.b)) {
                return QByteArray::number(x) + "," + QByteArray::number(y);
            }
        }
    }
    return {};
}

}  // namespace

class X11ScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != "xcb") {
            QSKIP("needs Qt's xcb platform and an X server");
        }
    }

    // The sender puts the named parts of the store on the window and nothing else: the rest of
    // the window keeps what the server showed, even where the store changed meanwhile. Frame
    // after frame, long after its memory shared with the server was first used up.
    void senderPutsOnlyTheNamedPartsOfTheStore() {
        QWidget top;
        top.resize(120, 80);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        std::unique_ptr<platform::desktop::X11ImageSender> sender =
            platform::desktop::X11ImageSender::forWindow(*top.windowHandle());
        QVERIFY2(sender != nullptr, "a depth-24 window on Xvfb takes the store's words");
        QBackingStore* store = top.backingStore();
        const QRect everything(0, 0, 120, 80);
        QRegion parts(QRect(5, 7, 19, 50));
        parts += QRect(60, 70, 60, 10);  // the last rows, to the right edge
        // 38 kB a frame: the shared memory is used up several times over.
        for (int frame = 0; frame < 100; ++frame) {
            const QImage before = onServer(top);
            const Picture picture = pattern(120, 80, frame);
            store->beginPaint(everything);
            auto* image = static_cast<QImage*>(store->paintDevice());
            for (int y = 0; y < 80; ++y) {
                std::memcpy(image->scanLine(y), picture.pixels().data() + y * 120, 120 * 4);
            }
            store->endPaint();
            sender->send(*image, frame % 2 == 0 ? QRegion(everything) : parts);
            if (frame % 2 == 0) {
                continue;
            }
            const QImage after = onServer(top);
            for (int y = 0; y < 80; ++y) {
                for (int x = 0; x < 120; ++x) {
                    const platform::Rgb p = picture.pixel(x, y);
                    const QColor want = parts.contains(QPoint(x, y)) ? QColor(p.r, p.g, p.b)
                                                                     : before.pixelColor(x, y);
                    if (after.pixelColor(x, y) != want) {
                        QFAIL(
                            qPrintable(QString("frame %1, pixel %2,%3").arg(frame).arg(x).arg(y)));
                    }
                }
            }
        }
    }

    // Panels of a running race reach the window whole, frame after frame, each only where it
    // changed: one under another, as the lanes are, or side by side.
    void panelsShowTheirLatestPictures_data() {
        QTest::addColumn<PanelWindow::Other>("other");
        QTest::newRow("below") << PanelWindow::Other::Below;
        QTest::newRow("beside") << PanelWindow::Other::Beside;
    }
    void panelsShowTheirLatestPictures() {
        QFETCH(PanelWindow::Other, other);
        PanelWindow screen({}, other);
        QVERIFY(screen.exposed);
        const QWidget* top = screen.widget()->window();
        const int w = screen.widget()->width();
        const int h = screen.widget()->height();
        Picture shown[2];
        const auto flushes = screen.backend.counters().panelFlushes;
        const auto sends = screen.backend.counters().windowSends;
        for (int frame = 0; frame < 6; ++frame) {
            Picture first = pattern(w, h, 1);
            first.fillRect(frame * 9, 2, 8, h - 4, rgb(250, 250, frame));  // a changing digit
            shown[0] = first;
            shown[1] = pattern(w, h, 40 + frame);
            screen.window->present(PanelWindow::panel, shown[0]);
            screen.window->present(PanelWindow::otherPanel, shown[1]);
            QTest::qWait(20);  // past the next refresh
        }
        QTRY_COMPARE(screen.backend.shownPicture(screen.window->id(), PanelWindow::panel),
                     shown[0]);
        // Every frame went straight to the window, not through Qt's flush.
        QVERIFY(screen.backend.counters().panelFlushes > flushes);
        QCOMPARE(screen.backend.counters().windowSends - sends,
                 screen.backend.counters().panelFlushes - flushes);
        const QImage server = onServer(*top);
        const int ids[] = {PanelWindow::panel, PanelWindow::otherPanel};
        for (int i = 0; i < 2; ++i) {
            const QPoint origin = screen.widget(ids[i])->mapTo(top, QPoint(0, 0));
            const QByteArray differs = firstDifference(server, shown[i], origin);
            QVERIFY2(differs.isEmpty(), "panel " + QByteArray::number(i) + " at " + differs);
        }
    }

    // A picture sent while another window lies over the panel reaches the part the server could
    // not draw when that window goes: the store still holds it for the exposure.
    void pictureSentUnderAnotherWindowShowsWhenItGoes() {
        PanelWindow screen;
        QVERIFY(screen.exposed);
        QWidget* top = screen.widget()->window();
        const QPoint panelOnScreen = screen.widget()->mapToGlobal(QPoint(0, 0));
        QWidget cover;
        cover.setWindowFlag(Qt::FramelessWindowHint);
        cover.setGeometry(panelOnScreen.x() + 20, panelOnScreen.y(), 60, 60);
        cover.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
        QTest::qWait(50);

        const Picture picture = pattern(screen.widget()->width(), screen.widget()->height(), 9);
        const auto sends = screen.backend.counters().windowSends;
        screen.window->present(PanelWindow::panel, picture);
        QTRY_COMPARE(screen.backend.shownPicture(screen.window->id(), PanelWindow::panel), picture);
        QTRY_VERIFY2(screen.backend.counters().windowSends > sends,
                     "the picture went straight to the half-covered window");
        QTest::qWait(50);
        cover.hide();
        const QPoint origin = screen.widget()->mapTo(top, QPoint(0, 0));
        QTRY_VERIFY2(firstDifference(onServer(*top), picture, origin).isEmpty(),
                     "the covered part shows the picture sent under the other window");
    }
};

}  // namespace zanto

QTEST_MAIN(zanto::X11ScreenTest)
#include "x11_screen_test.moc"
