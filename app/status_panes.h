// The six panes of the main window's status bar. Pane 0 takes the rest of
// the bar and holds prompts, progress and summaries (a command's status
// prompt covers it while the pointer rests on the command); panes 1 to 5
// are as wide as their indicator strings in the bar's font (a longer
// count widens its pane): the path, file and line counters, the
// searched-files counter and the keyword.
//
// A search changes these texts many times a second, so a new text must
// not cost a layout pass of the bar: panes 1 to 5 have a fixed size (a
// label of fixed size does not ask its layout again), and pane 0 is a
// plain text strip that only repaints itself.
#pragma once

#include <QString>
#include <array>

class QLabel;
class QStatusBar;
class CStatusTextPane;

class CStatusPanes {
public:
    static constexpr int kPaneCount = 6;

    explicit CStatusPanes(QStatusBar& bar);

    void SetText(int pane, const QString& text);
    QString Text(int pane) const;
    // Empties panes 1 to 5.
    void ClearCounters();

private:
    void FitCounter(QLabel& label, const QString& text) const;

    int m_margin = 0;  // frame and padding around a counter's text
    CStatusTextPane* m_text = nullptr;
    std::array<QLabel*, kPaneCount> m_counters{};  // [0] unused
};
