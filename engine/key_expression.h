// CKeyExpression: the compiled keyword expression (level 1), and the base of
// CKeyPhrase (one keyword, level 2; engine/key_phrase.h).
//
// Compiled form of  A && (B || !C)  with the Standard metacharacters:
//
//   position:      0    1    2    3    4    5    6    7
//   state string: '2'  '&'  '('  '2'  '|'  '!'  '2'  ')'
//   nodes:        [P]  [-]  [-]  [P]  [-]  [-]  [P]  [-]     P = phrase, - = none
//   saved string: '2'  '2'  '2'  '2'  '2'  '2'  '2'  '2'
//   lengths:       0    0    0    0    0    0    0    0    0   (one more than tokens)
//
// Each phrase has the same layout one level down; for the keyword M[J]K:
//
//   position:      0    1    2    3    4
//   state string: '2'  '['  '2'  ']'  '2'
//   nodes:        [S]  [-]  [S]  [-]  [S]        S = string ("M", "J", "K")
//
// Invariants:
//  - every token has one node and one state character; node i belongs to
//    state character i;
//  - an operand (keyword at level 1, string at level 2) is written as its
//    state digit: '0' not found, '1' found, '2' undecided; any other state
//    character is an operator or block code from the code string
//    "?*&|%!()\[]|^" (level 1: & | % ! ( ); level 2: [ ] | ^);
//  - the saved-state string is as long as the state string; at level 1 it
//    holds the tentative '1' marks of keywords with an exclusion block;
//  - the lengths array has one entry per position plus one; the matcher
//    records match lengths in it;
//  - the current position is an index into the state string; the state
//    string's length means "at the end", past the last operand.
//
// Values of Evaluate() and of the cached result: -1 syntax error, 0 false,
// 1 true, 2 undecided. Operand states only move from '2' to '0' or '1'
// between resets, and the three-valued operators are monotone, so a decided
// cached result stays valid until the states are reset. (SetStateAt drops
// the cache anyway, so a changed state is always seen.) The first Evaluate
// after the tokens are complete parses them into a program
// (engine/key_program.h); later ones run it over the states. Copies share
// the program, which is never changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/key_expand.h"
#include "engine/key_node.h"
#include "engine/key_program.h"
#include "text/dstring.h"

class CKeywordRegistry;
class CMetaCharTable;
class CKeyPhrase;
class CKeyString;

// Three-valued results and operand states.
enum KeyValue : int {
    kKeyError = -1,
    kKeyFalse = 0,
    kKeyTrue = 1,
    kKeyUndecided = 2,
};

// The state digit of a value 0, 1 or 2, and back.
inline char KeyStateChar(int value) { return static_cast<char>('0' + value); }
inline bool IsKeyStateChar(char c) { return c == '0' || c == '1' || c == '2'; }

// What Compile reports: message 0 on success, 613 for a syntax error, 656
// for a keyword entry reference that cannot be expanded.
struct KeyCompileResult {
    enum : unsigned { kOk = 0, kSyntaxError = 613, kEntryError = 656 };

    unsigned m_nMessageId = kOk;
    CDString m_strDetail;  // the word or the text that failed
    // Where the failing word starts in the text as given, in bytes; -1 when
    // the failure is not one word of that text (the whole expression, an
    // entry reference, a word that an entry expanded to).
    int m_nOffset = -1;

    bool Ok() const { return m_nMessageId == kOk; }
};

class CKeyExpression {
public:
    CKeyExpression();
    virtual ~CKeyExpression();
    CKeyExpression& operator=(const CKeyExpression&) = delete;

    // A copy with states of its own, to scan with: a compiled expression
    // shared by searches is never changed by them.
    std::unique_ptr<CKeyExpression> Copy() const;

    // --- Compiling -------------------------------------------------------

    // Compiles the keyword text: expands keyword entry references (registry
    // may be null: every reference then fails with 656), cuts the text into
    // words at blanks and tokenizes them. On failure the expression is
    // cleared or half-built and must not be used for a search; the caller
    // shows the result's message (a string table id) to the user.
    KeyCompileResult Compile(std::string_view text, const CMetaCharTable& meta, const CKeywordRegistry* registry);
    // The same with entries found through `lookup` (engine/key_expand.h).
    KeyCompileResult Compile(std::string_view text, const CMetaCharTable& meta, const KeyEntryLookup& lookup);

    // Empties both strings, deletes every node and the lengths array, and
    // sets the result to 2.
    void Clear();

    // Appends the tokens of one word at level 1 (keywords, operators) or 2
    // (strings, block codes). Returns 2 on success, -1 on a syntax error
    // (a keyword whose phrase does not evaluate to 2).
    int Tokenize(int level, std::string_view word, const CMetaCharTable& meta);

    // After the last word: saved-state string all '2', lengths all 0.
    void FinishTokens();

    // The three-valued value of the current states (cached; see above).
    int Evaluate();

    // --- Structure --------------------------------------------------------

    int GetTokenCount() const { return static_cast<int>(m_strStates.size()); }
    const std::string& GetStates() const { return m_strStates; }
    const std::string& GetSavedStates() const { return m_strSaved; }
    bool IsOperand(int pos) const { return IsKeyStateChar(m_strStates[pos]); }
    // The operator or block code at pos ('\0' for an operand).
    char GetCode(int pos) const { return IsOperand(pos) ? '\0' : m_strStates[pos]; }
    bool ContainsCode(char code) const;
    const CKeyNode& GetNode(int pos) const { return m_nodes[pos]; }
    // The keyword (level 1) or string (level 2) at pos; nullptr otherwise.
    CKeyPhrase* GetPhrase(int pos) const { return m_nodes[pos].GetPhrase(); }
    CKeyString* GetString(int pos) const { return m_nodes[pos].GetString(); }
    int GetResult() const { return m_nResult; }

    // A readable form of the tokens: keywords in braces, strings in quotes,
    // codes as themselves, separated by spaces; with states, every operand
    // is followed by ":" and its state digit. {"M" [ "J" ] "K"} & {"x"}
    std::string Dump(bool withStates = false) const;

    // --- Operations used by the matcher ------------------------------------

    // Every operand state to '2' and the cached result to 2 (this object
    // only; a phrase's own states are reset on the phrase).
    void ResetStates();
    // Saved-state string back to all '2'.
    void ResetSaved();

    int GetPosition() const { return m_nCurPos; }
    bool IsAtEnd() const { return m_nCurPos >= GetTokenCount(); }
    void MoveToEnd() { m_nCurPos = GetTokenCount(); }
    // Moves the position left to the nearest operand before it. Returns
    // false, with the position at the first token, when there is none.
    bool MoveToPreviousOperand();
    // Moves from the end to the last operand; true when the position is on
    // an operand afterwards.
    bool SelectOperand();

    int GetState(int pos) const { return m_strStates[pos] - '0'; }
    // Sets the state (0, 1 or 2) of the operand at pos / at the current
    // position, and drops the cached result.
    void SetStateAt(int pos, int value);
    void SetState(int value) { SetStateAt(m_nCurPos, value); }

    char GetSavedMark(int pos) const { return m_strSaved[pos]; }
    void SetSavedMark(int pos, char mark) { m_strSaved[pos] = mark; }

    int32_t GetLength(int pos) const { return m_lengths[pos]; }
    void SetLength(int pos, int32_t length) { m_lengths[pos] = length; }

protected:
    // Deep: every phrase and string is copied.
    CKeyExpression(const CKeyExpression& other);

    // The grammar, in slot order, emitting the program's steps; CKeyPhrase
    // overrides all three. A syntax error throws CMacroException.
    virtual void ParseExpr();
    virtual void ParsePrimary();
    virtual void EmitCombine3();
    void Emit(CKeyProgram::Op op) { m_pBuilding->Push(op); }
    // The operand at the look-ahead, then advances.
    void EmitOperand();

    // Parser look-ahead over the state string ('\0' at the end).
    void StartParse();
    char Peek() const { return m_chCur; }
    // The character after the look-ahead ('\0' at the end).
    char PeekNext() const { return m_nCursor < m_strStates.size() ? m_strStates[m_nCursor] : '\0'; }
    void Advance();
    // Consumes `code` or throws CMacroException.
    void Expect(char code);

    std::vector<int32_t> m_lengths;  // per-position match lengths, tokens + 1
    std::string m_strStates;         // state digits and operator codes
    std::string m_strSaved;          // tentative found marks (level 1)
    int32_t m_nResult = kKeyUndecided;
    std::vector<CKeyNode> m_nodes;  // one per token
    int m_nCurPos = 0;              // operand the matcher works on

private:
    // Appends an operand token for `token`: a compiled phrase at level 1,
    // a string at level 2. Returns false when the phrase is invalid.
    bool FlushToken(int level, std::string_view token, const CMetaCharTable& meta);
    void AppendCode(char code);
    // Parses the tokens into m_program, or notes the syntax error.
    void BuildProgram();
    // The tokens changed: the program is parsed again when needed.
    void DropProgram();

    std::shared_ptr<const CKeyProgram> m_program;  // null until parsed
    bool m_bSyntaxError = false;                   // the tokens do not parse
    CKeyProgram* m_pBuilding = nullptr;            // while BuildProgram parses
    char m_chCur = '\0';                           // look-ahead character
    size_t m_nCursor = 0;                          // index after the look-ahead
};
