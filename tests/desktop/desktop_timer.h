#pragma once

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <fstream>
#include <string>

#include "app/control_ids.h"
#include "app/timer_app.h"
#include "platform/desktop/desktop_backend.h"
#include "test_clocks.h"

namespace zanto {

// The real timer over the desktop backend, its archive in a temporary folder, every message
// box answered at once. Keys go where Qt would send them: to the window's focus widget. The
// backend's clock can be stepped on instead of waited for.
class DesktopTimer {
  public:
    // The archive and the day's plan, when given, are there before start-up.
    explicit DesktopTimer(const std::string& archive = {}, const std::string& plan = {}) {
        if (!archive.empty()) {
            std::ofstream(folder.filePath("zanto.dat").toStdString(), std::ios::binary) << archive;
        }
        if (!plan.empty()) {
            std::ofstream(folder.filePath("programma.csv").toStdString(), std::ios::binary) << plan;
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
    SteppedClock clock;
    platform::desktop::DesktopBackend backend{clock};
    TimerApp app{backend, folder.path().toStdString(), TimerSettings{defaultContact, false}};
};

}  // namespace zanto
