// The preview pane beside the result list: the lines that ReadPreview
// (opening/preview_lines.h) gives for the selected row, each after its
// line number, the hits in the hit colours, the hit line on a tinted
// background and scrolled into the middle. Read-only; it shows, the core
// reads.
#pragma once

#include <QColor>
#include <QPlainTextEdit>
#include <cstdint>

struct PreviewContent;

class CPreviewPane : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CPreviewPane(QWidget* parent = nullptr);

    void SetHitColours(const QColor& text, const QColor& back);
    void Show(const PreviewContent& content);

    // The line number of the marked hit line, 0 when none is shown.
    std::uint32_t HitLineNumber() const { return m_hitLine; }

private:
    QColor m_hitText;
    QColor m_hitBack;
    std::uint32_t m_hitLine = 0;
};
