/*
 * Turns a refused search request into one message box, with an exclamation icon for the keyword
 * length and an information icon for other errors.
 */
#include "app/search_error_box.h"

#include "search/search_request.h"
#include "settings/find_condition.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

void TellSearchError(const CSearchError& error, QWidget* parent) {
    if (error.kind == CSearchError::EKind::kKeywordTooLong) {
        ShowStyledMessage(parent,
                          QString::fromUtf8("%1 文字以内で入力してください。").arg(CFindCondition::kMaxKeywordChars),
                          kMbOk | kMbIconExclamation);
        return;
    }
    QString text = MessageText(error.messageId);
    // Without a word the message stands alone, with no blank lines after it.
    if (!error.word.IsEmpty()) {
        text += QStringLiteral("\n\n") + ToQString(error.word);
    }
    ShowStyledMessage(parent, text, kMbOk | kMbIconInformation);
}
