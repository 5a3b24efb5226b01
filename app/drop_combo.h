// A text combo box of the search dialog: an editable box over a history.
// It lets its owner refill the list each time it drops down (the search
// dialog shows the current history there), unless the list was just
// filled for this one drop.
//
// The box holds exactly what the user typed: no completion from the list,
// Enter keeps the text (even one that matches an entry in another case),
// and the arrow keys and the wheel open the list instead of putting an
// entry into the box unseen. An entry replaces the text only when the
// user picks it from the list.
#pragma once

#include <QComboBox>
#include <functional>

class CDropCombo : public QComboBox {
public:
    explicit CDropCombo(QWidget* parent = nullptr);

    // Called before the list drops down by the user's hand.
    void SetBeforeDrop(std::function<void()> beforeDrop) { m_beforeDrop = std::move(beforeDrop); }
    // Drops the list down as it is now, without the refill.
    void DropAsFilled();

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    std::function<void()> m_beforeDrop;
    bool m_filled = false;
};
