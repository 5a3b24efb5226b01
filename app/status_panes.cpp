#include "app/status_panes.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>

namespace {

// The indicator strings that size panes 1 to 5.
constexpr const char* kIndicators[CStatusPanes::kPaneCount] = {
    "", "000", "0000", "00000", "000000", "01234567890123456789012345678",
};

QLabel* MakeCounterPane(QStatusBar& bar, int pane) {
    auto* label = new QLabel(&bar);
    label->setObjectName(QStringLiteral("pane%1").arg(pane));
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

// Pane 0: one line of text, cut at the pane's end; a new text repaints the
// pane and nothing else.
class CStatusTextPane : public QWidget {
public:
    explicit CStatusTextPane(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("pane0"));
        // Never widens the window: a long path is cut at the bar's end.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    void SetText(const QString& text) {
        if (text != m_text) {
            m_text = text;
            update();
        }
    }
    const QString& Text() const { return m_text; }

    QSize sizeHint() const override { return {0, fontMetrics().height() + 2}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
    }

private:
    QString m_text;
};

CStatusPanes::CStatusPanes(QStatusBar& bar) : m_bar(bar) {
    // A status bar's font is a little smaller than the menus'.
    QFont font = bar.font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    bar.setFont(font);
    m_text = new CStatusTextPane(&bar);
    bar.addWidget(m_text, 1);
    const QFontMetrics metrics(bar.font());
    m_margin = 2 * bar.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4;
    const int height = metrics.height() + m_margin;
    for (int pane = 1; pane < kPaneCount; ++pane) {
        QLabel* label = MakeCounterPane(bar, pane);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setFixedSize(metrics.horizontalAdvance(QString::fromLatin1(kIndicators[pane])) + m_margin, height);
        label->setAlignment(pane == kPaneCount - 1 ? Qt::AlignLeft | Qt::AlignVCenter
                                                   : Qt::AlignRight | Qt::AlignVCenter);
        bar.addPermanentWidget(label);
        m_counters[pane] = label;
    }
    bar.installEventFilter(this);
}

bool CStatusPanes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_bar && event->type() == QEvent::Resize) {
        GiveWay();
    }
    return false;
}

void CStatusPanes::GiveWay() {
    // What the bar keeps besides the panes: its margins, the spacing of
    // each pane and the size grip.
    const int spacing = m_bar.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    int room = m_bar.width() - kMinTextWidth - m_bar.height() - 2 * std::max(0, spacing);
    for (int pane = 1; pane < kPaneCount; ++pane) {
        const int needed = m_counters[pane]->width() + std::max(0, spacing) + 4;
        const bool shown = room >= needed;
        if (shown) {
            room -= needed;
        } else {
            room = -1;  // the panes right of a hidden one stay hidden
        }
        m_counters[pane]->setVisible(shown);
    }
}

void CStatusPanes::SetText(int pane, const QString& text) {
    if (pane == 0) {
        m_text->SetText(text);
    } else if (pane > 0 && pane < kPaneCount && m_counters[pane]->text() != text) {
        if (pane < kPaneCount - 1) FitCounter(*m_counters[pane], text);
        m_counters[pane]->setText(text);
    }
}

// A count wider than its indicator (1,000 paths in a pane sized for
// "000") would lose its leading digits; the pane widens to it, once per
// extra digit, and keeps that width. The keyword pane is cut instead.
void CStatusPanes::FitCounter(QLabel& label, const QString& text) {
    const int needed = label.fontMetrics().horizontalAdvance(text) + m_margin;
    if (needed > label.width()) {
        label.setFixedWidth(needed);
        GiveWay();
    }
}

QString CStatusPanes::Text(int pane) const {
    if (pane == 0) {
        return m_text->Text();
    }
    return pane > 0 && pane < kPaneCount ? m_counters[pane]->text() : QString();
}

void CStatusPanes::ClearCounters() {
    for (int pane = 1; pane < kPaneCount; ++pane) {
        m_counters[pane]->clear();
    }
}
