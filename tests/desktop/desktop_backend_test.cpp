#include <QAbstractButton>
#include <QKeyEvent>
#include <QListView>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>

#include "app/control_ids.h"
#include "app/timer_app.h"
#include "platform/desktop/desktop_backend.h"

namespace zanto {
namespace {

using platform::dialogToPixelsX;
using platform::dialogToPixelsY;

// The real timer over the desktop backend, its archive in a temporary folder, every message
// box answered at once. Keys go where Qt would send them: to the window's focus widget.
class DesktopTimer {
  public:
    explicit DesktopTimer(const std::string& archive = {}) {
        if (!archive.empty()) {
            std::ofstream(folder.filePath("zanto.dat").toStdString(), std::ios::binary) << archive;
        }
        backend.answerMessageBoxesWith(platform::MessageBoxAnswer::Ok);
        app.startUp();
        turns();
    }

    // A few turns of the main loop: enough for the keys and clicks just made to be handled.
    bool turns(int count = 6) {
        bool open = true;
        for (int i = 0; i < count && open; ++i) {
            open = app.turn();
        }
        return open;
    }

    QWidget* window() { return backend.windowWidget(app.mainWindow().id()); }
    QWidget* control(int id) { return backend.controlWidget(app.mainWindow().id(), id); }
    QWidget* focused() {
        QWidget* focus = window()->focusWidget();
        return focus ? focus : window();
    }

    void key(char typed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focused(), typed, modifiers);
        turns();
    }
    void key(Qt::Key code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focused(), code, modifiers);
        turns();
    }
    // Typed as a keyboard types it: Qt's key code of a Latin-1 letter is its capital.
    void type(const QString& text) {
        for (const QChar c : text) {
            const auto code = static_cast<int>(c.toUpper().unicode());
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, code, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(focused(), &event);
            }
        }
        turns();
    }
    void click(int id) {
        QWidget* target = control(id);
        if (auto* edit = qobject_cast<QPlainTextEdit*>(target)) {
            target = edit->viewport();
        }
        QTest::mouseClick(target, Qt::LeftButton);
        turns();
    }

    std::string log() { return app.mainWindow().text(control::logBox); }
    int lanesRunning() {
        int running = 0;
        for (int lane = 0; lane < laneCount; ++lane) {
            running += app.raceState().laneRunning[lane];
        }
        return running;
    }

    QTemporaryDir folder;
    platform::desktop::DesktopBackend backend;
    TimerApp app{backend, folder.path().toStdString()};
};

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

const std::string startLine = R"(START>\d\d-\d\d-\d{4} \d\d:\d\d:\d\d\r\n)";
const std::string firstStop = R"(STOP  1\] +\d+\.\d\d\r\n)";
std::string laterStop(int place) {
    return "STOP  " + std::to_string(place) + R"(\] +\d+\.\d\d +\+\d+\.\d\d \r\n)";
}

}  // namespace

class DesktopBackendTest : public QObject {
    Q_OBJECT

  private slots:
    void windowIsBuiltFromTheControlTableInPixels() {
        DesktopTimer timer;
        const platform::WindowTemplate& layout = timer.app.mainWindow().layout();
        QWidget* window = timer.window();
        QVERIFY(window->isVisible());
        QCOMPARE(window->size(),
                 QSize(dialogToPixelsX(layout.width), dialogToPixelsY(layout.height)));
        QCOMPARE(window->windowTitle().toStdString(), layout.caption);
        QVERIFY(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowCloseButtonHint));

        for (const platform::ControlTemplate& c : layout.controls) {
            const QRect expected(dialogToPixelsX(c.x), dialogToPixelsY(c.y),
                                 dialogToPixelsX(c.width), dialogToPixelsY(c.height));
            QWidget* widget = timer.control(c.id);
            QVERIFY2(widget != nullptr, qPrintable(QString::number(c.id)));
            QCOMPARE(widget->geometry(), expected);
        }
        // Each panel's picture fills its panel exactly.
        for (int panel :
             {control::titlePanel, lanePanelId(0), lanePanelId(9), control::clockPanel}) {
            const platform::Picture shown =
                timer.backend.shownPicture(timer.app.mainWindow().id(), panel);
            QCOMPARE(QSize(shown.width(), shown.height()), timer.control(panel)->size());
        }
        // The clock panel lies above the bottom of the archive list it overlaps.
        const QRect overlap = timer.control(control::clockPanel)->geometry() &
                              timer.control(control::archiveList)->geometry();
        QVERIFY(!overlap.isEmpty());
        QCOMPARE(window->childAt(overlap.center()), timer.control(control::clockPanel));

        auto* beep = qobject_cast<QAbstractButton*>(timer.control(control::beepToggle));
        QVERIFY(beep->isCheckable() && beep->isChecked());
        QCOMPARE(timer.focused(), timer.control(control::stopButton));
        QCOMPARE(timer.control(control::logBox)->palette().color(QPalette::Base),
                 QColor(200, 250, 200));
        QCOMPARE(timer.control(control::archiveList)->palette().color(QPalette::Base),
                 QColor(100, 150, 100));
        QCOMPARE(timer.control(control::logCaption)->palette().color(QPalette::WindowText),
                 QColor(Qt::white));
    }

    void raceByKeysLogsTheStartAndEveryFinisher() {
        DesktopTimer timer;
        timer.key('v');
        QCOMPARE(timer.lanesRunning(), laneCount);
        timer.key('s');
        timer.key(Qt::Key_Space);  // the focus is on the stop button
        timer.key('s');
        QCOMPARE(timer.lanesRunning(), laneCount - 3);
        timer.key('t');
        QCOMPARE(timer.lanesRunning(), 0);
        const std::regex expected(startLine + firstStop + laterStop(2) + laterStop(3));
        QVERIFY2(std::regex_match(timer.log(), expected), timer.log().c_str());
    }

    void heldKeyStopsOneLane() {
        DesktopTimer timer;
        timer.key('v');
        QWidget* target = timer.focused();
        for (bool repeat : {false, true, true, true, true}) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s", repeat);
            QCoreApplication::sendEvent(target, &press);
            timer.turns(2);
        }
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_S, Qt::NoModifier, "s");
        QCoreApplication::sendEvent(target, &release);
        timer.turns();
        QCOMPARE(occurrences(timer.log(), "STOP"), 1);
        QCOMPARE(timer.lanesRunning(), laneCount - 1);
    }

    void mouseClickMovesTheFocusForSpace() {
        DesktopTimer timer;
        timer.click(control::startButton);
        QCOMPARE(timer.focused(), timer.control(control::startButton));
        QCOMPARE(occurrences(timer.log(), "START>"), 1);
        timer.key(Qt::Key_Space);
        QCOMPARE(occurrences(timer.log(), "START>"), 2);
        QCOMPARE(occurrences(timer.log(), "STOP"), 0);

        // Qt flips the check button on the click; the timer must not flip it back.
        timer.click(control::beepToggle);
        QVERIFY(!timer.app.mainWindow().checked(control::beepToggle));
        QCOMPARE(timer.app.shell().beepEnabled, 0);
    }

    void logBoxTakesTypingInCapitalsAndAltLetters() {
        DesktopTimer timer;
        timer.click(control::logBox);
        QCOMPARE(timer.focused(), timer.control(control::logBox));
        auto* edit = qobject_cast<QPlainTextEdit*>(timer.control(control::logBox));

        struct Step {
            const char* what;
            std::function<void()> act;
            const char* logEnds;  // Windows-1252
            int lanesRunning;
        };
        const Step steps[] = {
            {"Alt+V starts from the log box", [&] { timer.key('v', Qt::AltModifier); }, "\r\n",
             laneCount},
            {"Ctrl+End moves the caret", [&] { timer.key(Qt::Key_End, Qt::ControlModifier); },
             "\r\n", laneCount},
            {"T only types", [&] { timer.key('t'); }, "\r\nT", laneCount},
            {"Enter starts a line", [&] { timer.key(Qt::Key_Return); }, "T\r\n", laneCount},
            {"small and accented letters", [&] { timer.type(QString::fromUtf8("aè")); },
             "T\r\nA\xC8", laneCount},
            {"pasted text",
             [&] {
                 edit->insertPlainText(QString::fromUtf8("ÿb€"));
                 timer.turns();
             },
             "A\xC8\x9F"
             "B\x80",
             laneCount},
            {"S with Alt stops", [&] { timer.key('s', Qt::AltModifier); }, "\r\n", laneCount - 1},
        };
        for (const Step& step : steps) {
            step.act();
            const std::string log = timer.log();
            QVERIFY2(log.ends_with(step.logEnds), (std::string(step.what) + ": " + log).c_str());
            QVERIFY2(timer.lanesRunning() == step.lanesRunning, step.what);
        }
        QCOMPARE(occurrences(timer.log(), "START>"), 1);
        QVERIFY(timer.log().find("\x9F"
                                 "B\x80"
                                 "STOP  1]") != std::string::npos);
    }

    void logBoxCountsDisplayedRowsAndScrollsByThem() {
        DesktopTimer timer;
        platform::Window& window = timer.app.mainWindow();
        const std::string longLine(200, 'X');  // several rows at the box's width
        struct Row {
            std::string text;
            int minLines;
            int maxLines;
        };
        const Row rows[] = {
            {"", 1, 1},
            {"A\r\n", 2, 2},
            {"A\r\nB", 2, 2},
            {longLine, 3, 10},
            {longLine + "\r\n", 4, 11},
        };
        for (const Row& row : rows) {
            window.setText(control::logBox, row.text);
            const int lines = window.lineCount(control::logBox);
            QVERIFY2(
                lines >= row.minLines && lines <= row.maxLines,
                qPrintable(QString("%1 lines for %2 characters").arg(lines).arg(row.text.size())));
        }
        std::string many;
        for (int i = 0; i < 40; ++i) {
            many += "RIGA " + std::to_string(i) + "\r\n";
        }
        window.setText(control::logBox, many);
        QCOMPARE(window.lineCount(control::logBox), 41);
        window.scrollLines(control::logBox, 7);
        QCOMPARE(window.firstVisibleLine(control::logBox), 7);
        window.scrollLines(control::logBox, -3);
        QCOMPARE(window.firstVisibleLine(control::logBox), 4);
    }

    void minimiseAndRestoreKeepsTheFinishersTimes() {
        DesktopTimer timer;
        timer.key('v');
        timer.turns(40);  // so that the first finisher's time is not zero
        timer.key('s');
        timer.key('t');
        const auto window = timer.app.mainWindow().id();
        const platform::Picture first = timer.backend.shownPicture(window, lanePanelId(0));
        const platform::Picture second = timer.backend.shownPicture(window, lanePanelId(1));
        const std::string firstText = timer.app.race().laneText(0);
        QVERIFY(!first.empty());
        QVERIFY2(firstText.find_first_not_of(" 0.") != std::string::npos, firstText.c_str());

        const auto repaints = timer.backend.counters().repaints;
        timer.window()->showMinimized();
        timer.turns();
        timer.window()->showNormal();
        timer.turns();
        QVERIFY(timer.backend.counters().repaints > repaints);
        QCOMPARE(timer.app.race().laneText(0), firstText);
        QVERIFY(timer.backend.shownPicture(window, lanePanelId(0)) == first);
        QVERIFY(timer.backend.shownPicture(window, lanePanelId(1)) == second);
    }

    void systemCloseSavesTheLogAndEnds() {
        DesktopTimer timer;
        timer.key('v');
        const std::string log = timer.log();
        QVERIFY(!timer.window()->close());  // the timer decides, not Qt
        QVERIFY(!timer.turns(20));
        std::ifstream archive(timer.folder.filePath("zanto.dat").toStdString(), std::ios::binary);
        const std::string saved{std::istreambuf_iterator<char>(archive), {}};
        QCOMPARE(saved, log + "\r\n");
    }

    void altF4ClosesThroughTheSystemCloseWithoutAWindowManager() {
        DesktopTimer timer;
        timer.key('v');
        const std::string log = timer.log();
        timer.key(Qt::Key_F4, Qt::AltModifier);
        QVERIFY(!timer.turns(20));
        std::ifstream archive(timer.folder.filePath("zanto.dat").toStdString(), std::ios::binary);
        const std::string saved{std::istreambuf_iterator<char>(archive), {}};
        QCOMPARE(saved, log + "\r\n");
    }

    void archiveListShowsEveryLineThroughAModel() {
        std::string archive;
        for (int line = 0; line < 200000; ++line) {
            archive += "STOP  1]    " + std::to_string(line) + "\r\n";
        }
        archive += std::string(75, 'x');
        DesktopTimer timer(archive);
        auto* list = qobject_cast<QListView*>(timer.control(control::archiveList));
        QVERIFY(list != nullptr);
        QCOMPARE(list->model()->rowCount(), 200001);
        QCOMPARE(timer.app.mainWindow().item(control::archiveList, 7),
                 "STOP  1]    7" + std::string(47, ' '));
        QCOMPARE(list->model()->data(list->model()->index(200000, 0)).toString(),
                 QString(60, u'x'));
        QCOMPARE(timer.app.mainWindow().selectedItem(control::archiveList), 200000);
        QCOMPARE(list->currentIndex().row(), 200000);
        QCOMPARE(list->font().bold(), true);
        QVERIFY(list->font().family().contains(QStringLiteral("Mono")));
    }
};

}  // namespace zanto

QTEST_MAIN(zanto::DesktopBackendTest)
#include "desktop_backend_test.moc"
