// State changes of expression mode.
#include "engine/expression_match.h"

#include "engine/key_expression.h"
#include "engine/key_phrase.h"
#include "engine/key_string.h"

// Collects the phrases and strings once, as borrowed pointers: the expression must outlive this
// object and keep its phrases and strings in place. Positions without a phrase or string are
// skipped.
CExpressionMatch::CExpressionMatch(CKeyExpression& expression) : m_expression(expression) {
    for (int pos = 0; pos < expression.GetTokenCount(); ++pos) {
        CKeyPhrase* phrase = expression.GetPhrase(pos);
        if (phrase == nullptr) continue;
        m_phrases.push_back(phrase);
        for (int s = 0; s < phrase->GetTokenCount(); ++s) {
            if (CKeyString* string = phrase->GetString(s)) m_strings.push_back(string);
        }
    }
}

bool CExpressionMatch::HasExclusion() const {
    for (const CKeyPhrase* phrase : m_phrases) {
        if (phrase->HasExclusion()) return true;
    }
    return false;
}

// Evaluates each keyword with all its operands set to false. This overwrites the live string
// states, so it must not run in the middle of a candidate; the states are reset before the early
// return. An undecided value also counts as not needing a string.
bool CExpressionMatch::KeywordsNeedAString() {
    for (CKeyPhrase* phrase : m_phrases) {
        for (int pos = 0; pos < phrase->GetTokenCount(); ++pos) {
            if (phrase->IsOperand(pos)) phrase->SetStateAt(pos, kKeyFalse);
        }
        const int value = phrase->Evaluate();
        phrase->ResetStates();
        if (value != kKeyFalse) return false;
    }
    return true;
}

void CExpressionMatch::ResetPhrases() {
    for (CKeyPhrase* phrase : m_phrases) {
        phrase->ResetStates();
        phrase->MoveToEnd();
    }
}

void CExpressionMatch::ResetForFile() {
    m_expression.ResetStates();
    m_expression.ResetSaved();
    m_expression.MoveToEnd();
    ResetPhrases();
}

CKeyPhrase& CExpressionMatch::CurrentPhrase() const { return *m_expression.GetPhrase(m_expression.GetPosition()); }

int CExpressionMatch::KeywordPosition() const { return m_expression.GetPosition(); }

CKeyString* CExpressionMatch::SelectNext() {
    m_expression.SelectOperand();
    CKeyPhrase& phrase = CurrentPhrase();
    phrase.SelectOperand();
    return phrase.GetString(phrase.GetPosition());
}

// Sets the current string true just for one evaluation, then back to undecided, so it has to be
// called before Report records the real result.
bool CExpressionMatch::CompletesKeyword() {
    CKeyPhrase& phrase = CurrentPhrase();
    const int pos = phrase.GetPosition();
    phrase.SetStateAt(pos, kKeyTrue);
    const bool completes = phrase.Evaluate() == kKeyTrue;
    phrase.SetStateAt(pos, kKeyUndecided);
    return completes;
}

// Keyword states and marks are kept, since they hold what the file has shown so far.
CKeyString* CExpressionMatch::Restart() {
    ResetPhrases();
    m_expression.MoveToEnd();
    return SelectNext();
}

CExpressionMatch::Answer CExpressionMatch::Report(Type type, int32_t& size, int& keywordResult) {
    CKeyPhrase& phrase = CurrentPhrase();
    const int stringPos = phrase.GetPosition();
    phrase.SetStateAt(stringPos, type == kMatch ? kKeyTrue : kKeyFalse);
    if (type == kMatch) phrase.SetLength(stringPos, size);

    int value = phrase.Evaluate();
    // An undecided keyword depends on a string further left. After a 4-byte last string matches,
    // the next one has to end 4 bytes before the candidate.
    while (value == kKeyUndecided && phrase.MoveToPreviousString()) {
        if (type != kOffStart) {
            size = phrase.FoundLengthRightOf(phrase.GetPosition());
            keywordResult = kKeyUndecided;
            return kSameKeyword;
        }
        // Every earlier string would run off the buffer as well.
        phrase.SetState(kKeyFalse);
        value = phrase.Evaluate();
    }
    keywordResult = value;

    const int keywordPos = m_expression.GetPosition();
    if (value == kKeyTrue) {
        // With an exclusion the state stays undecided, so the evaluation below does not yet count
        // this hit.
        if (phrase.HasExclusion()) {
            m_expression.SetSavedMark(keywordPos, KeyStateChar(kKeyTrue));
        } else {
            m_expression.SetStateAt(keywordPos, kKeyTrue);
            m_expression.SetLength(keywordPos, size);
        }
    }
    // A keyword that failed here is not stored as false, because it may still hit at a later
    // candidate. The expression can therefore turn false early only through keywords already
    // found.
    if (m_expression.Evaluate() == kKeyFalse) return kExpressionFalse;
    if (!m_expression.MoveToPreviousOperand()) return kAllTried;
    SelectNext();
    return kPreviousKeyword;
}

// Has to run before the final Evaluate, which would otherwise meet undecided keywords. Those found
// earlier keep their state.
void CExpressionMatch::SettleForEnd() {
    for (int pos = 0; pos < m_expression.GetTokenCount(); ++pos) {
        if (!m_expression.IsOperand(pos) || m_expression.GetState(pos) != kKeyUndecided) continue;
        const bool marked = m_expression.GetSavedMark(pos) == KeyStateChar(kKeyTrue);
        m_expression.SetStateAt(pos, marked ? kKeyTrue : kKeyFalse);
    }
}

// A second call for the same hit returns false, so its pending line is dropped once; the keyword
// can be marked again by a later hit.
bool CExpressionMatch::ClearMark(int position) {
    if (m_expression.GetSavedMark(position) != KeyStateChar(kKeyTrue)) return false;
    m_expression.SetSavedMark(position, KeyStateChar(kKeyUndecided));
    return true;
}

int CExpressionMatch::Evaluate() { return m_expression.Evaluate(); }
