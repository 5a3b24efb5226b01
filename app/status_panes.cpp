#include "app/status_panes.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>

namespace {

// The indicator strings that size panes 1 to 5.
constexpr const char* kIndicators[CStatusPanes::kPaneCount] = {
    "", "000", "0000", "00000", "000000", "01234567890123456789012345678",
};

QLabel* MakePane(QStatusBar& bar, int pane) {
    auto* label = new QLabel(&bar);
    label->setObjectName(QStringLiteral("pane%1").arg(pane));
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

CStatusPanes::CStatusPanes(QStatusBar& bar) {
    // A status bar's font is a little smaller than the menus'.
    QFont font = bar.font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    bar.setFont(font);
    for (int pane = 0; pane < kPaneCount; ++pane) {
        m_panes[pane] = MakePane(bar, pane);
    }
    // Pane 0 never widens the window: a long path is cut at the bar's end.
    m_panes[0]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar.addWidget(m_panes[0], 1);
    const QFontMetrics metrics(bar.font());
    const int margin = 2 * bar.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4;
    for (int pane = 1; pane < kPaneCount; ++pane) {
        m_panes[pane]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_panes[pane]->setFixedWidth(metrics.horizontalAdvance(QString::fromLatin1(kIndicators[pane])) + margin);
        m_panes[pane]->setAlignment(pane == kPaneCount - 1 ? Qt::AlignLeft | Qt::AlignVCenter
                                                           : Qt::AlignRight | Qt::AlignVCenter);
        bar.addPermanentWidget(m_panes[pane]);
    }
}

void CStatusPanes::SetText(int pane, const QString& text) {
    if (pane >= 0 && pane < kPaneCount) {
        m_panes[pane]->setText(text);
    }
}

QString CStatusPanes::Text(int pane) const {
    return pane >= 0 && pane < kPaneCount ? m_panes[pane]->text() : QString();
}

void CStatusPanes::ClearCounters() {
    for (int pane = 1; pane < kPaneCount; ++pane) {
        m_panes[pane]->clear();
    }
}
