// CKeyPhrase: one keyword of an expression, compiled at level 2.
//
// Its tokens are the keyword's strings (operands) and the block codes
// '[' ']' '|' '^'. Strings written next to each other must follow each other
// in the text; [x] is an optional string, [x|y] an alternative, [^x] an
// exclusion ("not followed by x"); x|y outside brackets makes the whole
// keyword match x or y. Layout and invariants: engine/key_expression.h.
#pragma once

#include <memory>

#include "engine/key_expression.h"

class CKeyPhrase : public CKeyExpression {
public:
    CKeyPhrase() = default;

    // A copy with its own states, strings and prepared forms.
    std::unique_ptr<CKeyPhrase> Copy() const { return std::unique_ptr<CKeyPhrase>(new CKeyPhrase(*this)); }

    // Clears the phrase, tokenizes `token` at level 2 and evaluates it with
    // every string undecided. Returns that value (2 for a valid keyword).
    int CompileToken(std::string_view token, const CMetaCharTable& meta);

    // True when the phrase holds a block exclusion code.
    bool HasExclusion() const { return ContainsCode('^'); }

    // Moves the position left to the nearest string. When a block
    // alternative code is passed and the string being left was found, the
    // rest of that block is skipped (up to its open code), so the other
    // alternatives of a satisfied block are not tried. Returns false, with
    // the position at the first token, when no string is left.
    bool MoveToPreviousString();

    // The length recorded at the nearest found string right of pos, 0 when
    // there is none: where a string at pos must end, counted back from the
    // candidate end.
    int32_t FoundLengthRightOf(int pos) const;

protected:
    CKeyPhrase(const CKeyPhrase&) = default;

    void ParseExpr() override;
    void ParsePrimary() override;
    void EmitCombine3() override;
};
