#include "platform/desktop/qt_message_boxes.h"

#include <QMessageBox>
#include <QTimer>

#include "platform/desktop/text_1252.h"
#include "platform/end_signals.h"

namespace zanto::platform::desktop {

MessageBoxAnswer QtMessageBoxes::show(std::string_view text, std::string_view caption,
                                      MessageBoxButtons buttons) {
    if (answer_) {
        answered_.emplace_back(text);
        return *answer_;
    }
    QMessageBox box(QMessageBox::NoIcon, toQString(caption), toQString(text));
    box.setTextFormat(Qt::PlainText);
    switch (buttons) {
        case MessageBoxButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MessageBoxButtons::RetryCancel:
            box.setIcon(QMessageBox::Warning);
            box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
            break;
        case MessageBoxButtons::AbortRetryIgnore:
            box.setIcon(QMessageBox::Warning);
            box.setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
            break;
    }
    // A program asked to end may have no one left to answer: the box goes as Escape closes it.
    QTimer endWatch;
    QObject::connect(&endWatch, &QTimer::timeout, &box, [&box] {
        if (endSignalled()) {
            box.done(QMessageBox::NoButton);
        }
    });
    endWatch.start(100);
    switch (box.exec()) {
        case QMessageBox::Retry:
            return MessageBoxAnswer::Retry;
        case QMessageBox::Cancel:
            return MessageBoxAnswer::Cancel;
        case QMessageBox::Abort:
            return MessageBoxAnswer::Abort;
        case QMessageBox::Ignore:
            return MessageBoxAnswer::Ignore;
        default:
            break;
    }
    // Closed some other way: what the system answers for its escape button.
    return escapeAnswer(buttons);
}

}  // namespace zanto::platform::desktop
