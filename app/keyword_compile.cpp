/*
 * Compiles a keyword into the caller's expression and turns a failure into a message box, so
 * callers need only test the result.
 */
#include "app/keyword_compile.h"

#include "engine/key_expression.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

bool CompileKeywordOrTell(CKeyExpression& expression, const CDString& keyword, const CMetaCharTable& meta,
                          const CKeywordRegistry& registry, QWidget* parent) {
    const KeyCompileResult result = expression.Compile(keyword.View(), meta, &registry);
    if (result.Ok()) {
        return true;
    }
    QString text = MessageText(result.m_nMessageId);
    // The detail is optional; the blank line is added only when there is one.
    if (!result.m_strDetail.IsEmpty()) {
        text += QStringLiteral("\n\n") + ToQString(result.m_strDetail);
    }
    ShowStyledMessage(parent, text, kMbOk | kMbIconInformation);
    return false;
}
