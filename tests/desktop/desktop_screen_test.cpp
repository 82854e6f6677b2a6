// What the desktop backend sends to the screen and what the log box costs: panels presented at
// most once per refresh with the latest picture, the log box growing by a line without
// setting its text again, and a long paste going in while the main loop keeps turning.

#include <QBackingStore>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "app/control_ids.h"
#include "app/main_window_layout.h"
#include "desktop_timer.h"
#include "log/race_log.h"
#include "panel_window.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/edit_control.h"
#include "platform/font.h"
#include "platform/native/system_clock.h"
#include "platform/window_system.h"
#include "platform/windows1252.h"

namespace zanto {
namespace {

using platform::Picture;
using platform::rgb;

// Counts the paint events Qt sends to the widgets it watches.
struct PaintEvents : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int count = 0;
};

// The log box of the real main window with its log, on the desktop backend.
struct LogWindow {
    LogWindow() { window.setFont(control::logBox, platform::makeFont("Courier New", 14, "Bold")); }

    QPlainTextEdit* edit() const {
        return qobject_cast<QPlainTextEdit*>(backend.controlWidget(window.id(), control::logBox));
    }

    platform::desktop::DesktopBackend backend;
    platform::WindowSystem ui{backend};
    platform::Window& window = ui.create(mainWindowLayout(defaultWindowColour, laneCount));
    QTemporaryDir folder;
    RaceLog log{window, control::logBox, control::archiveList,
                folder.path().toStdString() + "/zanto.dat"};
};

std::string linesOf(int count, const std::string& line) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += line + " " + std::to_string(i) + "\r\n";
    }
    return text;
}

}  // namespace

class DesktopScreenTest : public QObject {
    Q_OBJECT

  private slots:
    // The clock converts to local time once a second; it must still read what the system's
    // local time is, in any time zone.
    void wallClockReadsTheLocalTimeOfTheZone() {
        const QByteArray saved = qgetenv("TZ");
        for (const char* zone : {"UTC", "Europe/Rome", "America/New_York", "Asia/Kolkata"}) {
            qputenv("TZ", zone);
            tzset();
            platform::SystemClock clock;
            // Ours is read between two readings of the system's clock; when those fall in the
            // same second, ours must name that second and a millisecond between them. A second
            // that turns between them takes another try.
            bool compared = false;
            for (int attempt = 0; attempt < 100 && !compared; ++attempt) {
                const QDateTime before = QDateTime::currentDateTime();
                const platform::LocalTime ours = clock.localTime();
                const QDateTime after = QDateTime::currentDateTime();
                if (before.toSecsSinceEpoch() != after.toSecsSinceEpoch()) {
                    continue;
                }
                compared = true;
                const platform::LocalTime system{before.date().year(),   before.date().month(),
                                                 before.date().day(),    before.time().hour(),
                                                 before.time().minute(), before.time().second(),
                                                 ours.millisecond};
                QVERIFY2(ours == system, zone);
                QVERIFY2(ours.millisecond >= before.time().msec() &&
                             ours.millisecond <= after.time().msec(),
                         zone);
            }
            QVERIFY2(compared, zone);
        }
        if (saved.isNull()) {
            qunsetenv("TZ");
        } else {
            qputenv("TZ", saved);
        }
        tzset();
    }

    // Paints are waited for as events, never for a length of time; a paint that must not come is
    // caught by one that must, since the panels waiting in a window are painted in one flush.
    void panelShowsOnlyChangesAndTheLatestWithinARefresh() {
        PanelWindow screen;
        QVERIFY(screen.exposed);
        int presents = 0;
        // Each picture followed by a look at the events, as the loop's next turn makes one
        // before it waits.
        const auto present = [&](int panel, platform::Rgb colour) {
            screen.window->present(panel, screen.solid(colour));
            ++presents;
            QCoreApplication::processEvents();
        };
        std::int64_t paints = screen.paints();
        present(PanelWindow::panel, rgb(200, 0, 0));
        QCOMPARE(screen.paints(), paints + 1);  // the first: at once
        QCOMPARE(screen.onScreen(), QColor(200, 0, 0));

        // New pictures until one comes within a refresh of the last paint and waits; after it,
        // another: neither is painted now, the latest is painted next.
        bool waiting = false;
        for (int i = 0; i < 1000 && !waiting; ++i) {
            paints = screen.paints();
            present(PanelWindow::panel, rgb(0, 1 + i % 200, 0));
            waiting = screen.paints() == paints;
        }
        QVERIFY(waiting);
        present(PanelWindow::panel, rgb(0, 0, 200));
        QCOMPARE(screen.paints(), paints);
        QTRY_COMPARE(screen.paints(), paints + 1);
        QCOMPARE(screen.onScreen(), QColor(0, 0, 200));

        // The picture already shown, presented again and again: nothing to paint. A new picture
        // on the other panel then comes alone.
        for (int i = 0; i < 50; ++i) {
            present(PanelWindow::panel, rgb(0, 0, 200));
        }
        QCOMPARE(screen.paints(), paints + 1);
        present(PanelWindow::otherPanel, rgb(0, 120, 0));
        QTRY_COMPARE(screen.onScreen(PanelWindow::otherPanel), QColor(0, 120, 0));
        QCOMPARE(screen.paints(), paints + 2);
        QCOMPARE(screen.backend.counters().presents, presents);
    }

    // The loop draws the running times of ten lanes in one turn: they reach the screen together,
    // in one flush, and no sooner than the next look at the events (never the first alone).
    // Their pixels go straight to the window's buffer, without a paint event of Qt's each.
    void panelsChangedInOneTurnReachTheScreenInOneFlush() {
        PanelWindow screen;
        QVERIFY(screen.exposed);
        PaintEvents paintEvents;
        screen.widget(PanelWindow::panel)->installEventFilter(&paintEvents);
        screen.widget(PanelWindow::otherPanel)->installEventFilter(&paintEvents);
        // A quiet spell longer than a refresh: the next pictures are due at once.
        QTest::qWait(50);
        const std::int64_t paints = screen.paints();
        const std::int64_t flushes = screen.backend.counters().panelFlushes;
        screen.window->present(PanelWindow::panel, screen.solid(rgb(10, 200, 10)));
        screen.window->present(PanelWindow::otherPanel, screen.solid(rgb(200, 10, 10)));
        QCOMPARE(screen.paints(), paints);
        QCoreApplication::processEvents();
        QCOMPARE(screen.paints(), paints + 2);
        QCOMPARE(screen.backend.counters().panelFlushes, flushes + 1);
        QCOMPARE(screen.onScreen(), QColor(10, 200, 10));
        QCOMPARE(screen.onScreen(PanelWindow::otherPanel), QColor(200, 10, 10));
        QCOMPARE(paintEvents.count, 0);
    }

    // A frame that falls due while the loop waits is painted at the loop's next look, together
    // with what the turn that woke drew meanwhile (the next running times): painted alone at
    // its refresh, it would leave those a frame of their own and the loop a wake more for it.
    void aFrameDueWhileTheLoopWaitsTakesWhatTheNextTurnDraws() {
        PanelWindow screen;
        QVERIFY(screen.exposed);
        platform::NativeWindows& loop = screen.backend.windows();
        bool waiting = false;
        for (int i = 0; i < 1000 && !waiting; ++i) {
            const std::int64_t before = screen.paints();
            screen.window->present(PanelWindow::panel, screen.solid(rgb(1 + i % 200, 0, 0)));
            QCoreApplication::processEvents();
            waiting = screen.paints() == before;
        }
        QVERIFY(waiting);
        QElapsedTimer sincePresent;
        sincePresent.start();
        const std::int64_t paints = screen.paints();
        const std::int64_t flushes = screen.backend.counters().panelFlushes;
        // Waits end at every event; after a whole refresh, the frame's has come.
        while (sincePresent.elapsed() < loop.refreshIntervalMs()) {
            loop.waitForInput(screen.backend.clock().monotonicMs() + 1000);
        }
        QCOMPARE(screen.paints(), paints);
        screen.window->present(PanelWindow::otherPanel, screen.solid(rgb(0, 0, 150)));
        loop.pumpInput(screen.ui);
        QCOMPARE(screen.paints(), paints + 2);
        QCOMPARE(screen.backend.counters().panelFlushes, flushes + 1);
        QCOMPARE(screen.onScreen(PanelWindow::otherPanel), QColor(0, 0, 150));
    }

    // A picture that differs from the shown one in a few pixels repaints only the rectangle
    // around them: the rest of the panel keeps what is already on the screen, the same picture.
    void panelRepaintsOnlyWhereItsPictureChanged() {
        PanelWindow screen;
        QVERIFY(screen.exposed);
        const int w = screen.widget()->width();
        const int h = screen.widget()->height();
        struct Row {
            const char* what;
            std::vector<QRect> spots;
        } rows[] = {
            {"a few pixels inside", {QRect(5, 4, 3, 2)}},
            {"the top-left pixel", {QRect(0, 0, 1, 1)}},
            {"the bottom-right pixel", {QRect(w - 1, h - 1, 1, 1)}},
            {"a whole row", {QRect(0, 7, w, 1)}},
            {"two spots apart", {QRect(40, 3, 2, 2), QRect(20, 9, 1, 1)}},
            {"a block wider than a comparison step", {QRect(3, 2, 37, 5)}},
        };
        QWidget* top = screen.widget()->window();
        auto* image = dynamic_cast<QImage*>(top->backingStore()->paintDevice());
        QVERIFY(image != nullptr);
        const QPoint origin = screen.widget()->mapTo(top, QPoint(0, 0)) * image->devicePixelRatio();
        const auto at = [&](QPoint p) { return image->pixelColor(origin + p); };
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            const Row& row = rows[i];
            const platform::Rgb base = rgb(30, 30, static_cast<std::uint8_t>(i));
            Picture picture = screen.solid(base);
            screen.window->present(PanelWindow::panel, picture);
            QTRY_COMPARE(at(QPoint(w / 2, h / 2)), QColor(30, 30, static_cast<int>(i)));

            // Marks painted behind Qt's back, where only a paint of the whole panel reaches.
            QRect around;
            for (const QRect& spot : row.spots) {
                around |= spot;
                for (int y = spot.top(); y <= spot.bottom(); ++y) {
                    for (int x = spot.left(); x <= spot.right(); ++x) {
                        picture.setPixel(x, y, rgb(250, 0, 250));
                    }
                }
            }
            const QPoint corners[] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
            std::vector<QPoint> outside;
            for (const QPoint corner : corners) {
                if (!around.contains(corner)) {
                    outside.push_back(corner);
                    image->setPixelColor(origin + corner, QColor(1, 2, 3));
                }
            }
            const std::int64_t paints = screen.paints();
            screen.window->present(PanelWindow::panel, picture);
            QTRY_COMPARE(screen.paints(), paints + 1);
            QVERIFY2(!outside.empty() || around == QRect(0, 0, w, h), row.what);
            for (const QRect& spot : row.spots) {
                QCOMPARE(at(spot.topLeft()), QColor(250, 0, 250));
                QCOMPARE(at(spot.bottomRight()), QColor(250, 0, 250));
            }
            for (const QPoint p : outside) {
                QVERIFY2(at(p) == QColor(1, 2, 3), row.what);
            }
            QCOMPARE(screen.backend.shownPicture(screen.window->id(), PanelWindow::panel), picture);
        }
    }

    // A label that draws only its text over a panel stays above every new picture the panel
    // shows: the panel changes around the letters.
    void textAboveAPanelStaysAboveItsNewPictures() {
        platform::ControlTemplate label{102, platform::ControlClass::Static, "MMMM", 10, 10, 40,
                                        28};
        label.exStyle = platform::style::exTransparent;
        label.textColour = rgb(0, 0, 0);
        PanelWindow screen({label});
        QVERIFY(screen.exposed);
        QWidget* top = screen.widget()->window();
        auto* image = dynamic_cast<QImage*>(top->backingStore()->paintDevice());
        QVERIFY(image != nullptr);
        const QWidget* text = screen.backend.controlWidget(screen.window->id(), 102);
        const QRect letters(text->mapTo(top, QPoint(0, 0)) * image->devicePixelRatio(),
                            text->size() * image->devicePixelRatio());
        const auto darkPixels = [&] {
            int count = 0;
            for (int y = letters.top(); y <= letters.bottom(); ++y) {
                for (int x = letters.left(); x <= letters.right(); ++x) {
                    count += image->pixelColor(x, y).lightness() < 100 ? 1 : 0;
                }
            }
            return count;
        };
        for (const platform::Rgb colour : {rgb(200, 200, 40), rgb(40, 200, 200)}) {
            const std::int64_t paints = screen.paints();
            screen.window->present(PanelWindow::panel, screen.solid(colour));
            QTRY_VERIFY(screen.paints() > paints);
            QCOMPARE(screen.onScreen(), QColor(colour.r, colour.g, colour.b));
            QVERIFY2(darkPixels() > 20, "the letters are still drawn over the panel");
        }
    }

    // A panel reaching past the inside of a framed window shows only inside: its pixels that
    // the frame hides go nowhere, whichever way they reach the window.
    void panelReachingIntoTheFrameLeavesTheFrameAlone() {
        platform::desktop::DesktopBackend backend;
        platform::WindowSystem ui{backend};
        platform::WindowTemplate layout;
        layout.style = platform::style::popup | platform::style::dialogFrame;
        layout.width = 100;
        layout.height = 60;
        layout.controls.push_back(
            {PanelWindow::panel, platform::ControlClass::Static, "", 40, 10, 62, 28, 0});
        platform::Window& window = ui.create(layout);
        ui.show(window,
                [](platform::Window&, std::uint32_t, std::uintptr_t, std::intptr_t) { return 0; });
        QWidget* panel = backend.controlWidget(window.id(), PanelWindow::panel);
        QWidget* top = panel->window();
        QVERIFY(QTest::qWaitForWindowExposed(top));
        auto* image = dynamic_cast<QImage*>(top->backingStore()->paintDevice());
        QVERIFY(image != nullptr);
        const QPoint panelAt = panel->mapTo(top, QPoint(0, 0));
        const QWidget* inside = panel->parentWidget();
        const int insideRight = inside->mapTo(top, QPoint(inside->width(), 0)).x();
        QVERIFY(panelAt.x() + panel->width() > insideRight);  // into the frame
        QVERIFY(panelAt.x() + panel->width() <= image->width());
        const QPoint frame(image->width() - 1, panelAt.y() + panel->height() / 2);
        const QColor frameColour = image->pixelColor(frame);
        for (const platform::Rgb colour : {rgb(250, 10, 10), rgb(10, 250, 10)}) {
            const std::int64_t paints = backend.counters().panelPaints;
            window.present(PanelWindow::panel, Picture(panel->width(), panel->height(), colour));
            QTRY_VERIFY(backend.counters().panelPaints > paints);
            QCOMPARE(image->pixelColor(panelAt + QPoint(2, 2)),
                     QColor(colour.r, colour.g, colour.b));
            QCOMPARE(image->pixelColor(frame), frameColour);
        }
    }

    void panelPictureSmallerThanThePanelLeavesItsBackgroundAround() {
        PanelWindow screen;
        QVERIFY(screen.exposed);
        QPalette palette = screen.widget()->palette();
        palette.setColor(QPalette::Window, QColor(1, 2, 3));
        screen.widget()->setPalette(palette);
        const std::int64_t before = screen.paints();
        screen.window->present(PanelWindow::panel, Picture(4, 4, rgb(250, 250, 250)));
        // Qt's own repaint for the new colour may come before the picture's: both paint the
        // same.
        QTRY_VERIFY(screen.paints() > before);
        QCOMPARE(screen.onScreen(), QColor(1, 2, 3));
    }

    // Speech and the spoken start hold the thread: the panels still paint what was presented.
    void holdStillPaintsThePanels() {
        PanelWindow screen;
        QVERIFY(screen.exposed);
        // New pictures until one waits for the next refresh (after a quiet spell one is painted
        // at once).
        bool waiting = false;
        for (int i = 0; i < 1000 && !waiting; ++i) {
            const std::int64_t before = screen.paints();
            screen.window->present(PanelWindow::panel, screen.solid(rgb(1 + i % 200, 0, 0)));
            waiting = screen.paints() == before;
        }
        QVERIFY(waiting);
        // Nothing but the hold lets Qt run now: the paint comes during one of them.
        const std::int64_t paints = screen.paints();
        for (int i = 0; i < 500 && screen.paints() == paints; ++i) {
            screen.backend.windows().holdMs(10);
        }
        QVERIFY(screen.paints() > paints);
    }

    // Adding a line must leave the box as setting its whole text and scrolling from the top by
    // the line count less 17 would: the same text, rows and view, with the operator's caret
    // left alone.
    void logLineIsAddedWithTheViewOfSettingTheWholeText() {
        struct Case {
            const char* what;
            std::string before;
            int operatorScroll;
        };
        const std::string wide(150, 'w');  // several rows at the box's width
        const Case cases[] = {
            {"empty box", "", 0},
            {"short log scrolled by hand", linesOf(5, "stop"), 2},
            {"wrapped lines typed by hand", linesOf(20, wide), 0},
            {"long log scrolled back to the top", linesOf(2000, "stop"), -5000},
            {"no line end after the operator's text", linesOf(30, "stop") + "nota", 3},
        };
        LogWindow box;
        platform::Window& window = box.window;
        for (const Case& c : cases) {
            window.setText(control::logBox, c.before);
            window.scrollLines(control::logBox, c.operatorScroll);
            QTextCursor caret = box.edit()->textCursor();
            caret.setPosition(std::min<int>(3, static_cast<int>(c.before.size())));
            box.edit()->setTextCursor(caret);

            box.log.appendLogLine("Stop  2]    13.10    +0.76 ");
            const std::string text = window.text(control::logBox);
            const int rows = window.lineCount(control::logBox);
            const int first = window.firstVisibleLine(control::logBox);
            QVERIFY2(text == platform::toUpper1252(c.before) + "STOP  2]    13.10    +0.76 \r\n",
                     c.what);
            QVERIFY2(box.edit()->textCursor().position() == caret.position(), c.what);
            QVERIFY2(!box.edit()->document()->isUndoAvailable(), c.what);

            window.setText(control::logBox, text);
            QVERIFY2(window.lineCount(control::logBox) == rows, c.what);
            window.scrollLines(control::logBox, rows - RaceLog::visibleLines);
            QVERIFY2(window.firstVisibleLine(control::logBox) == first,
                     qPrintable(QString("%1: first visible %2, setting the text gives %3")
                                    .arg(c.what)
                                    .arg(first)
                                    .arg(window.firstVisibleLine(control::logBox))));
        }
    }

    // A paste of 1 MB goes in a piece per turn. Keys typed and a finisher stopped meanwhile end
    // where they would after a paste that went in at once: the typing after the pasted text, the
    // stop line after both.
    void longPasteGoesInWhileTheLoopTurns() {
        DesktopTimer timer;
        timer.key('v', Qt::AltModifier);
        timer.click(control::logBox);
        timer.key(Qt::Key_End, Qt::ControlModifier);
        const std::string before = timer.log();

        std::string pasted;
        while (pasted.size() < 1'000'000) {
            pasted += "riga incollata \xe8 numero " + std::to_string(pasted.size()) + "\r\n";
        }
        pasted += std::string(40'000, 'z');  // a long line at the end, without a line end
        QGuiApplication::clipboard()->setText(
            QString::fromLatin1(pasted.data(), static_cast<qsizetype>(pasted.size())));

        QTest::keyClick(timer.focused(), Qt::Key_V, Qt::ControlModifier);
        auto* edit = dynamic_cast<platform::desktop::EditControl*>(timer.control(control::logBox));
        // The key reaches the box through the queue and the keyboard rules.
        for (int i = 0; i < 6 && edit != nullptr && !edit->pasting(); ++i) {
            timer.app.turn();
        }
        QVERIFY(edit != nullptr && edit->pasting());
        int turnsWhilePasting = 0;
        bool typedAndStopped = false;
        while (edit->pasting() && turnsWhilePasting < 10'000) {
            timer.app.turn();
            ++turnsWhilePasting;
            if (!typedAndStopped) {
                QTest::keyClick(timer.focused(), 'x');
                QTest::keyClick(timer.focused(), 's', Qt::AltModifier);
                typedAndStopped = true;
            }
        }
        timer.turns();
        QVERIFY2(turnsWhilePasting > 10, qPrintable(QString::number(turnsWhilePasting)));

        const std::string log = timer.log();
        const std::string expected = before + platform::toUpper1252(pasted) + "X";
        QVERIFY(log.size() > expected.size());
        QVERIFY(log.compare(0, expected.size(), expected) == 0);
        const std::string after = log.substr(expected.size());
        QVERIFY2(std::regex_match(after, std::regex(R"(STOP  1\] +\d+\.\d\d\r\n)")), after.c_str());
        QCOMPARE(timer.lanesRunning(), laneCount - 1);
    }

    // While a paste goes in, the log as the timer reads it (to journal or save it) is the log as
    // the paste will leave it, whatever its line ends and blanks: ending the program then saves
    // the whole paste, not the part already laid out.
    void logReadWhileAPasteGoesInHoldsTheWholePaste() {
        DesktopTimer timer;
        timer.key('v', Qt::AltModifier);
        timer.click(control::logBox);
        timer.key(Qt::Key_End, Qt::ControlModifier);

        const QString lineEnds[] = {"\r\n", "\n", "\r", QString(QChar::ParagraphSeparator),
                                    QString(QChar::LineSeparator)};
        QString pasted;
        for (int line = 0; pasted.size() < 1'000'000; ++line) {
            pasted += QString::fromUtf8("riga\u00a0incollata \u00e8 \u0436 numero ") +
                      QString::number(line) + lineEnds[line % std::size(lineEnds)];
        }
        QGuiApplication::clipboard()->setText(pasted);
        auto* edit = dynamic_cast<platform::desktop::EditControl*>(timer.control(control::logBox));
        QVERIFY(edit != nullptr);
        const auto startPaste = [&] {
            QTest::keyClick(timer.focused(), Qt::Key_V, Qt::ControlModifier);
            for (int i = 0; i < 6 && !edit->pasting(); ++i) {
                timer.app.turn();
            }
        };

        startPaste();
        QTest::keyClick(timer.focused(), 's', Qt::AltModifier);
        for (int i = 0; i < 6 && timer.lanesRunning() == laneCount; ++i) {
            timer.app.turn();
        }
        QCOMPARE(timer.lanesRunning(), laneCount - 1);
        QVERIFY(edit->pasting());
        const std::string whileGoingIn = timer.log();
        while (edit->pasting()) {
            timer.app.turn();
        }
        QCOMPARE(timer.log().size(), whileGoingIn.size());
        QVERIFY(timer.log() == whileGoingIn);

        // Closed by the system while the same paste goes in again.
        startPaste();
        QVERIFY(edit->pasting());
        const std::string logBeforeTheEnd = timer.log();
        QVERIFY(!timer.window()->close());
        QVERIFY(!timer.turns(20));
        std::ifstream archive(timer.folder.filePath("zanto.dat").toStdString(), std::ios::binary);
        const std::string saved{std::istreambuf_iterator<char>(archive), {}};
        QCOMPARE(saved.size(), logBeforeTheEnd.size() + 2);
        QVERIFY(saved == logBeforeTheEnd + "\r\n");
        QVERIFY(logBeforeTheEnd.size() > whileGoingIn.size() + 1'000'000);
    }
};

}  // namespace zanto

QTEST_MAIN(zanto::DesktopScreenTest)
#include "desktop_screen_test.moc"
