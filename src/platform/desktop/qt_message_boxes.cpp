#include "platform/desktop/qt_message_boxes.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "platform/desktop/text_1252.h"
#include "platform/os/end_requests.h"

namespace zanto::platform::desktop {

namespace {

struct BoxButton {
    const char* label;
    MessageBoxAnswer answer;
};

// The buttons of each kind of box, left to right, with the labels of the Italian system.
std::vector<BoxButton> buttonsOf(MessageBoxButtons buttons) {
    switch (buttons) {
        case MessageBoxButtons::RetryCancel:
            return {{"Riprova", MessageBoxAnswer::Retry}, {"Annulla", MessageBoxAnswer::Cancel}};
        case MessageBoxButtons::AbortRetryIgnore:
            return {{"Interrompi", MessageBoxAnswer::Abort},
                    {"Riprova", MessageBoxAnswer::Retry},
                    {"Ignora", MessageBoxAnswer::Ignore}};
        case MessageBoxButtons::Ok:
            break;
    }
    return {{"OK", MessageBoxAnswer::Ok}};
}

}  // namespace

MessageBoxAnswer QtMessageBoxes::show(std::string_view text, std::string_view caption,
                                      MessageBoxButtons buttons) {
    if (answer_) {
        answered_.emplace_back(text);
        return *answer_;
    }
    QMessageBox box(QMessageBox::NoIcon, toQString(caption), toQString(text));
    box.setTextFormat(Qt::PlainText);
    if (buttons != MessageBoxButtons::Ok) {
        box.setIcon(QMessageBox::Warning);
    }
    // One role for all, so that the platform's button order does not reorder them: they stay
    // in the order the text explains them.
    const std::vector<BoxButton> choices = buttonsOf(buttons);
    std::vector<QPushButton*> made;
    for (const BoxButton& choice : choices) {
        made.push_back(box.addButton(QString::fromLatin1(choice.label), QMessageBox::ActionRole));
    }
    box.setDefaultButton(made.front());
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].answer == escapeAnswer(buttons)) {
            box.setEscapeButton(made[i]);
        }
    }
    // A program asked to end may have no one left to answer: the box goes as Escape closes it.
    QTimer endWatch;
    QObject::connect(&endWatch, &QTimer::timeout, &box, [&box] {
        if (endRequested()) {
            box.reject();
        }
    });
    endWatch.start(100);
    box.exec();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (box.clickedButton() == made[i]) {
            return choices[i].answer;
        }
    }
    // Closed some other way: what the system answers for its escape button.
    return escapeAnswer(buttons);
}

}  // namespace zanto::platform::desktop
