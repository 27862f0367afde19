// Answers the modal dialog that a call brings up, as a user at the screen would: the answer runs
// once the dialog is up and has the keyboard focus, and makes its input through the X server.
#ifndef KX3DE_INTERFACE_QT_TESTS_MODAL_ANSWER_H
#define KX3DE_INTERFACE_QT_TESTS_MODAL_ANSWER_H

#include "x-input.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace deqt::test {

// Far above what a loaded machine takes to bring a dialog up.
constexpr int kModalDeadlineMs = 30000;

// Runs call, handing the first visible modal Dialog to answer; answers the call's result. A
// dialog that cannot be answered, or is still up at the deadline, is rejected and fails the
// test, so that a fault ends the call instead of holding it. shown, when given, tells whether a
// dialog came up.
template <class Dialog>
int answerModal(const std::function<int()>& call, const std::function<void(Dialog*)>& answer, bool* shown = nullptr)
{
    QPointer<Dialog> answered;
    bool pastDeadline = false;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* up = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!up || !up->isVisible() || up == answered)
            return;
        if (answered || pastDeadline) {
            if (!pastDeadline)
                ADD_FAILURE() << "a second dialog came up";
            up->reject();
            return;
        }
        answered = up;
        if (shown)
            *shown = true;
        const ::testing::AssertionResult focused = xinput::waitForKeyboardFocus(up);
        if (!focused) {
            ADD_FAILURE() << focused.message();
            up->reject();
            return;
        }
        answer(up);
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        ADD_FAILURE() << "the dialog was still up after " << kModalDeadlineMs << " ms";
        pastDeadline = true;
        if (auto* up = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            up->reject();
    });
    watch.start();
    deadline.start(kModalDeadlineMs);
    return call();
}

} // namespace deqt::test

#endif
