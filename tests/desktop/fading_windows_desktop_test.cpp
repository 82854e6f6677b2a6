/*
 * Runs the splash and info windows on the real desktop backend and checks the Qt widgets they
 * produce: size, place, opacity, fonts, pixels and how a click ends them. The show calls return
 * only once their window is gone, so the checks on the live window sit in a callback that the
 * waiting loop runs on its turns. Each test therefore sets that callback first, then makes the
 * show call, and afterwards confirms through its flags or saved size that the callback really saw
 * the window.
 */
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <fstream>
#include <functional>
#include <string>

#include "bmp_bytes.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/fake/fake_clock.h"
#include "platform/window_system.h"
#include "splash/splash_layout.h"
#include "splash/splash_windows.h"

namespace zanto {
namespace {

using platform::dialogToPixelsX;
using platform::dialogToPixelsY;

// The fading windows alone on the desktop backend, their files in a temporary folder. `look`
// runs on every turn of the waiting loop while the window is up. Their timers run on a virtual
// clock: a wait with nothing to do jumps it to the wait's deadline (the next timer due).
struct DesktopFading {
    DesktopFading() {
        write("fondus.bmp", testing::bmpBytes(400, 300, {200, 220, 240}));
        write("info.bmp", testing::bmpBytes(300, 200, {250, 250, 230}));
        write("info.txt",
              "\r\nUna riga molto lunga che va oltre il bordo destro della finestra\r\n");
        // The callback is looked up on each turn, so a test may set it after construction.
        // Returning never asks for no wake-up, which leaves the windows' own timers to decide how
        // far the clock jumps.
        splash.setTurnWork([this] {
            if (look) {
                look();
            }
            return platform::WindowSystem::never;
        });
    }

    // Binary mode keeps the "\r\n" pairs and picture bytes unchanged. The stream is a temporary,
    // so the file is flushed and closed before this returns.
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder.filePath(QString::fromStdString(name)).toStdString(), std::ios::binary)
            << bytes;
    }

    QWidget* top() { return backend.windowWidget(1); }
    QWidget* label(int id) { return backend.controlWidget(1, id); }

    // Order matters from here on: the backend holds on to the clock, the window system is built on
    // the backend, and the splash on both and the folder's path. Destruction runs the other way,
    // so the folder goes last.
    QTemporaryDir folder;
    platform::fake::FakeClock clock;
    platform::desktop::DesktopBackend backend{clock};
    platform::WindowSystem ui{backend};
    SplashWindows splash{ui, backend.sound(), folder.path().toStdString()};
    std::function<void()> look;
};

}  // namespace

class FadingWindowsDesktopTest : public QObject {
    Q_OBJECT

  private slots:
    void splashIsAFramelessTopmostWindowSizedByItsPicture() {
        DesktopFading d;
        bool seen = false;
        d.look = [&] {
            if (seen || d.top() == nullptr || !d.top()->isVisible()) {
                return;
            }
            // Set before the checks because a failing QVERIFY returns from this lambda only; later
            // turns would otherwise repeat the failure.
            seen = true;
            QWidget* top = d.top();
            const Qt::WindowFlags flags = top->windowFlags();
            QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
            QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
            QVERIFY(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
            QVERIFY(top->testAttribute(Qt::WA_ShowWithoutActivating));
            // 267 by 185 dialog units come to 401 by 301 pixels, one more each way than the 400 by
            // 300 picture.
            const QSize client(dialogToPixelsX(267), dialogToPixelsY(185));
            QCOMPARE(client, QSize(401, 301));
            QWidget* area = top->findChild<QWidget*>(QStringLiteral("client"));
            QVERIFY(area != nullptr);
            QCOMPARE(area->size(), client);
            // The frame is taken as equally thick on all sides: at 4 pixels the whole window would
            // be 409 by 309.
            const int frame = (top->width() - client.width()) / 2;
            QVERIFY(frame > 0 && frame <= 4);
            QCOMPARE(top->size(), client + QSize(2 * frame, 2 * frame));
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            // One pixel of slack allows for rounding when a centre falls between two pixels.
            QVERIFY(std::abs(top->geometry().center().x() - screen.center().x()) <= 1);
            QVERIFY(std::abs(top->geometry().center().y() - screen.center().y()) <= 1);
            QCOMPARE(top->windowOpacity(), 1.0);

            QWidget* band = d.label(splashTextLabel);
            QCOMPARE(band->geometry(),
                     QRect(0, dialogToPixelsY(153), client.width(), dialogToPixelsY(28)));
            QCOMPARE(d.ui.find(1)->text(splashTextLabel), std::string("a\r\nb\r\nc"));
            const QFontInfo font(band->font());
            QCOMPARE(font.family(), QStringLiteral("Liberation Sans"));
            QVERIFY(font.bold());
            // The picture under the transparent label, kept for later repaints.
            const QImage shot = area->grab().toImage();
            QCOMPARE(shot.pixelColor(10, 10), QColor(200, 220, 240));
            QCOMPARE(shot.pixelColor(200, dialogToPixelsY(153) + 2), QColor(200, 220, 240));
        };
        d.splash.showSplash("a\r\nb\r\nc", "fondus.bmp", "", 1);
        QVERIFY(seen);
        QCOMPARE(d.top(), nullptr);
    }

    void infoTextIsCutAtTheWindowsEdgesAndAClickClosesIt() {
        DesktopFading d;
        bool checked = false;
        bool clicked = false;
        d.look = [&] {
            if (d.top() == nullptr || d.ui.find(1)->text(infoTextLabel).empty()) {
                return;  // still fading in: the text comes afterwards
            }
            // If a comparison fails, the lambda returns before the click, but the next turn skips
            // this block and still clicks.
            if (!checked) {
                checked = true;
                QCOMPARE(d.top()->windowOpacity(), 250 / 255.0);
                QWidget* text = d.label(infoTextLabel);
                QCOMPARE(text->geometry(), QRect(dialogToPixelsX(15), dialogToPixelsY(10),
                                                 dialogToPixelsX(200), dialogToPixelsY(200)));
                // Only the part inside the 300 x 200 client area is seen.
                QCOMPARE(text->visibleRegion().boundingRect(),
                         QRect(0, 0, 300 - dialogToPixelsX(15), 200 - dialogToPixelsY(10)));
                const QFontInfo font(text->font());
                QCOMPARE(font.family(), QStringLiteral("Liberation Mono"));
                QVERIFY(font.bold());
                QCOMPARE(d.ui.find(1)->text(infoTimeLabel), std::string(" 10 s"));
                QCOMPARE(d.label(infoTimeLabel)->geometry(),
                         QRect(dialogToPixelsX(1), dialogToPixelsY(1), dialogToPixelsX(30),
                               dialogToPixelsY(10)));
            }
            if (!clicked) {
                clicked = true;
                QTest::mouseClick(d.label(infoTextLabel), Qt::LeftButton);  // on the label
            }
        };
        // Both readings come from the virtual clock, so the ten-second stay costs no real waiting.
        const std::int64_t start = d.clock.monotonicMs();
        d.splash.showInfoWindow("info.txt", "info.bmp", "", 10);
        const std::int64_t tookMs = d.clock.monotonicMs() - start;
        QVERIFY(checked && clicked);
        QVERIFY2(tookMs < 10'000, qPrintable(QString("the click closed it after %1 ms, its stay "
                                                     "alone is ten seconds")
                                                 .arg(tookMs)));
    }

    void missingPictureLeavesOnlyTheFrame() {
        DesktopFading d;
        QSize seen;
        d.look = [&] {
            // A default QSize is -1 by -1 and counts as empty, so only the first size found is
            // kept.
            if (d.top() != nullptr && seen.isEmpty()) {
                seen = d.top()->size();
            }
        };
        d.splash.showSplash("x", "missing.bmp", "", 0);
        QVERIFY(!seen.isEmpty());
        // With no picture the client area adds nothing, leaving twice the frame each way: at most
        // 2 * 4 = 8 pixels.
        QCOMPARE(seen.width(), seen.height());
        QVERIFY(seen.width() <= 8);
    }
};

}  // namespace zanto

QTEST_MAIN(zanto::FadingWindowsDesktopTest)
#include "fading_windows_desktop_test.moc"
