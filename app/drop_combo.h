// A combo box that lets its owner refill the list each time it drops down
// (the search dialog shows the current history there), unless the list
// was just filled for this one drop.
#pragma once

#include <QComboBox>
#include <functional>

class CDropCombo : public QComboBox {
public:
    using QComboBox::QComboBox;

    // Called before the list drops down by the user's hand.
    void SetBeforeDrop(std::function<void()> beforeDrop) { m_beforeDrop = std::move(beforeDrop); }
    // Drops the list down as it is now, without the refill.
    void DropAsFilled() {
        m_filled = true;
        showPopup();
        m_filled = false;
    }

    void showPopup() override {
        if (m_beforeDrop && !m_filled) {
            m_beforeDrop();
        }
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_beforeDrop;
    bool m_filled = false;
};
