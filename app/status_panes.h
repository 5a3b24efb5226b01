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
//
// In a narrow window the fixed panes give way first: from the keyword
// pane leftwards, as many are hidden as pane 0 needs to keep
// kMinTextWidth (they come back when the bar widens).
#pragma once

#include <QObject>
#include <QString>
#include <array>

class QLabel;
class QStatusBar;
class CStatusTextPane;

class CStatusPanes : public QObject {
public:
    static constexpr int kPaneCount = 6;
    static constexpr int kMinTextWidth = 60;

    explicit CStatusPanes(QStatusBar& bar);

    void SetText(int pane, const QString& text);
    QString Text(int pane) const;
    // Empties panes 1 to 5.
    void ClearCounters();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitCounter(QLabel& label, const QString& text);
    // Shows the counters that leave pane 0 its room in the bar's width.
    void GiveWay();

    QStatusBar& m_bar;
    int m_margin = 0;  // frame and padding around a counter's text
    CStatusTextPane* m_text = nullptr;
    std::array<QLabel*, kPaneCount> m_counters{};  // [0] unused
};
