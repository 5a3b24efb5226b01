// CExpressionMatch: the scheduling of expression mode over a compiled
// CKeyExpression: which string is compared next and where, how the states
// of strings, keywords and the whole expression change, and when a keyword
// counts as found.
//
// Order of trying. At each candidate end the keywords are tried from the
// last to the first, and inside a keyword the strings from the last to the
// first. A keyword's last string is compared with its last byte at the
// candidate; every earlier string ends directly before the bytes already
// matched by the found strings after it (its "k"), so strings written next
// to each other must follow each other in the text. A keyword found earlier
// in the file is still tried, so all its hits are listed.
//
// States. Keyword states only move from '2' to '1' during a file; string
// states live for one candidate. A keyword with an exclusion block counts
// only tentatively when it hits: its saved-state mark becomes '1' and its
// state stays '2'; the scanner withdraws the hit when the excluded string
// turns up right after it, and SettleForEnd decides it from the mark.
#pragma once

#include <cstdint>
#include <vector>

class CKeyExpression;
class CKeyPhrase;
class CKeyString;

class CExpressionMatch {
public:
    // What Report answers.
    enum Answer : int {
        kSameKeyword = 0,      // compare the string the keyword selected, before its found part
        kPreviousKeyword = 1,  // compare the previous keyword's last string at the same candidate
        kAllTried = 2,         // every keyword has been tried at this candidate
        kExpressionFalse = 3,  // the file is rejected
    };
    // Result types of one comparison.
    enum Type : int { kMismatch = 0, kMatch = 1, kOffStart = 2 };

    explicit CExpressionMatch(CKeyExpression& expression);

    // Every string of every keyword, in order (for preparing them).
    const std::vector<CKeyString*>& Strings() const { return m_strings; }
    bool HasExclusion() const;
    // Whether every keyword is false with all its strings absent, so that
    // nothing happens at a candidate where no string matches.
    bool KeywordsNeedAString();

    // Every state back to '2', every cached result to 2, every mark to '2',
    // every position to the end. Then SelectNext gives the first string.
    void ResetForFile();

    // The string at the current keyword's current position (moving first
    // to the last keyword and its last string when at the end).
    CKeyString* SelectNext();

    // Records the result of the current string at the current candidate.
    // `size`: in, the bytes matched in this keyword including this string
    // (type kMatch); out, where the next string of the same keyword must
    // end, counted back from the candidate. `keywordResult` gets the
    // keyword's value (1: it hits at this candidate).
    Answer Report(Type type, int32_t& size, int& keywordResult);

    // Whether a match of the current string would decide its keyword as
    // found at this candidate (the string where the keyword's match starts).
    bool CompletesKeyword();

    // A new candidate: every keyword's strings back to '2', positions to
    // the end. Returns the first string to try.
    CKeyString* Restart();

    // The end of the file: a keyword still '2' is found when its mark is '1'.
    void SettleForEnd();

    // If the mark of the keyword at `position` is '1', sets it back to '2'
    // and returns true.
    bool ClearMark(int position);

    int Evaluate();
    // The expression position of the keyword being tried.
    int KeywordPosition() const;

private:
    CKeyPhrase& CurrentPhrase() const;
    void ResetPhrases();

    CKeyExpression& m_expression;
    std::vector<CKeyPhrase*> m_phrases;
    std::vector<CKeyString*> m_strings;
};
