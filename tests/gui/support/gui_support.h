// Helpers of the window tests: a clean profile folder per test, and a
// stand-in user who reads and answers the message boxes the program shows.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include "support/file_bytes.h"

// Empties the profile folder ($PELMOR_HOME, set per test program; a
// temporary folder when it is not set) and returns its path.
std::filesystem::path ResetProfileFolder();

class QAbstractButton;

// A click on a button's own text or box, as a user clicks it (a check box
// stretched by its layout takes clicks only there).
void ClickButton(QAbstractButton* button);

// Waits until `widget`'s window is the application's active window, where
// access keys act. QTest::qWaitForWindowActive is not enough for a dialog:
// its window counts as active while its parent window is.
bool WaitUntilActiveWindow(QWidget& widget);

// While it lives, every message box that opens is read and answered: with
// the next queued answer (a kId* value) when there is one, otherwise with
// the box's default button.
class CBoxAnswerer : public QObject {
public:
    CBoxAnswerer();

    void QueueAnswer(int answer) { m_answers.push_back(answer); }
    // Called with each box's text before it is answered.
    void SetBeforeAnswer(std::function<void(const QString&)> before) { m_before = std::move(before); }
    // The texts of the boxes shown so far, in order.
    const QStringList& Texts() const { return m_texts; }
    void Clear() { m_texts.clear(); }

private:
    void AnswerOpenBox();

    QTimer m_poll;
    std::deque<int> m_answers;
    std::function<void(const QString&)> m_before;
    QStringList m_texts;
};

// While it lives, the first modal dialog of type T that opens is handed to
// `act` (which sets the user's choice) and then accepted; without
// `acceptAfter`, `act` works the dialog to its end itself.
template <typename T>
class CDialogDriver : public QObject {
public:
    explicit CDialogDriver(std::function<void(T&)> act, bool acceptAfter = true)
        : m_act(std::move(act)), m_acceptAfter(acceptAfter) {
        m_poll.setInterval(10);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || m_done) {
                return;
            }
            m_done = true;
            m_act(*dialog);
            if (m_acceptAfter) {
                static_cast<QDialog*>(dialog)->accept();
            } else {
                CloseIfLeftOpen(static_cast<QDialog*>(dialog));
            }
        });
        m_poll.start();
    }
    bool Done() const { return m_done; }

private:
    // An act that failed half-way (a QVERIFY returned early) leaves its
    // dialog open, and the test would wait in exec() until its timeout:
    // closed after a while instead, so the test fails where it went wrong.
    static void CloseIfLeftOpen(QDialog* dialog) {
        if (!dialog->isVisible()) return;
        QTimer::singleShot(30000, dialog, [dialog] {
            if (!dialog->isVisible()) return;
            qWarning("a dialog its driver left open is closed");
            dialog->reject();
        });
    }

    QTimer m_poll;
    std::function<void(T&)> m_act;
    bool m_acceptAfter;
    bool m_done = false;
};
