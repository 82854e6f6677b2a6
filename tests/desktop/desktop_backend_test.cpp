/*
 * Runs the timer program on its desktop backend and checks what the operator would see: widget
 * geometry, focus, log text, running lanes and the saved archive. A test builds its own
 * DesktopTimer, sends it Qt keys, clicks or window events, and lets the program's loop take some
 * turns. It then reads the results from the Qt widgets, from the program's own window and race
 * objects, or from the archive file. The turns matter because input can wait in a queue until the
 * loop takes it, and a false result from them tells that the program has ended. No state passes
 * from one test to the next, so the tests can run alone or in another order.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "app/race_day_window.h"
#include "app/race_day_window_layout.h"
#include "app/timer_app.h"
#include "desktop_timer.h"
#include "line_range_cases.h"
#include "platform/desktop/caption_button.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/held_keys.h"

namespace zanto {
namespace {

using platform::dialogToPixelsX;
using platform::dialogToPixelsY;

// The search resumes one character after each hit, so overlapping matches count too: "AA" is found
// twice in "AAA". An empty part would match at each position and once at the end, giving size + 1.
int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// In these raw strings \r\n reaches the regex as escapes, which match the log's real line ends.
// The pieces are joined and matched against the whole log, so an extra line fails the test.
const std::string startLine = R"(START>\d\d-\d\d-\d{4} \d\d:\d\d:\d\d\r\n)";
const std::string firstStop = R"(STOP  1\] +\d+\.\d\d\r\n)";
// A finisher after the first has a gap behind the time, then a blank before the line end. The two
// blanks before the place are fixed, so this fits places 2 to 9; the log gives the place three
// columns, as in STOP999].
std::string laterStop(int place) {
    return "STOP  " + std::to_string(place) + R"(\] +\d+\.\d\d +\+\d+\.\d\d \r\n)";
}

}  // namespace

class DesktopBackendTest : public QObject {
    Q_OBJECT

  private slots:
    // The expected sizes are worked out again from the layout table the window was built from, so
    // a changed layout needs no change here. Position and size are converted from dialog units
    // separately, so the rounding must be done the same way in the backend.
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
        // Without a real overlap the next check would prove nothing. childAt gives the topmost
        // child at a point, so it tells which of the two controls lies in front.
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
        // Three stops came in by two routes: the letter twice, and space once through the focused
        // stop button.
        QCOMPARE(timer.lanesRunning(), laneCount - 3);
        timer.key('t');
        QCOMPARE(timer.lanesRunning(), 0);
        // Only three finishers are matched although t halted all the other lanes: ending the race
        // that way must add no line to the log.
        const std::regex expected(startLine + firstStop + laterStop(2) + laterStop(3));
        QVERIFY2(std::regex_match(timer.log(), expected), timer.log().c_str());
    }

    // Five presses arrive with no release between them, flagged and unflagged mixed, and must
    // count as one. So the auto-repeat flag alone cannot decide; the backend has to remember that
    // the key is down.
    void heldKeyStopsOneLane() {
        DesktopTimer timer;
        timer.key('v');
        QWidget* target = timer.focused();
        // Flagged or not: X11 with detectable auto-repeat sends a held key's repeats unflagged.
        for (bool repeat : {false, true, true, false, false}) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s", repeat);
            // sendEvent hands the event straight to the widget, so the repeat flag arrives just as
            // it was set above.
            QCoreApplication::sendEvent(target, &press);
            timer.turns(2);
        }
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_S, Qt::NoModifier, "s");
        QCoreApplication::sendEvent(target, &release);
        timer.turns();
        QCOMPARE(occurrences(timer.log(), "STOP"), 1);
        QCOMPARE(timer.lanesRunning(), laneCount - 1);
    }

    // A message box that closes on a key's press takes the key's release with it: the next
    // press of that key in the main window, longer after than a held key repeats, is the
    // operator's and acts.
    void keyWhoseReleaseWentElsewhereStillActsLater() {
        DesktopTimer timer;
        timer.key('v');
        {
            QWidget box;  // stands for the box: a window of the program's that is not a timer's
            box.show();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s");
            QCoreApplication::sendEvent(&box, &press);
        }
        // The box is gone and no release was ever sent. The clock is moved 100 ms past the longest
        // gap between a held key's repeats, so that the next press cannot pass for a repeat of the
        // one the box got.
        timer.clock.stepMs(platform::desktop::HeldKeys::longestRepeatGapMs + 100);
        timer.key('s');
        QCOMPARE(occurrences(timer.log(), "STOP"), 1);
    }

    // Fast presses as X11 delivers them: when a release and the next press carry the same
    // millisecond, Qt flags both as an auto-repeat. Every press is the operator's and stops.
    void everyDistinctPressStopsInOrder() {
        DesktopTimer timer;
        timer.key('v');
        QWindow* window = timer.window()->windowHandle();
        // Each press needs a lane still running, so this must not exceed laneCount. A thousand
        // also takes the place past its three columns, to STOP1000].
        constexpr int presses = 1000;
        for (int i = 0; i < presses; ++i) {
            // The last argument is the auto-repeat flag. The first press and the last release go
            // unflagged and all between them are flagged, as when each release shares its
            // millisecond with the next press.
            QTest::simulateEvent(window, true, Qt::Key_S, Qt::NoModifier, "s", i > 0);
            QTest::simulateEvent(window, false, Qt::Key_S, Qt::NoModifier, "s", i + 1 < presses);
            // Presses pile up ten at a time before the loop gets a few turns, so the queue has to
            // keep both their number and their order.
            if (i % 10 == 9) {
                timer.turns(4);
            }
        }
        // Runs until the last press has taken effect, or until the program ends, when turns gives
        // false. lastStopped counts from zero, so 1000 presses end at 999.
        while (timer.app.raceState().lastStopped < presses - 1 && timer.turns(1)) {
        }
        QCOMPARE(timer.app.raceState().lastStopped, presses - 1);
        QCOMPARE(occurrences(timer.log(), "STOP"), presses);
        QVERIFY(timer.log().find("STOP  1]") < timer.log().find("STOP999]"));
        QVERIFY2(timer.log().find("STOP1000]") != std::string::npos, "the last press last");
    }

    // Ctrl and the system key with the command letters: no button clicks; in the log box the
    // text box's own Ctrl keys work.
    void ctrlLettersClickNoButtonAndEditTheLogBox() {
        DesktopTimer timer;
        timer.key('v');
        timer.key('s');
        // The race is already running with one lane stopped, so a letter that got through would
        // show below: v as a second START>, s or t as fewer running lanes, f as a closed window.
        for (char letter : std::string("avpstxbf")) {
            timer.key(letter, Qt::ControlModifier);
            timer.key(letter, Qt::MetaModifier);
        }
        QCOMPARE(timer.lanesRunning(), laneCount - 1);
        QCOMPARE(occurrences(timer.log(), "START>"), 1);
        QCOMPARE(occurrences(timer.log(), "STOP"), 1);
        QVERIFY(timer.window()->isVisible());
        QVERIFY(timer.app.mainWindow().checked(control::beepToggle));

        timer.click(control::logBox);
        auto* edit = qobject_cast<QPlainTextEdit*>(timer.control(control::logBox));
        const std::string log = timer.log();
        timer.key('a', Qt::ControlModifier);
        // The two texts differ in their characters but not in length: selectedText has a paragraph
        // separator where toPlainText has a newline, one for each line end.
        QCOMPARE(edit->textCursor().selectedText().size(), edit->toPlainText().size());
        timer.key('c', Qt::ControlModifier);
        // Moving the caret to the end drops the selection. Otherwise the paste would replace the
        // selected log with itself, and the text would not double.
        timer.key(Qt::Key_End, Qt::ControlModifier);
        timer.key('v', Qt::ControlModifier);
        QCOMPARE(timer.log(), log + log);
        QCOMPARE(timer.lanesRunning(), laneCount - 1);
    }

    // The focused button carries the focus mark, and only it: after a click on "via" the
    // keyboard, and the mark, go back to stop, where space presses.
    void focusedButtonShowsTheFocusMark() {
        DesktopTimer timer;
        const QColor ink =
            timer.control(control::stopButton)->palette().color(QPalette::ButtonText);
        // Pixels of the caption's colour along the mark's top edge.
        auto markPixels = [&](int id) {
            const QImage image = timer.control(id)->grab().toImage();
            // The row of pixels lies as far from the top as the scan starts from the left edge and
            // stops before the right one, so it follows the mark's top edge from corner to corner.
            const int y = platform::desktop::CaptionButton::focusMarkInset;
            int count = 0;
            for (int x = y; x < image.width() - y; ++x) {
                count += QColor(image.pixel(x, y)) == ink ? 1 : 0;
            }
            // Gives the pixels found and the length of the edge, the most there could be. With an
            // inset of 3, a button 60 pixels wide has an edge of 54.
            return std::pair{count, image.width() - 2 * y};
        };
        auto [onStop, edge] = markPixels(control::stopButton);
        // About half the edge is enough, so a dotted line passes, with one pixel spared for where
        // the dots begin: an edge of 54 needs 26.
        QVERIFY2(onStop >= edge / 2 - 1, qPrintable(QString::number(onStop)));
        QCOMPARE(markPixels(control::startButton).first, 0);

        timer.click(control::startButton);
        QVERIFY(markPixels(control::stopButton).first >= edge / 2 - 1);
        QCOMPARE(markPixels(control::startButton).first, 0);
    }

    void mouseClickLeavesTheKeyboardOnStopForSpace() {
        DesktopTimer timer;
        timer.click(control::startButton);
        QCOMPARE(timer.focused(), timer.control(control::stopButton));
        QCOMPARE(occurrences(timer.log(), "START>"), 1);
        timer.key(Qt::Key_Space);
        // Still one start: space went to the stop button, not to the button last clicked.
        QCOMPARE(occurrences(timer.log(), "START>"), 1);
        QCOMPARE(occurrences(timer.log(), "STOP  1]"), 1);

        // Qt flips the check button on the click; the timer must not flip it back.
        timer.click(control::beepToggle);
        QVERIFY(!timer.app.mainWindow().checked(control::beepToggle));
        // The program's own setting must agree with the check mark, not just the widget.
        QCOMPARE(timer.app.shell().beepEnabled, 0);
    }

    // Esc hands the keyboard from the log box back to stop, running nothing.
    void escFromTheLogBoxGivesTheKeyboardBackToStop() {
        DesktopTimer timer;
        timer.key('v');
        timer.click(control::logBox);
        timer.key('s');
        timer.key(Qt::Key_Escape);
        QCOMPARE(timer.focused(), timer.control(control::stopButton));
        // The s went into the box as text and stopped no lane, and Esc neither clicked stop nor
        // ran a command. The space below then gives the first stop.
        QCOMPARE(occurrences(timer.log(), "STOP"), 0);
        timer.key(Qt::Key_Space);
        QCOMPARE(occurrences(timer.log(), "STOP  1]"), 1);
        QCOMPARE(occurrences(timer.log(), "START>"), 1);
    }

    // The race-day window's lists are read, never chosen from: a click on them leaves the
    // keyboard in the order entry, and an entry given its text again types after it.
    void raceDayListsLeaveTheKeyboardInTheOrderEntry() {
        // The second argument is the race-day plan. Race 1 has two runners and race 2 has one, so
        // both lists have a row under the click.
        DesktopTimer timer({},
                           "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n"
                           "1;Batteria;60 M;;3;11\r\n1;Batteria;60 M;;4;12\r\n"
                           "2;Batteria;60 M BATT. 2;;3;21\r\n");
        RaceDayWindow* day = timer.app.raceDay();
        QVERIFY(day != nullptr && day->window() != nullptr);
        const platform::WindowId id = day->window()->id();
        QWidget* entry = timer.backend.controlWidget(id, dayControl::orderEntry);
        for (int id_list : {dayControl::runners, dayControl::nextRunners}) {
            auto* list = qobject_cast<QListView*>(timer.backend.controlWidget(id, id_list));
            QVERIFY(list != nullptr);
            // The focus is put back before each click, so the second list is tested from the same
            // state whatever the first one did.
            entry->setFocus();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
            timer.turns();
            // This asks the window for its own focus widget, which holds even when the window is
            // not the active one.
            QCOMPARE(timer.backend.windowWidget(id)->focusWidget(), entry);
            // A list with no selection model at all passes too, since nothing can be selected in
            // it.
            QVERIFY(list->selectionModel() == nullptr || !list->selectionModel()->hasSelection());
        }
        day->window()->setText(dayControl::orderEntry, "11 ");
        auto* edit = qobject_cast<QPlainTextEdit*>(entry);
        QVERIFY(edit != nullptr);
        // The caret must stand behind the three characters of "11 "; at 0, the next number typed
        // would land in front of them.
        QCOMPARE(edit->textCursor().position(), 3);
    }

    // A heat of eight, the day's usual, is seen whole in the next race's list, as in a list box
    // of the same height on Windows: rows as high as the font.
    void raceDayNextListShowsAHeatOfEightWhole() {
        std::string plan =
            "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n1;Batteria;60 M;;4;11\r\n";
        // Race 1 has a single runner, so race 2 is the next one, with lanes 1 to 8 and numbers 21
        // to 28.
        for (int lane = 1; lane <= 8; ++lane) {
            plan += "2;Batteria;60 M BATT. 2;;" + std::to_string(lane) + ";" +
                    std::to_string(20 + lane) + "\r\n";
        }
        DesktopTimer timer({}, plan);
        RaceDayWindow* day = timer.app.raceDay();
        QVERIFY(day != nullptr && day->window() != nullptr);
        auto* list = qobject_cast<QListView*>(
            timer.backend.controlWidget(day->window()->id(), dayControl::nextRunners));
        QVERIFY(list != nullptr);
        timer.turns();
        QCOMPARE(list->model()->rowCount(), 8);
        const QRect last = list->visualRect(list->model()->index(7, 0));
        // bottom() is the last pixel row inside the rectangle, so it must be below the height: in
        // a view 120 pixels high the eighth row may end at 119 at most.
        QVERIFY2(last.isValid() && last.bottom() < list->viewport()->height(),
                 qPrintable(QStringLiteral("row 8 ends at %1 of %2")
                                .arg(last.bottom())
                                .arg(list->viewport()->height())));
    }

    // The steps build on one another: each starts from the log the one before it left, so their
    // order and the expected endings belong together.
    void logBoxTakesTypingInCapitalsAndAltLetters() {
        DesktopTimer timer;
        timer.click(control::logBox);
        QCOMPARE(timer.focused(), timer.control(control::logBox));
        auto* edit = qobject_cast<QPlainTextEdit*>(timer.control(control::logBox));

        struct Step {
            const char* what;
            std::function<void()> act;
            // The log is compared byte by byte. Small letters come back as capitals, accented ones
            // too: è as \xC8 and ÿ as \x9F, while the euro sign stays \x80.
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
                 // No key is pressed here, so the capitals have to come from the way the box takes
                 // in text, not from the handling of keys.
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
        // The pasted text had no line end, so the stop line follows it on the same row. The
        // literal is split because a B right after \x9F would be read as one more hex digit.
        QVERIFY(timer.log().find("\x9F"
                                 "B\x80"
                                 "STOP  1]") != std::string::npos);
    }

    void logBoxCountsDisplayedRowsAndScrollsByThem() {
        DesktopTimer timer;
        platform::Window& window = timer.app.mainWindow();
        const std::string longLine(200, 'X');  // several rows at the box's width
        struct Row {
            // The row counts are a range because the wrapping of the long line depends on the
            // font's width. Unwrapped text has equal bounds, and a final line end counts as one
            // more, empty row.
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
        // Forty lines, each with a line end, and the empty row after the last.
        QCOMPARE(window.lineCount(control::logBox), 41);
        // Scrolling is relative to the present view: from the top 7 rows down shows row 7, then 3
        // up shows row 4.
        window.scrollLines(control::logBox, 7);
        QCOMPARE(window.firstVisibleLine(control::logBox), 7);
        window.scrollLines(control::logBox, -3);
        QCOMPARE(window.firstVisibleLine(control::logBox), 4);
    }

    void logBoxLinesFromTheEndAreReadAndReplacedAlone() {
        DesktopTimer timer;
        platform::Window& window = timer.app.mainWindow();
        // The cases come from a shared helper that returns a text for each failure; the first is
        // shown as the message.
        const std::vector<std::string> faults = testing::lineRangeFaults(window, control::logBox);
        QVERIFY2(faults.empty(), faults.empty() ? "" : faults.front().c_str());
        // The operator's selection before the lines stays; the caret after them moves with the
        // text; nothing is left to undo.
        auto* edit = qobject_cast<QPlainTextEdit*>(timer.control(control::logBox));
        // Positions count a line end as one character, although the log's text has two there. In
        // "AB", "STOP 1", "CD" the end of CD is therefore 2 + 1 + 6 + 1 + 2 = 12.
        struct Caret {
            const char* what;
            int anchor;
            int position;
            int anchorAfter;
            int positionAfter;
        };
        const Caret carets[] = {
            {"a selection in the line before", 0, 2, 0, 2},
            {"the caret in the line after", 12, 12, 15, 15},
        };
        for (const Caret& caret : carets) {
            window.setText(control::logBox, "AB\r\nSTOP 1\r\nCD\r\n");
            QTextCursor cursor = edit->textCursor();
            // The first call moves both ends of the selection and the second only the caret. Equal
            // values leave a bare caret.
            cursor.setPosition(caret.anchor);
            cursor.setPosition(caret.position, QTextCursor::KeepAnchor);
            edit->setTextCursor(cursor);
            window.replaceLines(control::logBox, 3, 1, "STOP 1 12");
            QCOMPARE(window.text(control::logBox), std::string("AB\r\nSTOP 1 12\r\nCD\r\n"));
            QVERIFY2(edit->textCursor().anchor() == caret.anchorAfter, caret.what);
            QVERIFY2(edit->textCursor().position() == caret.positionAfter, caret.what);
            QVERIFY(!edit->document()->isUndoAvailable());
        }
    }

    // The log box's font is 14 pixels to the line, so the box shows the 17 rows it is sized for:
    // after 30 lines the 15th is the first visible, and the newest line and the empty line
    // after it are in view.
    void logBoxShowsSeventeenRowsOfItsFont() {
        DesktopTimer timer;
        for (int i = 0; i < 30; ++i) {
            timer.key('v');
        }
        // Thirty starts make 31 rows with the empty last one; less the 17 in view, that leaves 14
        // rows above, so row 14, counted from zero, is the first shown.
        QCOMPARE(timer.app.mainWindow().firstVisibleLine(control::logBox), 14);
        auto* edit = qobject_cast<QPlainTextEdit*>(timer.control(control::logBox));
        QTextDocument* document = edit->document();
        QCOMPARE(document->blockCount(), 31);
        QCOMPARE(QFontMetrics(edit->font()).height(), 14);
        const QRect view = edit->viewport()->rect();
        // The first visible row, the newest start line and the empty row after it.
        for (int line : {14, 29, 30}) {
            const QTextBlock block = document->findBlockByNumber(line);
            QCOMPARE(block.layout()->lineAt(0).height(), 14.0);
            // The caret's rectangle on that line, in the view's coordinates.
            const QRect row = edit->cursorRect(QTextCursor(block));
            // The whole caret rectangle must lie inside the view, so a row cut off at the top or
            // bottom fails.
            QVERIFY2(view.contains(row), qPrintable(QString("line %1 at %2..%3, view %4")
                                                        .arg(line)
                                                        .arg(row.top())
                                                        .arg(row.bottom())
                                                        .arg(view.height())));
        }
        // The archive list's font is 16 pixels to the line.
        QCOMPARE(QFontMetrics(timer.control(control::archiveList)->font()).height(), 16);
    }

    void minimiseAndRestoreKeepsTheFinishersTimes() {
        DesktopTimer timer;
        timer.key('v');
        timer.turns(40);  // so that the first finisher's time is not zero
        timer.key('s');
        // Ends the remaining lanes, so that no running time changes a panel between the two
        // comparisons.
        timer.key('t');
        const auto window = timer.app.mainWindow().id();
        const platform::Picture first = timer.backend.shownPicture(window, lanePanelId(0));
        const platform::Picture second = timer.backend.shownPicture(window, lanePanelId(1));
        const std::string firstText = timer.app.race().laneText(0);
        QVERIFY(!first.empty());
        // A time of zero consists of these characters alone. Any other digit proves that a real
        // time is on the panel, one that a reset would visibly lose.
        QVERIFY2(firstText.find_first_not_of(" 0.") != std::string::npos, firstText.c_str());

        const auto repaints = timer.backend.counters().repaints;
        timer.window()->showMinimized();
        timer.turns();
        timer.window()->showNormal();
        timer.turns();
        // Without a repaint the comparisons below would hold trivially.
        QVERIFY(timer.backend.counters().repaints > repaints);
        QCOMPARE(timer.app.race().laneText(0), firstText);
        QVERIFY(timer.backend.shownPicture(window, lanePanelId(0)) == first);
        QVERIFY(timer.backend.shownPicture(window, lanePanelId(1)) == second);
    }

    // The failed-save box speaks Italian, its buttons in the order its text explains them:
    // Escape goes back to the program, Riprova saves again, Ignora closes without saving.
    void failedSaveBoxHasItalianButtonsInOrder() {
        DesktopTimer timer;
        timer.key('v');
        // Takes away any prepared answer, so that a real message box opens for the timer below to
        // handle.
        timer.backend.answerMessageBoxesWith(std::nullopt);
        QVERIFY(timer.folder.remove());  // nowhere to save

        std::vector<QStringList> labels;
        QStringList answers{"escape", "Riprova", "Ignora"};
        QTimer answerer;
        // The box holds the thread in its own event loop while it is open, so the code after the
        // key cannot answer it. A timer still fires inside that loop and acts as the operator.
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Ticks that find no visible box must not use up an answer.
            if (box == nullptr || answers.isEmpty() || !box->isVisible()) {
                return;
            }
            QList<QAbstractButton*> buttons = box->buttons();
            // Sorted by their place on the screen, since the order shown is what is tested and the
            // order of the list may differ.
            std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
                return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
            });
            QStringList texts;
            for (QAbstractButton* button : buttons) {
                texts << button->text();
            }
            labels.push_back(texts);
            // One answer for each box, taken before acting on it, so that a box opened by this
            // answer gets the next.
            const QString answer = answers.takeFirst();
            if (answer == "escape") {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* button : buttons) {
                if (button->text() == answer) {
                    button->click();
                }
            }
        });
        answerer.start(10);

        timer.key('f');
        QVERIFY2(timer.turns(), "Escape goes back to the program");
        QCOMPARE(labels.size(), std::size_t{1});
        timer.key('f');
        // Riprova tries again, fails again and brings up a new box, which Ignora answers; the
        // program then ends, so turns gives false.
        QVERIFY(!timer.turns(20));
        answerer.stop();
        const QStringList italian{"Interrompi", "Riprova", "Ignora"};
        // One box from the first f and two from the second.
        QCOMPARE(labels.size(), std::size_t{3});
        for (const QStringList& shown : labels) {
            QCOMPARE(shown, italian);
        }
    }

    void systemCloseSavesTheLogAndEnds() {
        DesktopTimer timer;
        timer.key('v');
        const std::string log = timer.log();
        // A false result means the close was refused for now. The program then saves and ends in
        // its own turns, which is why the file is read after them.
        QVERIFY(!timer.window()->close());  // the timer decides, not Qt
        QVERIFY(!timer.turns(20));
        // Opened as binary so that the \r\n line ends are compared as they were written.
        std::ifstream archive(timer.folder.filePath("zanto.dat").toStdString(), std::ios::binary);
        const std::string saved{std::istreambuf_iterator<char>(archive), {}};
        QCOMPARE(saved, log + "\r\n");
    }

    void altF4ClosesThroughTheSystemCloseWithoutAWindowManager() {
        DesktopTimer timer;
        timer.key('v');
        const std::string log = timer.log();
        // The test sends the plain key, with nothing to turn it into a close request, so the
        // program must do that itself and end with the same saved file as a system close.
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
        // The last line has no line end but still counts as a row, making 200001. At 75 characters
        // it is also longer than a row holds.
        archive += std::string(75, 'x');
        DesktopTimer timer(archive);
        auto* list = qobject_cast<QListView*>(timer.control(control::archiveList));
        QVERIFY(list != nullptr);
        QCOMPARE(list->model()->rowCount(), 200001);
        // Items are 60 characters wide: these 13 are filled up with 47 blanks, and the line of 75
        // below is cut to 60.
        QCOMPARE(timer.app.mainWindow().item(control::archiveList, 7),
                 "STOP  1]    7" + std::string(47, ' '));
        QCOMPARE(list->model()->data(list->model()->index(200000, 0)).toString(),
                 QString(60, u'x'));
        // The list opens on its last row, and the program's window and the Qt widget must agree on
        // it.
        QCOMPARE(timer.app.mainWindow().selectedItem(control::archiveList), 200000);
        QCOMPARE(list->currentIndex().row(), 200000);
        QCOMPARE(list->font().bold(), true);
        QVERIFY(list->font().family().contains(QStringLiteral("Mono")));
    }
};

}  // namespace zanto

// The include that follows has to stay: a Q_OBJECT class defined in a source file needs its
// generated code compiled into that same file.
QTEST_MAIN(zanto::DesktopBackendTest)
#include "desktop_backend_test.moc"
