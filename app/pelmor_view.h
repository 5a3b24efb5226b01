// CPelmorView: the main window's client area. It holds the widget that
// shows the results (an IResultPane) filling the whole area, owns the
// list's font, hands it the colours and the header bar state from the
// settings, passes the focus on to it (it is the view's focus proxy), and
// carries out the commands that act on the list: display types, folding,
// sorting, the selection, the header bar and the list font.
#pragma once

#include <QFont>
#include <QWidget>

#include "results/row_view_commands.h"

class COptions;
class IResultPane;
class QVBoxLayout;

class CPelmorView : public QWidget {
    Q_OBJECT

public:
    explicit CPelmorView(COptions& options, QWidget* parent = nullptr);

    // Puts `pane` (its widget becomes the view's child) in place of the
    // previous one and hands it font, colours and the header bar state.
    void SetPane(IResultPane* pane);
    IResultPane& Pane() const { return *m_pane; }
    const QFont& ListFont() const { return m_font; }

    void SetDisplayType(EDisplayType type);
    void Fold(bool pathsOpen, bool filesOpen);
    void Sort(int key);
    void ClearSelection();
    // Inverts HeaderBar and shows or hides the header accordingly.
    void ToggleHeaderBar();
    // The font dialog; a chosen font is stored in the settings and given
    // to the list.
    void ChooseListFont();
    // Stores `font` in the settings and gives it to the list; false, with
    // nothing changed, when its face cannot be stored.
    bool ApplyListFont(const QFont& font);

private:
    COptions& m_options;
    QVBoxLayout* m_layout = nullptr;
    IResultPane* m_pane = nullptr;
    QFont m_font;
};
