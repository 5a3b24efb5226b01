// CKeyNode: one token of a compiled expression or phrase.
//
// Every token has a node, so that node index and state-string index are
// equal: a keyword of the expression owns its CKeyPhrase (kind 1), a string
// of a phrase owns its CKeyString (kind 0), an operator or block code owns
// nothing (kind 2).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

class CKeyPhrase;
class CKeyString;

class CKeyNode {
public:
    enum Kind : int32_t { kString = 0, kPhrase = 1, kNone = 2 };

    static CKeyNode MakeString(std::string_view text);
    static CKeyNode MakePhrase(std::unique_ptr<CKeyPhrase> phrase);
    static CKeyNode MakeNone();
    // A deep copy: the owned string or phrase is copied too.
    CKeyNode Clone() const;

    CKeyNode(CKeyNode&&) noexcept;
    CKeyNode& operator=(CKeyNode&&) noexcept;
    ~CKeyNode();

    Kind GetKind() const { return m_nKind; }
    // The owned object, or nullptr when the node is of another kind.
    CKeyString* GetString() const { return m_pString.get(); }
    CKeyPhrase* GetPhrase() const { return m_pPhrase.get(); }

private:
    explicit CKeyNode(Kind kind);

    Kind m_nKind;
    std::unique_ptr<CKeyString> m_pString;
    std::unique_ptr<CKeyPhrase> m_pPhrase;
};
