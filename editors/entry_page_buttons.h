// The four buttons every entry list page has, right of its list: "新規"
// (new), "変更" (change), "△" (up) and "▽" (down), enabled by the
// selection rules of engine/entry_sequence.h.
#pragma once

#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

struct CEntryPageButtons {
    QPushButton* newEntry = nullptr;  // 372
    QPushButton* change = nullptr;    // 373
    QPushButton* up = nullptr;        // 376
    QPushButton* down = nullptr;      // 377

    // Creates the four buttons on `page`, in tab order, and adds them to
    // `layout`.
    void Create(QWidget* page, QBoxLayout& layout);
    // Enables change, up and down for `selection` in a list of `count`;
    // `canMoveDown` further limits down.
    void Enable(int selection, int count, bool canMoveDown = true) const;
};
