// The keyword content field of the keyword entry dialogs: several lines
// high with wrapped text, but holding one line of keyword: Enter confirms
// the dialog, Tab moves on, pasted line breaks become blanks, and the text
// stays within what the entry file keeps (CP932, at most 259 bytes).
#pragma once

#include <QPlainTextEdit>
#include <cstddef>

class CKeywordContentEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    CKeywordContentEdit(std::size_t maxBytes, QWidget* parent);

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Takes back the last edit when it made the text unkeepable.
    void KeepWithinLimit();

    std::size_t m_maxBytes;
    QString m_kept;
};
