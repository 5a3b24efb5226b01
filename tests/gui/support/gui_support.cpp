/*
 * Prepares the profile folder and plays the user's part in message boxes and clicks. CBoxAnswerer
 * polls every 10 ms, because a modal box blocks the test's code but still runs timers. An open box
 * is first recorded, then shown to the callback, then answered.
 */
#include "support/gui_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <sstream>

std::filesystem::path ResetProfileFolder() {
    const char* home = std::getenv("PELMOR_HOME");
    std::filesystem::path folder =
        home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path() / "pelmor-gui-test";
    // Everything in the folder is deleted, so PELMOR_HOME must name one meant for tests only.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    setenv("PELMOR_HOME", folder.c_str(), 1);
    return folder;
}

CBoxAnswerer::CBoxAnswerer() {
    m_poll.setInterval(10);
    connect(&m_poll, &QTimer::timeout, this, &CBoxAnswerer::AnswerOpenBox);
    m_poll.start();
}

void CBoxAnswerer::AnswerOpenBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) {
        return;
    }
    m_texts.push_back(box->text());
    if (m_before) {
        m_before(box->text());
    }
    // The default button stands unless a queued answer matches a button's "answer" property. An
    // answer without a match is still used up.
    QAbstractButton* choice = box->defaultButton();
    if (!m_answers.empty()) {
        const int answer = m_answers.front();
        m_answers.pop_front();
        for (QAbstractButton* button : box->buttons()) {
            if (button->property("answer").toInt() == answer) {
                choice = button;
            }
        }
    }
    if (choice) {
        choice->click();
    } else {
        box->close();
    }
}

void ClickButton(QAbstractButton* button) {
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

bool WaitUntilActiveWindow(QWidget& widget) {
    widget.activateWindow();
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == widget.window(); });
}
