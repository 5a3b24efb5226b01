/*
 * Creates the buttons shared by the entry list pages and sets their state. Create must run before
 * Enable, which uses the button pointers it stores.
 */
#include "editors/entry_page_buttons.h"

#include <QBoxLayout>
#include <QPushButton>

#include "engine/entry_sequence.h"

namespace {

QPushButton* MakeButton(QWidget* page, const char* caption, const char* name) {
    auto* button = new QPushButton(QString::fromUtf8(caption), page);
    button->setObjectName(QLatin1String(name));
    // Keeps Enter from pressing a list button in place of the dialog's default button.
    button->setAutoDefault(false);
    return button;
}

QPushButton* MakeArrowButton(QWidget* page, const char* caption, const char* name) {
    QPushButton* button = MakeButton(page, caption, name);
    // The height serves as the width too, which makes the arrow buttons square.
    const int side = button->sizeHint().height();
    button->setFixedWidth(side);
    return button;
}

}  // namespace

void CEntryPageButtons::Create(QWidget* page, QBoxLayout& layout) {
    newEntry = MakeButton(page, "新規(&N)...", "newEntry");
    change = MakeButton(page, "変更(&C)...", "changeEntry");
    up = MakeArrowButton(page, "△", "entryUp");
    down = MakeArrowButton(page, "▽", "entryDown");
    for (QPushButton* button : {newEntry, change, up, down}) {
        layout.addWidget(button);
    }
}

// Leaves newEntry alone; a page that has to disable it does so itself.
void CEntryPageButtons::Enable(int selection, int count, bool canMoveDown) const {
    const CEntryButtons state = EntryButtons(selection, count);
    change->setEnabled(state.change);
    up->setEnabled(state.up);
    down->setEnabled(state.down && canMoveDown);
}
