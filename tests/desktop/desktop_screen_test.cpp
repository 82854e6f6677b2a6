// What the desktop backend sends to the screen and what the log box costs: panels presented at
// most once per refresh with the latest picture, the log box growing by a line without
// setting its text again, and a long paste going in while the main loop keeps turning.

#include <QBackingStore>
#include <QClipboard>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>

#include "app/control_ids.h"
#include "app/main_window_layout.h"
#include "desktop_timer.h"
#include "log/race_log.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/edit_control.h"
#include "platform/font.h"
#include "platform/system_clock.h"
#include "platform/window_system.h"
#include "platform/windows1252.h"

namespace zanto {
namespace {

using platform::Picture;
using platform::rgb;

// A window with one panel, on its own: nothing else paints panels meanwhile.
struct PanelWindow {
    static constexpr int panel = 100;

    PanelWindow() {
        platform::WindowTemplate layout;
        layout.width = 200;
        layout.height = 60;
        layout.controls = {{panel, platform::ControlClass::Static, "", 10, 10, 138, 28, 0}};
        window = &ui.create(layout);
        ui.show(*window,
                [](platform::Window&, std::uint32_t, std::uintptr_t, std::intptr_t) { return 0; });
        settle();
    }

    // Lets Qt handle what is waiting and a full refresh pass.
    void settle() { QTest::qWait(60); }
    std::int64_t paints() const { return backend.counters().panelPaints; }
    QWidget* widget() const { return backend.controlWidget(window->id(), panel); }
    Picture solid(platform::Rgb colour) const {
        return Picture(widget()->width(), widget()->height(), colour);
    }
    // The colour that reached the window's screen buffer in the middle of the panel.
    QColor onScreen() const {
        QWidget* top = widget()->window();
        auto* image = dynamic_cast<QImage*>(top->backingStore()->paintDevice());
        if (image == nullptr) {
            return {};
        }
        const QPoint middle = widget()->mapTo(top, widget()->rect().center());
        return image->pixelColor(middle * image->devicePixelRatio());
    }

    platform::desktop::DesktopBackend backend;
    platform::WindowSystem ui{backend};
    platform::Window* window = nullptr;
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
            for (int attempt = 0; attempt < 3; ++attempt) {
                const platform::LocalTime ours = clock.localTime();
                const QDateTime system = QDateTime::currentDateTime();
                if (system.time().second() != ours.second) {
                    continue;  // a second went by between the two readings
                }
                QVERIFY2(ours.year == system.date().year() && ours.month == system.date().month() &&
                             ours.day == system.date().day() && ours.hour == system.time().hour() &&
                             ours.minute == system.time().minute(),
                         zone);
                break;
            }
        }
        if (saved.isNull()) {
            qunsetenv("TZ");
        } else {
            qputenv("TZ", saved);
        }
        tzset();
    }

    void panelShowsOnlyChangesAndTheLatestWithinARefresh() {
        PanelWindow screen;
        const std::int64_t before = screen.paints();

        screen.window->present(PanelWindow::panel, screen.solid(rgb(200, 0, 0)));
        QCOMPARE(screen.paints(), before + 1);  // after a quiet spell: at once
        QCOMPARE(screen.onScreen(), QColor(200, 0, 0));

        // Two more within the same refresh: neither is painted now, the latest is painted next.
        screen.window->present(PanelWindow::panel, screen.solid(rgb(0, 200, 0)));
        screen.window->present(PanelWindow::panel, screen.solid(rgb(0, 0, 200)));
        QCOMPARE(screen.paints(), before + 1);
        screen.settle();
        QCOMPARE(screen.paints(), before + 2);
        QCOMPARE(screen.onScreen(), QColor(0, 0, 200));

        // The picture already shown, presented again and again: nothing to paint.
        for (int i = 0; i < 50; ++i) {
            screen.window->present(PanelWindow::panel, screen.solid(rgb(0, 0, 200)));
        }
        screen.settle();
        QCOMPARE(screen.paints(), before + 2);
        QCOMPARE(screen.backend.counters().presents, 53);
    }

    void panelPictureSmallerThanThePanelLeavesItsBackgroundAround() {
        PanelWindow screen;
        QPalette palette = screen.widget()->palette();
        palette.setColor(QPalette::Window, QColor(1, 2, 3));
        screen.widget()->setPalette(palette);
        screen.window->present(PanelWindow::panel, Picture(4, 4, rgb(250, 250, 250)));
        screen.settle();
        QCOMPARE(screen.onScreen(), QColor(1, 2, 3));
    }

    // The Part's way (set the whole text, scroll from the top by n - 17) is the reference: the
    // box must end the same, text, rows and view, with the operator's caret left alone.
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
};

}  // namespace zanto

QTEST_MAIN(zanto::DesktopScreenTest)
#include "desktop_screen_test.moc"
